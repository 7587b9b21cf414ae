/*
 * Static entry points that pass each call on to the physics world of the current runtime. Without
 * a runtime or a world, queries return a neutral answer and commands do nothing, so callers need
 * no check of their own.
 */
#include "physics/Physics.h"

#include "core/Runtime.h"
#include "physics/PhysicsWorld.h"

namespace engine {
namespace {
PhysicsWorld* World() {
  // Looked up at each call rather than kept, so the answer follows the current runtime.
  return Runtime::HasCurrent() ? Runtime::Current().Get<PhysicsWorld>() : nullptr;
}
}  // namespace

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, int layerMask,
                      RaycastHit& out, QueryTriggers triggers) {
  PhysicsWorld* w = World();
  // Without a world this is false and out is left as the caller had it.
  return w && w->Raycast(origin, direction, maxDistance, layerMask, triggers, out);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& out,
                      float maxDistance) {
  // The short form searches all layers and leaves trigger handling at its default.
  return Raycast(origin, direction, maxDistance, kAllLayers, out);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction,
                                            float maxDistance, int layerMask,
                                            QueryTriggers triggers, bool sortByDistance) {
  PhysicsWorld* w = World();
  if (!w) return {};
  return w->RaycastAll(origin, direction, maxDistance, layerMask, triggers, sortByDistance);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (PhysicsWorld* w = World()) w->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
  PhysicsWorld* w = World();
  return w && w->GetIgnoreLayerCollision(a, b);
}

void Physics::AddExplosionForce(float power, const Vec3& position, float radius,
                                float upwardsModifier, ForceMode mode) {
  if (PhysicsWorld* w = World())
    w->AddExplosionForce(power, position, radius, upwardsModifier, mode);
}

Vec3 Physics::gravity() {
  PhysicsWorld* w = World();
  // The fallback is plain downward gravity. A SetGravity made without a world is dropped, so this
  // value still comes back after it.
  return w ? w->gravity() : Vec3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vec3& g) {
  if (PhysicsWorld* w = World()) w->SetGravity(g);
}

void Physics::SyncTransforms() {
  if (PhysicsWorld* w = World()) w->SyncTransforms();
}

}  // namespace engine
