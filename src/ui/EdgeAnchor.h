#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

// Keeps a world-space menu control at its distance from the left or right edge of what the
// menu camera (tagged "HUDCamera") shows, when the screen is wider than the frame the menu was
// laid out in: a back button stays in its corner on a 21:9 screen. On a narrower screen the
// camera shows the whole frame (CameraFit) and the control keeps its place. Follows resizes.
class EdgeAnchor : public engine::Component {
 public:
  int side = -1;                 // -1: the left edge, 1: the right edge
  float frameHalfWidth = 0.48f;  // world units: half the width of the frame laid out in

  void Awake() override;
  void Update() override;

 private:
  float authoredX_ = 0;
  engine::Ref<engine::Camera> camera_;
};
