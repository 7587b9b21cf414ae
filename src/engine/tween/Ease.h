#pragma once
#include "core/FieldTraits.h"

namespace engine {

// How a tween's progress 0..1 maps to the share of the way it has gone. Some overshoot (elastic,
// spring, back); punch goes out and comes back to 0.
enum class EaseType {
  Linear,
  EaseInQuad,
  EaseOutQuad,
  EaseInOutQuad,
  EaseInCubic,
  EaseOutCubic,
  EaseInOutCubic,
  EaseInSine,
  EaseOutSine,
  EaseInOutSine,
  EaseOutBack,
  EaseOutBounce,
  EaseOutElastic,
  Spring,
  Punch,
};

// Scene files spell them in lower camel case, as they are written in the game's calls.
template <>
struct EnumNames<EaseType> {
  static constexpr const char* names[] = {
      "linear",       "easeInQuad",     "easeOutQuad",    "easeInOutQuad", "easeInCubic",
      "easeOutCubic", "easeInOutCubic", "easeInSine",     "easeOutSine",   "easeInOutSine",
      "easeOutBack",  "easeOutBounce",  "easeOutElastic", "spring",        "punch"};
  static constexpr int count = 15;
};

class Ease {
 public:
  // The eased share for progress t; t is clamped to 0..1 and every curve but punch ends at 1.
  static float Evaluate(EaseType type, float t);
  // A shove that swings back and forth, dying out: 0 at both ends, its largest swing (1) early.
  static float PunchCurve(float t);
};

}  // namespace engine
