/*
 * Uses a fixed step that ignores frame time: at 60 updates a second, one turn takes six seconds.
 */
#include "controls/WeaponRotation.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/Transform.h"

namespace {
const bool registered = engine::Register<WeaponRotation>(
    "WeaponRotation", [](engine::TypeBuilder<WeaponRotation>&) {});
}  // namespace

void WeaponRotation::Update() { transform().Rotate(engine::kUp, 1.0f, engine::Space::World); }
