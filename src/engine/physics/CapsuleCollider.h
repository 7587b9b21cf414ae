#pragma once
#include "physics/Collider.h"

namespace engine {

// A capsule along one local axis (`direction` 0 = X, 1 = Y, 2 = Z). `height` is the whole
// length including both caps; a height below twice the radius makes a sphere.
class CapsuleCollider final : public Collider {
 public:
  Vec3 center{0};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

  ShapeKey Key() const override;
  Vec3 ShapeOffset() const override { return center; }
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;
};

}  // namespace engine
