#pragma once
#include <vector>

#include "core/Math.h"
#include "tween/Ease.h"

namespace engine {

// Smooth motion through points at a bounded speed, frame by frame. The curve is the one of
// Tween::PointOnPath; `t` is the fraction along it.
class Spline {
 public:
  struct Settings {
    float maxSpeed = 10;               // units per second, along the curve and towards it
    float smoothness = 100;            // how fast the object closes on the curve: share per second
    EaseType ease = EaseType::Linear;  // the ramp used at the ends
    bool easeIn = false;               // start slowly over the first tenth of the path
    bool easeOut = false;              // slow down over the last tenth
  };

  // The next position after `dt` seconds for an object at `current`: advances `t` (0..1) by
  // the arc that maxSpeed allows (less in an eased end) and moves towards the curve's point at
  // `t` by the smoothness, never faster than maxSpeed. Returns `current` for an empty path.
  static Vec3 NextPosition(const std::vector<Vec3>& points, const Vec3& current, float& t,
                           const Settings& settings, float dt);
};

}  // namespace engine
