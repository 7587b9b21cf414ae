/*
 * Registers the capsule's fields and turns them, with the object's scale, into a Bullet capsule
 * along X, Y or Z.
 */
#include "physics/CapsuleCollider.h"

#include <btBulletDynamicsCommon.h>

#include "core/FieldTraits.h"

namespace engine {
namespace {
const bool registered =
    Register<CapsuleCollider>("CapsuleCollider", [](TypeBuilder<CapsuleCollider>& t) {
      t.Inherit<Collider>();
      t.Field("center", &CapsuleCollider::center);
      t.Field("radius", &CapsuleCollider::radius);
      t.Field("height", &CapsuleCollider::height);
      t.Field("direction", &CapsuleCollider::direction);
    });
}  // namespace

ShapeKey CapsuleCollider::Key() const {
  return {{center.x, center.y, center.z, radius, height, static_cast<float>(direction)}, 0};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::BuildShape(const Vec3& scale) {
  // A direction outside 0..2 falls back to Y, which also keeps the scale indices below in range.
  const int axis = direction < 0 || direction > 2 ? 1 : direction;
  // The larger of the two cross scales widens the capsule, since its section stays round. With
  // radius 0.5, height 2, direction 1 and scale (1, 2, 3), r is 1.5 and straight is 4 - 3 = 1.
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  const float r = std::max(std::abs(radius) * across, 1e-3f);
  // Bullet's capsule height is the straight part between the caps.
  const float straight = std::max(std::abs(height) * scale[axis] - 2 * r, 0.0f);
  switch (axis) {
    case 0:
      return std::make_unique<btCapsuleShapeX>(r, straight);
    case 2:
      return std::make_unique<btCapsuleShapeZ>(r, straight);
    default:
      return std::make_unique<btCapsuleShape>(r, straight);
  }
}

}  // namespace engine
