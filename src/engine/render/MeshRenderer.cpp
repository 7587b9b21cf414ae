/*
 * Ties an object's mesh choice and material fields to the render list. Enabling puts the renderer
 * on the list, and disabling or destroying takes it off. The three mesh getters prefer the custom
 * mesh and otherwise ask Mesh::Primitive for the detail they stand for, while worldBounds carries
 * the mesh's box through the object's transform.
 */
#include "render/MeshRenderer.h"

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
  // The raw pointer outlives the temporary shared_ptr because Primitive's cache keeps the shape.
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
  // Without a mesh the bounds shrink to a point at the object's position.
  if (!m) return {transform().position(), Vec3(0)};
  return TransformBounds(m->bounds(), transform().localToWorldMatrix());
}

Bounds TransformBounds(const Bounds& local, const Mat4& m) {
  Bounds out;
  out.center = Vec3(m * Vec4(local.center, 1));
  // glm indexes by column first, so this sums the absolute values of one matrix row. A unit cube
  // turned 45 degrees about Y gets an x extent of 0.707 * 0.5 + 0.707 * 0.5 = 0.707.
  for (int axis = 0; axis < 3; ++axis)
    out.extents[axis] = std::abs(m[0][axis]) * local.extents.x +
                        std::abs(m[1][axis]) * local.extents.y +
                        std::abs(m[2][axis]) * local.extents.z;
  return out;
}

}  // namespace engine
