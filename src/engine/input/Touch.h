#pragma once
#include "core/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen during one frame. Positions in pixels, origin bottom left.
struct Touch {
  // Small and reused: the lowest number not held by another finger when this one went down.
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0, 0};
  // Movement since the previous frame (zero in the frame the finger went down).
  Vec2 deltaPosition{0, 0};
  // Real seconds since this touch last changed (went down or moved); 0 when it began.
  float deltaTime = 0;
};

}  // namespace engine
