#include "tween/Spline.h"

#include <algorithm>

#include "tween/Tween.h"

namespace engine {
namespace {
constexpr float kEaseZone = 0.1f;  // share of the path each eased end takes
constexpr float kSlowest = 0.05f;  // an eased end still creeps at this share of maxSpeed
}  // namespace

Vec3 Spline::NextPosition(const std::vector<Vec3>& points, const Vec3& current, float& t,
                          const Settings& s, float dt) {
  if (points.empty()) return current;
  if (points.size() == 1 || !(dt > 0)) {
    t = std::clamp(t, 0.0f, 1.0f);
    return points.size() == 1 ? points.front() : current;
  }
  t = std::clamp(t, 0.0f, 1.0f);
  float speed = std::max(s.maxSpeed, 0.0f);
  if (s.easeIn && t < kEaseZone) speed *= std::max(kSlowest, Ease::Evaluate(s.ease, t / kEaseZone));
  if (s.easeOut && t > 1 - kEaseZone)
    speed *= std::max(kSlowest, Ease::Evaluate(s.ease, (1 - t) / kEaseZone));
  // Fractions are not distances: step by the curve's local rate so the speed holds along it.
  constexpr float h = 1e-3f;
  const float a = std::max(0.0f, t - h), b = std::min(1.0f, t + h);
  const float rate =
      glm::length(Tween::PointOnPath(points, b) - Tween::PointOnPath(points, a)) / (b - a);
  if (rate > 1e-6f) t = std::min(1.0f, t + speed * dt / rate);
  const Vec3 goal = Tween::PointOnPath(points, t);
  Vec3 step = (goal - current) * std::min(1.0f, std::max(s.smoothness, 0.0f) * dt);
  const float len = glm::length(step), cap = std::max(s.maxSpeed, 0.0f) * dt;
  if (len > cap && len > 0) step *= cap / len;
  return current + step;
}

}  // namespace engine
