#pragma once
#include <cstdint>
#include <vector>

#include "physics/Collider.h"

namespace engine {

// A triangle mesh in object-local coordinates (three indices per triangle). A concave mesh
// only collides as a static or kinematic part of the scene; with `convex` its hull is used
// instead and it may move with a dynamic body.
class MeshCollider final : public Collider {
 public:
  std::vector<Vec3> vertices;
  std::vector<std::uint32_t> indices;
  bool convex = false;

  // Replaces the mesh; the shape is rebuilt at the next physics sync.
  void SetMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);

  ShapeKey Key() const override;
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;
  bool concave() const override { return !convex; }

 private:
  std::uint32_t version_ = 0;
};

}  // namespace engine
