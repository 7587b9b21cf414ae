/*
 * Registers the sprite component's fields, lists the component for drawing while it is enabled,
 * and computes its quad in world space. Corners places the quad from the sprite's size and pivot,
 * and worldBounds encloses those corners.
 */
#include "render/SpriteRenderer.h"

#include "core/Transform.h"
#include "render/RenderList.h"

namespace engine {
namespace {
const bool registered =
    Register<SpriteRenderer>("SpriteRenderer", [](TypeBuilder<SpriteRenderer>& t) {
      t.Field("sprite", &SpriteRenderer::sprite);
      t.Field("color", &SpriteRenderer::color);
      t.Field("sortOrder", &SpriteRenderer::sortOrder);
      t.Field("flipX", &SpriteRenderer::flipX);
      t.Field("flipY", &SpriteRenderer::flipY);
      t.Field("lit", &SpriteRenderer::lit);
    });
}  // namespace

void SpriteRenderer::OnEnable() {
  RenderList<SpriteRenderer>::Add(this);
}
void SpriteRenderer::OnDisable() {
  RenderList<SpriteRenderer>::Remove(this);
}
// Removes it here too, so the list keeps no pointer to a destroyed component even if OnDisable did
// not run.
SpriteRenderer::~SpriteRenderer() {
  RenderList<SpriteRenderer>::Remove(this);
}

void SpriteRenderer::Corners(Vec3 out[4]) const {
  const Vec2 size = sprite.worldSize();
  // The pivot lands on the object's origin: a 2 x 1 sprite with pivot (0.5, 0.5) starts at (-1,
  // -0.5).
  const float x0 = -sprite.pivot.x * size.x, y0 = -sprite.pivot.y * size.y;
  const Mat4& m = transform().localToWorldMatrix();
  const Vec2 local[4] = {
      {x0, y0}, {x0 + size.x, y0}, {x0, y0 + size.y}, {x0 + size.x, y0 + size.y}};
  for (int i = 0; i < 4; ++i) out[i] = Vec3(m * Vec4(local[i], 0, 1));
}

// Rotation can make any corner the outermost, so all four are compared.
Bounds SpriteRenderer::worldBounds() const {
  Vec3 c[4];
  Corners(c);
  Vec3 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
  Vec3 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
  return {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

}  // namespace engine
