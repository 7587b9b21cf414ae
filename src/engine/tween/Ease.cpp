/*
 * Turns a tween's progress into its eased share by closed formulas that keep no state, so a result
 * depends on the arguments alone. Evaluate clamps the progress and then picks the formula, handing
 * bounce and punch to helpers. PunchCurve can also be called directly, so it guards its own range.
 */
#include "tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

float Bounce(float t) {
  // Four ever smaller hops, landing at 1.
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    // The hops are one parabola moved to different low points: this one bottoms out at 0.75 when t
    // is 1.5/2.75, about 0.55, and is back at 1 when t reaches 2/2.75.
    const float u = t - 1.5f / d;
    return n * u * u + 0.75f;
  }
  if (t < 2.5f / d) {
    const float u = t - 2.25f / d;
    return n * u * u + 0.9375f;
  }
  const float u = t - 2.625f / d;
  return n * u * u + 0.984375f;
}
}  // namespace

float Ease::PunchCurve(float t) {
  if (t <= 0 || t >= 1) return 0;
  // Three half swings under a falling envelope, scaled so the first swing peaks at 1.
  constexpr float kPeak = 0.7164f;
  return std::sin(3 * kPi * t) * (1 - t) * (1 - t) / kPeak;
}

float Ease::Evaluate(EaseType type, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  switch (type) {
    case EaseType::Linear:
      return t;
    case EaseType::EaseInQuad:
      return t * t;
    case EaseType::EaseOutQuad:
      return t * (2 - t);
    case EaseType::EaseInOutQuad:
      return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case EaseType::EaseInCubic:
      return t * t * t;
    case EaseType::EaseOutCubic: {
      const float u = 1 - t;
      return 1 - u * u * u;
    }
    case EaseType::EaseInOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      const float u = 1 - t;
      return 1 - 4 * u * u * u;
    }
    case EaseType::EaseInSine:
      return 1 - std::cos(t * kPi / 2);
    case EaseType::EaseOutSine:
      return std::sin(t * kPi / 2);
    case EaseType::EaseInOutSine:
      return 0.5f * (1 - std::cos(t * kPi));
    case EaseType::EaseOutBack: {
      constexpr float s = 1.70158f;
      const float u = t - 1;
      // Peaks near 1.1 at t of about 0.58.
      return 1 + u * u * ((s + 1) * u + s);
    }
    case EaseType::EaseOutBounce:
      return Bounce(t);
    case EaseType::EaseOutElastic:
      // At t = 1 the formula below still gives about 1.0005, so the exact end is returned here.
      if (t >= 1) return 1;
      return 1 + std::pow(2.0f, -10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3));
    case EaseType::Spring:
      // Shoots past the end and settles on it.
      if (t >= 1) return 1;
      return 1 - std::cos(4.5f * kPi * t) * std::exp(-6 * t) * (1 - t);
    case EaseType::Punch:
      return PunchCurve(t);
  }
  // Reached only by a value outside the enum, which eases linearly.
  return t;
}

}  // namespace engine
