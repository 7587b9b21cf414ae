/*
 * Finds the other side's object through references that may have gone null, trying the rigid body
 * first and giving null when neither is left.
 */
#include "engine/physics/Collision.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

GameObject* Collision::gameObject() const {
  if (Rigidbody* r = rigidbody.get()) return &r->gameObject();
  if (Collider* c = collider.get()) return &c->gameObject();
  return nullptr;
}

Transform* Collision::transform() const {
  GameObject* g = gameObject();
  return g ? &g->transform() : nullptr;
}

}  // namespace engine
