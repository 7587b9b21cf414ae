/*
 * Describes a sphere to the Collider base: a key made of the fields that define it, and a Bullet
 * shape built for a given scale.
 */
#include "physics/SphereCollider.h"

#include <btBulletDynamicsCommon.h>

#include "core/FieldTraits.h"

namespace engine {
namespace {
const bool registered =
    Register<SphereCollider>("SphereCollider", [](TypeBuilder<SphereCollider>& t) {
      t.Inherit<Collider>();
      t.Field("center", &SphereCollider::center);
      t.Field("radius", &SphereCollider::radius);
    });
}  // namespace

ShapeKey SphereCollider::Key() const {
  return {{center.x, center.y, center.z, radius}, 0};
}

std::unique_ptr<btCollisionShape> SphereCollider::BuildShape(const Vec3& scale) {
  // A radius of 0.5 at scale (1, 3, 2) gives 1.5. The floor of 0.001 keeps a zero radius from
  // producing a sphere without size.
  const float s = std::max(scale.x, std::max(scale.y, scale.z));
  return std::make_unique<btSphereShape>(std::max(std::abs(radius) * s, 1e-3f));
}

}  // namespace engine
