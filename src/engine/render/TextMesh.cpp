/*
 * Turns a string into textured glyph quads placed around an anchor point, and keeps the component
 * in a shared render list while it is enabled. Measuring and layout both run at the atlas bake
 * size, and the results are then scaled to world units, so the block size and the quads agree.
 * Quads are rebuilt from the current fields on each call; nothing is cached here.
 */
#include "render/TextMesh.h"

#include "core/Transform.h"
#include "render/Font.h"
#include "render/GlyphAtlas.h"
#include "render/RenderList.h"

namespace engine {
namespace {
const bool registered = Register<TextMesh>("TextMesh", [](TypeBuilder<TextMesh>& t) {
  t.Field("text", &TextMesh::text);
  t.Field("color", &TextMesh::color);
  t.Field("characterSize", &TextMesh::characterSize);
  t.Field("anchor", &TextMesh::anchor);
  t.Field("alignment", &TextMesh::alignment);
  t.Field("bold", &TextMesh::bold);
  t.Field("outline", &TextMesh::outline);
  t.Field("outlineColor", &TextMesh::outlineColor);
  t.Field("faceCamera", &TextMesh::faceCamera);
  t.Field("sortOrder", &TextMesh::sortOrder);
});

constexpr float kLayoutSize = GlyphAtlas::kBakeSize;
}  // namespace

void TextMesh::OnEnable() {
  RenderList<TextMesh>::Add(this);
}
void TextMesh::OnDisable() {
  RenderList<TextMesh>::Remove(this);
}
TextMesh::~TextMesh() {
  // Repeats the removal in OnDisable, so the list keeps no dangling pointer if that did not run
  // first.
  RenderList<TextMesh>::Remove(this);
}

Vec2 TextMesh::Size() const {
  TextStyle style;
  style.size = kLayoutSize;
  style.bold = bold;
  return Draw2D::MeasureText(text, style) * (characterSize / kLayoutSize);
}

std::vector<TextMesh::Quad> TextMesh::LocalQuads() const {
  std::vector<Quad> out;
  if (text.empty()) return out;
  TextStyle style;
  style.size = kLayoutSize;
  style.bold = bold;
  style.align = alignment;
  style.valign = TextVAlign::Top;
  const Vec2 size = Draw2D::MeasureText(text, style);
  const int a = static_cast<int>(anchor);
  const float fx = static_cast<float>(a % 3) * 0.5f;         // 0 left, 0.5 centre, 1 right
  const float fy = 1.0f - static_cast<float>(a / 3) * 0.5f;  // 1 upper, 0.5 middle, 0 lower
  // The anchor is the origin: LowerRight is 8, so fx is 1 and fy is 0, and the box spans -width to
  // 0 and 0 to height.
  const Rect2 box{-fx * size.x, -fy * size.y, size.x, size.y};
  const float s = characterSize / kLayoutSize;
  const auto glyphs = LayoutText(text, box, style);
  TextEffect effect;
  effect.outline = outline;
  effect.color = outlineColor;
  effect.color.a *= color.a;  // fades with the text
  // In layout units; scaling by s makes it 5% of characterSize, 0.025 for 0.5.
  effect.reach = kLayoutSize * 0.05f;
  const Texture& atlas = *GlyphAtlas::Get().texture();  // after the layout, which may grow it
  for (const GlyphQuad& glyph : glyphs) {
    const EffectGlyph g =
        outline ? WithEffect(glyph, effect, atlas) : EffectGlyph{glyph.rect, glyph.uv, {0, 0, -1}};
    out.push_back({Vec2{g.rect.x, g.rect.y} * s, Vec2{g.rect.x + g.rect.w, g.rect.y + g.rect.h} * s,
                   g.uv, color, g.packed});
  }
  return out;
}

Bounds TextMesh::worldBounds() const {
  const Vec2 size = Size();
  // The full diagonal, not half, because a corner anchor leaves the opposite corner that far away:
  // a 4 by 3 block needs 5, in whatever direction it is turned.
  const float radius = glm::length(size * Vec2(transform().lossyScale())) + characterSize;
  return {transform().position(), Vec3(radius)};
}

}  // namespace engine
