#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "render/Draw2D.h"
#include "render/Texture.h"

namespace engine {

class Font;

// Glyphs of the game's faces rasterised once into one texture of coverage (one byte a pixel; the
// shader draws it as white with that alpha, tinted by the text's colour), so
// every text of a frame can be drawn in a few batches. A glyph joins on first use; the texture
// starts small (start-up uploads little) and grows taller when it fills. A missing font, or a
// code point the face lacks, gives a box.
class GlyphAtlas {
 public:
  static constexpr float kBakeSize = 48;  // pixel height the glyphs are rasterised at
  static constexpr int kWidth = 1024;
  static constexpr int kMaxHeight = 4096;

  struct Glyph {
    Rect2 uv;           // in the atlas, 0..1
    Rect2 quad;         // at kBakeSize: x from the pen, y from the baseline (up), w, h
    bool blank = true;  // nothing to draw (a space)
  };

  // The process-wide atlas.
  static GlyphAtlas& Get();

  const Glyph& Find(std::uint32_t codepoint, bool bold);
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  // Bytes of its images on the CPU, the outgrown ones it keeps included; the GPU holds as much
  // again and a quarter more for the mip level.
  std::size_t bytes() const;
  // Lets go of the outgrown images, once no quad of the frame drawn points at them.
  void ReleaseOutgrown() { retired_.clear(); }

 private:
  GlyphAtlas();
  Glyph Bake(std::uint32_t codepoint, const Font& font);
  Glyph BakeBox(float w, float h);
  bool Place(int w, int h, int& x, int& y);
  void Grow();
  Rect2 UV(int x, int y, int w, int h) const;
  int height_ = 128;

  std::shared_ptr<Texture> texture_;
  // Outgrown images stay alive until the frame is drawn: quads laid out earlier in it still
  // point at them.
  std::vector<std::shared_ptr<Texture>> retired_;
  std::map<std::uint64_t, Glyph> glyphs_;
  Glyph box_;
  int penX_ = 1, penY_ = 1, rowHeight_ = 0;
  bool full_ = false;
};

// One glyph's quad of a laid out text, in the pixels of the layout (y up).
struct GlyphQuad {
  Rect2 rect;
  Rect2 uv;
};

// Lays a text out in `box` as Draw2D draws it: lines split at '\n' (and wrapped at the box's
// width when the style says so), aligned horizontally and vertically in the box. Effects
// (outline, shadow) are left to the caller.
std::vector<GlyphQuad> LayoutText(std::string_view utf8, const Rect2& box, const TextStyle& style);

// What is drawn under an outlined or shadowed text's letters, in one colour: the letters
// repeated `reach` away in eight directions (the outline) and once `reach` right and down (the
// shadow); `reach` in the pixels of the layout.
struct TextEffect {
  bool outline = false, shadow = false;
  Color color;
  float reach = 0;
  bool any() const { return outline || shadow; }
};
// A Draw2D text's effect: as wide as a twentieth of the letters, at least a pixel, fading with
// the text.
TextEffect EffectOf(const TextStyle& style);

// A glyph of a text with effects, drawn as one quad by the glyph shader (GlDevice): the glyph's
// quad grown by the effect's reach where the effect shows, and the effect packed into the
// vertex normal, which flat and unlit quads have no use for. `rect` in the layout's pixels; the
// packing holds the glyph's place in `atlas` (the image its uv point into) and the reach in
// fortieths of that image's pixels, so it is shared by every corner of the quad.
struct EffectGlyph {
  Rect2 rect, uv;
  Vec3 packed;
};
EffectGlyph WithEffect(const GlyphQuad& glyph, const TextEffect& effect, const Texture& atlas);

}  // namespace engine
