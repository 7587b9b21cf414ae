#pragma once
#include <string>

#include "engine/core/Component.h"

// The frame-time overlay: a smoothed frame time written into the Text on its object, as
// "16.7 ms (60 fps)".
class FPSDisplay : public engine::Component {
 public:
  float deltaTime = 0;  // seconds, smoothed

  void Update() override;
  void OnGUI() override;
  // The overlay's line for a smoothed frame time in seconds.
  static std::string Format(float seconds);
};
