/*
 * Looks the collider handle up anew on every call, so object and transform both become null once
 * the collider is gone.
 */
#include "physics/RaycastHit.h"

#include "core/GameObject.h"
#include "physics/Collider.h"

namespace engine {

GameObject* RaycastHit::gameObject() const {
  Collider* c = collider.get();
  return c ? &c->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
  Collider* c = collider.get();
  return c ? &c->transform() : nullptr;
}

}  // namespace engine
