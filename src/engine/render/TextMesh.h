#pragma once
#include <string>

#include "core/Component.h"
#include "core/Fadeable.h"
#include "core/FieldTraits.h"
#include "render/Draw2D.h"
#include "render/Mesh.h"

#include "render/TextAnchor.h"

namespace engine {

template <>
struct EnumNames<TextAlign> {
  static constexpr const char* kNames[] = {"left", "center", "right"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 3;
};

// Text in the world (a floating "HEADSHOT", a signpost), in its object's XY plane and read
// from -Z like a sprite, or turned to face the camera. `color`'s alpha fades it.
class TextMesh final : public Component, public Fadeable {
 public:
  std::string text;
  Color color = Color::White();
  float characterSize = 0.5f;  // world height of a line's letters
  TextAnchor anchor = TextAnchor::MiddleCenter;
  TextAlign alignment = TextAlign::Center;  // of lines within the block
  bool bold = false;
  bool outline = false;
  Color outlineColor{0, 0, 0, 0.8f};
  bool faceCamera = false;
  int sortOrder = 0;

  // Glyph quads in the object's plane (world units, before its transform), as drawn: one a
  // glyph, grown by the outline's reach and carrying it (GlyphAtlas.h) when outlined.
  struct Quad {
    Vec2 min, max;
    Rect2 uv;
    Color color;
    Vec3 effect{0, 0, -1};  // the vertex normal
  };
  std::vector<Quad> LocalQuads() const;
  // The block's size in world units (before the object's scale).
  Vec2 Size() const;
  Bounds worldBounds() const;

  // Fades drive the text's alpha (the outline follows it when drawn).
  float alpha() const override { return color.a; }
  void SetAlpha(float a) override { color.a = a; }

  void OnEnable() override;
  void OnDisable() override;
  ~TextMesh() override;
};

}  // namespace engine
