#include "physics/BoxCollider.h"

#include <btBulletDynamicsCommon.h>

#include "core/FieldTraits.h"

namespace engine {
namespace {
const bool registered = Register<BoxCollider>("BoxCollider", [](TypeBuilder<BoxCollider>& t) {
  t.Inherit<Collider>();
  t.Field("center", &BoxCollider::center);
  t.Field("size", &BoxCollider::size);
});
}  // namespace

ShapeKey BoxCollider::Key() const {
  return {{center.x, center.y, center.z, size.x, size.y, size.z}, 0};
}

std::unique_ptr<btCollisionShape> BoxCollider::BuildShape(const Vec3& scale) {
  const Vec3 half = glm::max(glm::abs(size * scale) * 0.5f, Vec3(1e-3f));
  auto box = std::make_unique<btBoxShape>(btVector3(half.x, half.y, half.z));
  // Bullet keeps its margin inside a box; a thin box must not have more margin than depth.
  box->setMargin(std::min(0.04f, std::min(half.x, std::min(half.y, half.z)) * 0.5f));
  return box;
}

}  // namespace engine
