/*
 * Holds a triangle mesh and builds either its convex hull or a triangle shape from it, with the
 * scale multiplied into the points. SetMesh raises a version that is part of the key, so a
 * replaced mesh differs from the one already built.
 */
#include "physics/MeshCollider.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "core/FieldTraits.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"

namespace engine {
namespace {
const bool registered = Register<MeshCollider>("MeshCollider", [](TypeBuilder<MeshCollider>& t) {
  t.Inherit<Collider>();
  t.Field("vertices", &MeshCollider::vertices);
  t.Field("indices", &MeshCollider::indices);
  t.Field("convex", &MeshCollider::convex);
});

// The triangle data has to live as long as the shape that reads it.
struct OwnedMeshShape final : public btBvhTriangleMeshShape {
  // The base is initialised before the member, so it takes the raw pointer while m still owns the
  // mesh; the move afterwards leaves the address unchanged.
  explicit OwnedMeshShape(std::unique_ptr<btTriangleMesh> m)
      : btBvhTriangleMeshShape(m.get(), true), mesh(std::move(m)) {}
  std::unique_ptr<btTriangleMesh> mesh;
};
}  // namespace

void MeshCollider::SetMesh(std::vector<Vec3> v, std::vector<std::uint32_t> i) {
  vertices = std::move(v);
  indices = std::move(i);
  ++version_;
  // A mesh that could not be built earlier is out of the world: register it again.
  if (isActiveAndEnabled()) {
    Collider::OnDisable();
    Collider::OnEnable();
  }
}

ShapeKey MeshCollider::Key() const {
  // The key holds only the counts, not the coordinates. New points in equal number are told apart
  // by version_, so change a live mesh through SetMesh.
  return {{static_cast<float>(vertices.size()), static_cast<float>(indices.size()),
           convex ? 1.0f : 0.0f},
          version_};
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(const Vec3& scale) {
  // The size test comes first because all_of is true for an empty list. With 3 vertices, indices
  // 0, 1, 3 fail, as do four indices of any value.
  const bool usable = indices.size() >= 3 && indices.size() % 3 == 0 &&
                      std::all_of(indices.begin(), indices.end(),
                                  [&](std::uint32_t i) { return i < vertices.size(); });
  if (!usable) {
    Log::Write(
        Scene::PathOf(gameObject()),
        ": MeshCollider needs whole triangles of valid vertex indices; it collides with nothing");
    return nullptr;
  }
  if (convex) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vec3& p : vertices)
      hull->addPoint(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z), false);
    // The points were added with false, which puts off the bounds update; this one call does it
    // for all of them.
    hull->recalcLocalAabb();
    return hull;
  }
  // Asks for 32-bit indices and three-component vertices.
  auto mesh = std::make_unique<btTriangleMesh>(true, false);
  auto at = [&](std::uint32_t i) {
    const Vec3& p = vertices[i];
    return btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z);
  };
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3)
    mesh->addTriangle(at(indices[t]), at(indices[t + 1]), at(indices[t + 2]), false);
  return std::make_unique<OwnedMeshShape>(std::move(mesh));
}

}  // namespace engine
