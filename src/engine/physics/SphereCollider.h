#pragma once
#include "physics/Collider.h"

namespace engine {

// A sphere; its radius scales with the largest axis of the object's scale.
class SphereCollider final : public Collider {
 public:
  Vec3 center{0};
  float radius = 0.5f;

  ShapeKey Key() const override;
  Vec3 ShapeOffset() const override { return center; }
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;
};

}  // namespace engine
