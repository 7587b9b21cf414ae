#pragma once
#include <memory>

#include "core/Component.h"
#include "core/FieldTraits.h"
#include "render/Material.h"
#include "render/Mesh.h"
#include "render/Texture.h"

namespace engine {

template <>
struct EnumNames<MeshKind> {
  static constexpr const char* kNames[] = {"cube",  "sphere", "cylinder", "capsule", "cone",
                                           "plane", "quad",   "terrain",  "custom"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 9;
};

// Draws a mesh with a material at its object's transform. A model is a tree of objects with
// mesh renderers. In a file:
//   {"type": "MeshRenderer", "mesh": "capsule", "color": "#8a6a45",
//    "texture": "Images/deerskin", "lit": true}
class MeshRenderer final : public Component {
 public:
  MeshKind mesh = MeshKind::Cube;
  Color color = Color::White();
  std::shared_ptr<Texture> texture;
  bool lit = true;
  bool transparent = false;
  bool doubleSided = false;
  Vec2 tiling{1, 1};
  Vec2 offset{0, 0};

  // Swaps the main texture at run time (a wounded skin); null: plain colour.
  void SetMainTexture(std::shared_ptr<Texture> t) { texture = std::move(t); }
  const std::shared_ptr<Texture>& mainTexture() const { return texture; }
  Material material() const;

  // A mesh of the caller's (a terrain, a custom shape); overrides `mesh`.
  void SetMesh(std::shared_ptr<Mesh> m) { custom_ = std::move(m); }
  // The mesh drawn: the custom one, else the built-in shape; nullptr for a terrain whose mesh
  // is not built yet.
  Mesh* sharedMesh() const;
  // The mesh to draw when the object covers few pixels: a coarser built-in shape, or the
  // custom mesh itself.
  Mesh* coarseMesh() const;
  // The mesh to draw when the object is a speck of a few pixels.
  Mesh* farMesh() const;
  // Bounds of the drawn mesh in world space.
  Bounds worldBounds() const;

  void OnEnable() override;
  void OnDisable() override;
  ~MeshRenderer() override;

 private:
  std::shared_ptr<Mesh> custom_;
};

// An axis-aligned box around `local` after `m`.
Bounds TransformBounds(const Bounds& local, const Mat4& m);

}  // namespace engine
