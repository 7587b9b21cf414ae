#pragma once
#include <optional>

#include "core/Component.h"
#include "core/Math.h"
#include "physics/ForceMode.h"
#include "physics/PhysicsHandle.h"

namespace engine {

// Puts its object under the physics step. The colliders on the object and on its descendants
// (up to the next Rigidbody down) form the body's shape; its centre of mass is the object's
// origin.
//
// The settings are plain fields: change them at any time and the world applies them before the
// next step or query. A dynamic body (isKinematic false) writes its pose to the Transform after
// every step; moving its Transform from code teleports it. A kinematic body follows its
// Transform (or MovePosition/MoveRotation) and pushes dynamic bodies without being pushed.
class Rigidbody final : public Component {
 public:
  float mass = 1;  // kilograms
  float drag = 0;  // linear damping, per second
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  bool detectCollisions = true;  // false: no contacts or triggers for this body (rays still hit)
  bool freezeRotation = false;
  // Metres per second and degrees per second. Read after a step they hold the body's motion;
  // writing them sets it for the next step.
  Vec3 velocity{0};
  Vec3 angularVelocity{0};

  // Applied at the next physics step; ignored while the body is kinematic.
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  // Degrees per second squared, newton metres: AddTorque(axis * amount, mode).
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  // Moves a kinematic body there during the next step (the Transform follows); a dynamic body
  // is put there at the next step.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);

  Vec3 position() const;
  Quat rotation() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  PhysicsHandle handle_;
  Vec3 force_{0}, impulse_{0}, velocityChange_{0}, acceleration_{0};
  Vec3 torque_{0}, angularImpulse_{0};
  std::optional<Vec3> movePosition_;
  std::optional<Quat> moveRotation_;
};

}  // namespace engine
