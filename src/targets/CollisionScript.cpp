/*
 * Each frame either records the current position or returns to the last recorded one, then steps
 * forward; the collision callbacks choose which.
 */
#include "targets/CollisionScript.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace {
const bool registered = engine::Register<CollisionScript>(
    "CollisionScript", [](engine::TypeBuilder<CollisionScript>&) {});
}  // namespace

void CollisionScript::Update() {
  if (isColliding)
    transform().SetPosition(lastPosition);
  else
    lastPosition = transform().position();
  // The step comes after the recording, so lastPosition is one unit behind where this frame ends.
  transform().Translate(engine::kForward, engine::Space::Self);
  engine::Log::Write(engine::Scene::PathOf(gameObject()), " last free position ", lastPosition.x,
                     " ", lastPosition.y, " ", lastPosition.z);
}
