#pragma once
#include "physics/Collider.h"

namespace engine {

// An oriented box of `size`, centred at `center` (object-local units, scaled with the object).
class BoxCollider final : public Collider {
 public:
  Vec3 center{0};
  Vec3 size{1, 1, 1};

  ShapeKey Key() const override;
  Vec3 ShapeOffset() const override { return center; }
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;
};

}  // namespace engine
