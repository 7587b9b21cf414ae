/*
 * Enters a collider into the current runtime's physics world when it is enabled and takes it out
 * through its handle when it is disabled.
 */
#include "physics/Collider.h"

#include "core/FieldTraits.h"
#include "core/Runtime.h"
#include "physics/PhysicsWorld.h"

namespace engine {
namespace {
const bool registered = Register<Collider>(
    "Collider", [](TypeBuilder<Collider>& t) { t.Field("isTrigger", &Collider::isTrigger); });
}  // namespace

Rigidbody* Collider::attachedRigidbody() const {
  return handle_.world ? handle_.world->AttachedRigidbody(*this) : nullptr;
}

void Collider::OnEnable() {
  // With no runtime or no physics world the collider simply stays unregistered.
  if (!Runtime::HasCurrent()) return;
  if (auto* w = Runtime::Current().Get<PhysicsWorld>()) w->Add(*this);
}

void Collider::OnDisable() {
  if (handle_.world) handle_.world->Remove(*this);
}

}  // namespace engine
