/*
 * Start looks up the Enemy on the parent once, and each clip event, arriving by its registered
 * name, is passed to it.
 */
#include "targets/DeerAnimationScript.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "targets/Enemy.h"

namespace {
const bool registered = engine::Register<DeerAnimationScript>(
    "DeerAnimationScript", [](engine::TypeBuilder<DeerAnimationScript>& t) {
      t.Op("DeerAnimationEvent", &DeerAnimationScript::DeerAnimationEvent);
    });
}  // namespace

void DeerAnimationScript::Start() {
  engine::Transform* parent = transform().parent();
  deer = parent ? parent->gameObject().GetComponent<Enemy>() : nullptr;
}

void DeerAnimationScript::DeerAnimationEvent(int animIndex) {
  // With no parent or no Enemy there, the event is dropped.
  if (Enemy* e = deer.get()) e->DeerAnimationEvent(animIndex);
}
