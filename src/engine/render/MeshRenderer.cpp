#include "render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/Transform.h"
#include "render/RenderList.h"
#include "render/TextureField.h"

namespace engine {
namespace {
const bool registered = Register<MeshRenderer>("MeshRenderer", [](TypeBuilder<MeshRenderer>& t) {
  t.Field("mesh", &MeshRenderer::mesh);
  t.Field("color", &MeshRenderer::color);
  t.Field("texture", &MeshRenderer::texture);
  t.Field("lit", &MeshRenderer::lit);
  t.Field("transparent", &MeshRenderer::transparent);
  t.Field("doubleSided", &MeshRenderer::doubleSided);
  t.Field("tiling", &MeshRenderer::tiling);
  t.Field("offset", &MeshRenderer::offset);
  t.Field("thinBelowPixels", &MeshRenderer::thinBelowPixels, 0.0f, 1000.0f);
});
}  // namespace

void MeshRenderer::OnEnable() {
  RenderList<MeshRenderer>::Add(this);
}
void MeshRenderer::OnDisable() {
  RenderList<MeshRenderer>::Remove(this);
}
MeshRenderer::~MeshRenderer() {
  RenderList<MeshRenderer>::Remove(this);
}

Material MeshRenderer::material() const {
  return {color, texture, lit, transparent, doubleSided, tiling, offset};
}

Mesh* MeshRenderer::sharedMesh() const {
  if (custom_) return custom_.get();
  return Mesh::Primitive(mesh).get();
}

Mesh* MeshRenderer::coarseMesh() const {
  if (custom_) return custom_.get();
  return Mesh::Primitive(mesh, Mesh::Detail::Coarse).get();
}

Mesh* MeshRenderer::farMesh() const {
  if (custom_) return custom_.get();
  return Mesh::Primitive(mesh, Mesh::Detail::Far).get();
}

Bounds MeshRenderer::worldBounds() const {
  const Mesh* m = sharedMesh();
  if (!m) return {transform().position(), Vec3(0)};
  return TransformBounds(m->bounds(), transform().localToWorldMatrix());
}

float ThinnedShare(float pixels, float thinBelowPixels) {
  // Never fewer than a third: the ones kept are drawn wider (by 1 / sqrt(share), see the
  // renderer), which covers for the gaps only up to a point.
  constexpr float kFloor = 1.0f / 3;
  if (thinBelowPixels <= 0 || pixels >= thinBelowPixels) return 1;
  return std::max(pixels / thinBelowPixels, kFloor);
}

bool KeptWhenThinned(const Vec3& key, float share) {
  if (share >= 1) return true;
  // Whole centimetres, mixed (splitmix64) into a fraction in [0, 1): a fixed pick per place.
  auto cm = [](float v) { return static_cast<std::uint64_t>(std::llround(v * 100.0f)); };
  std::uint64_t h = cm(key.x) * 0x9E3779B97F4A7C15ull ^ cm(key.y) * 0xC2B2AE3D27D4EB4Full ^
                    cm(key.z) * 0x165667B19E3779F9ull;
  h ^= h >> 30;
  h *= 0xBF58476D1CE4E5B9ull;
  h ^= h >> 27;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 31;
  return static_cast<float>(h >> 40) / static_cast<float>(1ull << 24) < share;
}

Bounds TransformBounds(const Bounds& local, const Mat4& m) {
  Bounds out;
  out.center = Vec3(m * Vec4(local.center, 1));
  for (int axis = 0; axis < 3; ++axis)
    out.extents[axis] = std::abs(m[0][axis]) * local.extents.x +
                        std::abs(m[1][axis]) * local.extents.y +
                        std::abs(m[2][axis]) * local.extents.z;
  return out;
}

}  // namespace engine
