/*
 * Offers the clips an operation to call that deliberately has an empty body.
 */
#include "targets/WeaponAnimationScript.h"

#include "engine/core/FieldTraits.h"
#include "hunt/FPS.h"

namespace {
const bool registered = engine::Register<WeaponAnimationScript>(
    "WeaponAnimationScript", [](engine::TypeBuilder<WeaponAnimationScript>& t) {
      t.Op("DeerAnimationEvent", &WeaponAnimationScript::DeerAnimationEvent);
    });
}  // namespace

// The event's number is ignored, whatever the clip sends.
void WeaponAnimationScript::DeerAnimationEvent(int) {}
