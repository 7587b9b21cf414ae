#pragma once
#include <cstdint>
#include <memory>

#include "core/Component.h"
#include "core/Math.h"
#include "physics/PhysicsHandle.h"

class btCollisionShape;

namespace engine {

class Rigidbody;

// What a collider's shape depends on besides its object's scale; a change rebuilds the shape at
// the next physics sync.
struct ShapeKey {
  float v[8] = {};
  std::uint32_t version = 0;
  bool operator==(const ShapeKey&) const = default;
};

// Base of every collider. A collider's name, tag and layer are its object's. Colliders on an
// object with a Rigidbody, or on its descendants (up to the next Rigidbody down), move with that
// body as one compound; the others are static and follow their object's transform at every step.
// Triggers report OnTriggerEnter/Exit instead of contacts and push nothing.
class Collider : public Component {
 public:
  bool isTrigger = false;

  // The rigid body this collider moves with, or null for a static collider. Valid once the
  // physics world has built the collider (the first step or query after it was enabled).
  Rigidbody* attachedRigidbody() const;

  void OnEnable() override;
  void OnDisable() override;

  // Shape description for the physics world.
  virtual ShapeKey Key() const = 0;
  // Offset of the shape's centre from the object's origin, in the object's local units.
  virtual Vec3 ShapeOffset() const { return Vec3(0); }
  // Builds the shape for an object of this (absolute) world scale; null when it cannot be made
  // (logged once by the collider).
  virtual std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) = 0;
  // Triangle meshes and height fields cannot be part of a moving compound.
  virtual bool concave() const { return false; }

 private:
  friend class PhysicsWorld;
  PhysicsHandle handle_;
};

}  // namespace engine
