/*
 * Collects forces, torques and requested poses in private fields and leaves Bullet alone;
 * PhysicsWorld, a friend of the class, can reach them when it steps. Enabling registers the body
 * with the current runtime's world, while disabling goes through the world stored in the handle.
 */
#include "physics/Rigidbody.h"

#include "core/FieldTraits.h"
#include "core/Runtime.h"
#include "core/Transform.h"
#include "physics/PhysicsWorld.h"

namespace engine {
namespace {
const bool registered = Register<Rigidbody>("Rigidbody", [](TypeBuilder<Rigidbody>& t) {
  t.Field("mass", &Rigidbody::mass);
  t.Field("drag", &Rigidbody::drag);
  t.Field("angularDrag", &Rigidbody::angularDrag);
  t.Field("useGravity", &Rigidbody::useGravity);
  t.Field("isKinematic", &Rigidbody::isKinematic);
  t.Field("detectCollisions", &Rigidbody::detectCollisions);
  t.Field("freezeRotation", &Rigidbody::freezeRotation);
  t.Field("velocity", &Rigidbody::velocity);
  t.Field("angularVelocity", &Rigidbody::angularVelocity);
});
}  // namespace

// Each mode sums into its own vector, because the modes differ in whether mass and step length
// count. Calls between steps add up: two Force calls of (0, 5, 0) raise force_ by (0, 10, 0).
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      force_ += force;
      break;
    case ForceMode::Impulse:
      impulse_ += force;
      break;
    case ForceMode::VelocityChange:
      velocityChange_ += force;
      break;
    case ForceMode::Acceleration:
      acceleration_ += force;
      break;
  }
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      torque_ += torque;
      break;
    case ForceMode::Impulse:
      angularImpulse_ += torque;
      break;
    // Without the inertia at hand these are the same change of spin as for a unit body.
    case ForceMode::VelocityChange:
      angularImpulse_ += torque;
      break;
    case ForceMode::Acceleration:
      torque_ += torque;
      break;
  }
}

void Rigidbody::MovePosition(const Vec3& p) {
  movePosition_ = p;
}
void Rigidbody::MoveRotation(const Quat& q) {
  moveRotation_ = q;
}

// A pending move is visible at once: after MovePosition(p) this returns p, even while the
// Transform still holds the old position.
Vec3 Rigidbody::position() const {
  return movePosition_.value_or(transform().position());
}
Quat Rigidbody::rotation() const {
  return moveRotation_.value_or(transform().rotation());
}

void Rigidbody::OnEnable() {
  if (!Runtime::HasCurrent()) return;
  if (auto* w = Runtime::Current().Get<PhysicsWorld>()) w->Add(*this);
}

void Rigidbody::OnDisable() {
  // The handle's world is used instead of the current runtime's, so removal works without a
  // current runtime. A null world means there is nothing to undo.
  if (handle_.world) handle_.world->Remove(*this);
}

}  // namespace engine
