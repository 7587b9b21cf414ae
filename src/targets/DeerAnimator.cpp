/*
 * Makes the rigid body kinematic once at start; an object without a rigid body is left as it is.
 */
#include "targets/DeerAnimator.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace {
const bool registered =
    engine::Register<DeerAnimator>("DeerAnimator", [](engine::TypeBuilder<DeerAnimator>&) {});
}  // namespace

void DeerAnimator::Start() {
  if (auto* rb = GetComponent<engine::Rigidbody>()) rb->isKinematic = true;
}
