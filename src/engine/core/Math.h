#pragma once
// Maths types of the engine. Axes: +X right, +Y up, +Z forward; angles in degrees at every
// public surface; rotations are glm quaternions.
#ifndef GLM_FORCE_XYZW_ONLY
#define GLM_FORCE_XYZW_ONLY
#endif
#ifndef GLM_ENABLE_EXPERIMENTAL
#define GLM_ENABLE_EXPERIMENTAL
#endif
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// Linear RGBA in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  Vec4 vec() const { return {r, g, b, a}; }
  bool operator==(const Color&) const = default;
};

inline constexpr Vec3 kForward{0, 0, 1};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kRight{1, 0, 0};

// Euler angles in degrees, applied Z, then X, then Y (roll, pitch, yaw): yaw about the world
// up, pitch positive looking down, like a rifle scope's elevation knob turned clockwise.
Quat EulerToQuat(const Vec3& degrees);
// The inverse of EulerToQuat; each angle in [0, 360).
Vec3 QuatToEuler(const Quat& q);
// Rotation whose forward is `direction` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& direction, const Vec3& up = kUp);

float Lerp(float a, float b, float t);
float Clamp01(float v);
// Angle in degrees mapped to (-180, 180].
float WrapAngle(float degrees);

}  // namespace engine
