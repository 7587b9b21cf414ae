/*
 * Relays a clip event, which reaches the model's own object, up to its parent.
 */
#include "targets/PoacherAnimationScript.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace {
const bool registered = engine::Register<PoacherAnimationScript>(
    "PoacherAnimationScript", [](engine::TypeBuilder<PoacherAnimationScript>& t) {
      t.Op("Fire", &PoacherAnimationScript::Fire);
    });
}  // namespace

void PoacherAnimationScript::Fire() {
  // Only the direct parent is told; a model without a parent drops the call.
  if (engine::Transform* parent = transform().parent()) parent->gameObject().SendMessage("Fire");
}
