#pragma once
#include <vector>

#include "core/Math.h"
#include "core/Object.h"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

struct ContactPoint {
  Vec3 point{0};
  Vec3 normal{0};        // points from the other collider towards the receiver
  float separation = 0;  // negative while the shapes overlap
};

// What OnCollisionEnter/Exit tells the receiver about the other side of a contact. Built after
// the physics step; transient: copy what you need, do not keep it.
struct Collision {
  Ref<Collider> collider;              // the other collider
  Ref<Rigidbody> rigidbody;            // the other collider's rigid body, if it has one
  Ref<Collider> thisCollider;          // the receiving side's collider
  std::vector<ContactPoint> contacts;  // empty on exit
  Vec3 relativeVelocity{0};            // the other body's velocity minus the receiver's

  // The other side's object: its rigid body's object when it has one, else the collider's.
  GameObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace engine
