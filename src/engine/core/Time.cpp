#include "core/Time.h"

#include <algorithm>

namespace engine {

void Time::Reset() { s_ = State{}; }

void Time::BeginFrame(float realDelta) {
  const float real = std::clamp(realDelta, 0.0f, kMaxFrame);
  s_.unscaledDelta = real;
  s_.delta = real * s_.timeScale;
  s_.time += s_.delta;
  s_.unscaledTime += real;
  s_.fixedOwed += s_.delta;
  // An exponential average reacts within a few frames but hides single-frame spikes.
  s_.smoothDelta += (s_.delta - s_.smoothDelta) * 0.2f;
  ++s_.frameCount;
}

bool Time::TakeFixedStep() {
  // A small tolerance keeps 0.02 s of float time from falling a hair short of a step.
  if (s_.fixedOwed + 1e-7 < kFixedDelta) return false;
  s_.fixedOwed -= kFixedDelta;
  return true;
}

}  // namespace engine
