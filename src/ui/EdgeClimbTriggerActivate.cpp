/*
 * Enables the referenced box collider when something enters this object's trigger; a null
 * reference is skipped, and repeated entries just enable it again.
 */
#include "ui/EdgeClimbTriggerActivate.h"

#include "engine/core/FieldTraits.h"
#include "engine/physics/BoxCollider.h"

namespace {
const bool registered = engine::Register<EdgeClimbTriggerActivate>(
    "EdgeClimbTriggerActivate", [](engine::TypeBuilder<EdgeClimbTriggerActivate>& t) {
      t.Field("triggerToActivate", &EdgeClimbTriggerActivate::triggerToActivate);
    });
}  // namespace

void EdgeClimbTriggerActivate::OnTriggerEnter(engine::Collider&) {
  if (engine::BoxCollider* c = triggerToActivate.get()) c->SetEnabled(true);
}
