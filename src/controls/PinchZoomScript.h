#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Two-finger pinch on the main camera's field of view: apart narrows it towards 45 degrees,
// together widens it towards 70, one degree a frame. Optional; nothing depends on it.
class PinchZoomScript : public engine::Component {
 public:
  void Start() override;
  void Update() override;

 private:
  engine::Vec2 curDist{0, 0}, prevDist{0, 0};
  float touchDelta = 0;
  float speedTouch0 = 0, speedTouch1 = 0;
  float varianceInDistances = 1;
  float minPinchSpeed = 1.5f;
  float speed = 1;
};
