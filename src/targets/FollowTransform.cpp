/*
 * Each frame moves one object to another's position and, when asked, turns it the same way. Both
 * objects are held as references that may be empty, and SetTarget swaps the followed one at run
 * time.
 */
#include "targets/FollowTransform.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace {
const bool registered = engine::Register<FollowTransform>(
    "FollowTransform", [](engine::TypeBuilder<FollowTransform>& t) {
      t.Field("targetTransform", &FollowTransform::targetTransform);
      t.Field("faceForward", &FollowTransform::faceForward);
      // A scene may name the object to move (its own, say); code never sets it.
      t.Field("thisTransform", &FollowTransform::thisTransform);
      t.Op("SetTarget", &FollowTransform::SetTarget);
    });
}  // namespace

void FollowTransform::Update() {
  engine::GameObject* mover = thisTransform.get();
  engine::GameObject* target = targetTransform.get();
  // Either reference may be unset; the mover then stays where it was.
  if (!mover || !target) return;
  mover->transform().SetPosition(target->transform().position());
  // LookAt takes a point, not a direction, so the target's forward is added to the mover's
  // position, which the line above has just updated.
  if (faceForward)
    mover->transform().LookAt(mover->transform().position() + target->transform().forward());
}

void FollowTransform::SetTarget(engine::GameObject* target) {
  engine::Log::Write("Assigning Object");
  targetTransform = target;
}
