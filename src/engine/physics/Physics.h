#pragma once
#include <limits>
#include <vector>

#include "core/Math.h"
#include "physics/ForceMode.h"
#include "physics/RaycastHit.h"

namespace engine {

// Whether a query reports trigger colliders.
enum class QueryTriggers { Collide, Ignore };

// The game's view of the physics world of the running game (the PhysicsWorld system). Without
// one every query misses.
//
// Queries see colliders where their objects were at the last physics step or, in a frame
// without one, at the frame's first query: a pose is at most one frame old, and a collider
// enabled this frame is already there.
class Physics {
 public:
  static constexpr int kAllLayers = ~0;
  static constexpr int kDefaultLayer = 0;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest hit along the ray within maxDistance on a layer in layerMask (bit per layer).
  // `direction` need not be unit length; a zero direction hits nothing. Cost: a broadphase walk
  // plus one shape test per candidate, a few microseconds for a hunting scene.
  static bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      RaycastHit& out, QueryTriggers triggers = QueryTriggers::Collide);
  static bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& out,
                      float maxDistance = kInfinity);
  // Every hit along the ray, one per collider; nearest first when sortByDistance is set.
  static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance = kInfinity,
                                            int layerMask = kAllLayers,
                                            QueryTriggers triggers = QueryTriggers::Collide,
                                            bool sortByDistance = false);

  // Colliders on layers a and b stop (or start again) touching each other: no push, no
  // contacts, no triggers. Rays are filtered by their own layer mask only.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // Pushes every dynamic rigid body within `radius` of `position` away from it, with a strength
  // falling linearly from `power` at the centre to 0 at the radius (measured to the nearest
  // point of the body's bounds). upwardsModifier moves the centre down by that much for the
  // direction, lifting the bodies. A radius of 0 pushes nothing. The push is applied at the
  // next physics step.
  static void AddExplosionForce(float power, const Vec3& position, float radius,
                                float upwardsModifier = 0, ForceMode mode = ForceMode::Impulse);

  static Vec3 gravity();
  static void SetGravity(const Vec3& g);
  // Reads every collider's Transform now (queries do this at most once per frame by themselves).
  static void SyncTransforms();
};

}  // namespace engine
