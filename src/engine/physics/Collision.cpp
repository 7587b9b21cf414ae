/*
 * Finds the object on the other side of a contact, trying the rigid body before the collider; null
 * when neither reference resolves.
 */
#include "physics/Collision.h"

#include "core/GameObject.h"
#include "physics/Collider.h"
#include "physics/Rigidbody.h"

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
