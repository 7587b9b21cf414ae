#pragma once

namespace engine {

class PhysicsWorld;

// Where a collider or rigid body lives inside the physics world. Owned by the world; a copy of
// the component (Instantiate) starts unregistered, so two components never share one body.
struct PhysicsHandle {
  PhysicsWorld* world = nullptr;
  void* body = nullptr;  // the world's record of the body this component belongs to
  bool pending = false;  // registered, waiting for the next sync to be built

  PhysicsHandle() = default;
  PhysicsHandle(const PhysicsHandle&) {}
  PhysicsHandle& operator=(const PhysicsHandle&) = default;
};

}  // namespace engine
