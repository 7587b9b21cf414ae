#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Runtime.h"
#include "physics/ForceMode.h"
#include "physics/Physics.h"
#include "physics/RaycastHit.h"

namespace engine {

class Collider;
class Rigidbody;

// The Bullet world behind Physics. One per runtime, stepped by the frame loop's fixed steps of
// 0.02 s of scaled time: before the step it reads the pose of every kinematic body and static
// collider from its Transform, after it writes back the dynamic bodies and then delivers the
// contact and trigger callbacks that the step recorded. Bullet itself only records; no game
// code runs inside it.
//
// Contacts are reported for pairs where at least one side has a rigid body and not both sides
// are kinematic; triggers for pairs where at least one side has a rigid body (kinematic bodies
// included). Colliders register themselves when enabled; they are built at the next step or
// query, at their object's pose.
class PhysicsWorld final : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void FixedStep(float dt) override;
  void SceneUnloading(Scene& scene) override;
  void SceneLoaded(Scene& scene) override;

  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
               QueryTriggers triggers, RaycastHit& out);
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                     int layerMask, QueryTriggers triggers, bool sortByDistance);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  void AddExplosionForce(float power, const Vec3& position, float radius, float upwardsModifier,
                         ForceMode mode);
  Vec3 gravity() const;
  void SetGravity(const Vec3& g);
  // Builds what was enabled and reads every Transform now.
  void SyncTransforms();

  // Registration, from the components' OnEnable/OnDisable.
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& rb);
  void Remove(Rigidbody& rb);
  Rigidbody* AttachedRigidbody(const Collider& c) const;

  // For tests and the debug overlay.
  std::size_t bodyCount() const;
  std::int64_t stepCount() const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
