#include "core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat EulerToQuat(const Vec3& d) {
  const Vec3 r = glm::radians(d);
  const Quat qx = glm::angleAxis(r.x, kRight);
  const Quat qy = glm::angleAxis(r.y, kUp);
  const Quat qz = glm::angleAxis(r.z, kForward);
  return glm::normalize(qy * qx * qz);
}

static float Wrap360(float deg) {
  float v = std::fmod(deg, 360.0f);
  if (v < 0) v += 360.0f;
  if (v >= 360.0f) v -= 360.0f;
  return v;
}

Vec3 QuatToEuler(const Quat& qIn) {
  const Quat q = glm::normalize(qIn);
  // Rotation matrix of q = Ry * Rx * Rz; pick the angles back out of its entries.
  const glm::mat3 m = glm::mat3_cast(q);
  // m[col][row] in glm.
  const float sinX = -m[2][1];
  float x, y, z;
  if (std::abs(sinX) < 0.99999f) {
    x = std::asin(std::clamp(sinX, -1.0f, 1.0f));
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Looking straight up or down: yaw and roll share one axis, keep roll at 0.
    x = sinX > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Quat LookRotation(const Vec3& direction, const Vec3& up) {
  if (glm::length(direction) < 1e-6f) return Quat(1, 0, 0, 0);
  const Vec3 f = glm::normalize(direction);
  Vec3 r = glm::cross(up, f);
  if (glm::length(r) < 1e-6f) r = glm::cross(std::abs(f.y) < 0.9f ? kUp : kForward, f);
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float WrapAngle(float deg) {
  float v = Wrap360(deg);
  return v > 180.0f ? v - 360.0f : v;
}

}  // namespace engine
