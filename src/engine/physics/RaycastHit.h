#pragma once
#include "core/Math.h"
#include "core/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

// One ray hit. Holds handles, so a hit kept in a field reads as empty once its collider is
// gone instead of dangling.
struct RaycastHit {
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;  // the collider's rigid body, if any
  Vec3 point{0};             // world position of the hit
  Vec3 normal{0};            // world surface normal at the hit
  float distance = 0;        // from the ray's origin, in world units

  // The struck collider's own object and transform (not its rigid body's): a collider's name,
  // tag and layer are those of its object. Null once the collider is gone.
  GameObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace engine
