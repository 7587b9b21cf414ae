#include "render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/Log.h"
#include "render/Font.h"

namespace engine {
namespace {
constexpr int kPad = 4;  // keeps glyphs apart down to the second mip level
}

GlyphAtlas& GlyphAtlas::Get() {
  static GlyphAtlas* atlas = new GlyphAtlas();  // never destroyed: textures outlive statics
  return *atlas;
}

GlyphAtlas::GlyphAtlas() {
  texture_ = Texture::FromCoverage(kWidth, height_,
                                   std::vector<std::uint8_t>(kWidth * height_, 0), "glyph atlas");
  texture_->mipLevels = 2;
  box_ = BakeBox(kBakeSize * 0.55f, kBakeSize * 0.7f);
}

std::size_t GlyphAtlas::bytes() const {
  std::size_t n = texture_->pixels().size();
  for (const auto& t : retired_) n += t->pixels().size();
  return n;
}

Rect2 GlyphAtlas::UV(int x, int y, int w, int h) const {
  const auto fw = static_cast<float>(kWidth), fh = static_cast<float>(height_);
  return {static_cast<float>(x) / fw, static_cast<float>(y) / fh, static_cast<float>(w) / fw,
          static_cast<float>(h) / fh};
}

void GlyphAtlas::Grow() {
  // Rows run bottom-up and glyphs fill from the bottom, so a taller image keeps every glyph
  // where it is; only the texture coordinates shrink.
  const int old = height_;
  height_ *= 2;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(kWidth) * static_cast<std::size_t>(height_), 0);
  std::copy(texture_->pixels().begin(), texture_->pixels().end(), px.begin());
  auto replacement = Texture::FromCoverage(kWidth, height_, std::move(px), "glyph atlas");
  replacement->mipLevels = texture_->mipLevels;
  retired_.push_back(std::move(texture_));
  texture_ = std::move(replacement);
  auto rescale = [&](Glyph& g) {
    g.uv.y *= static_cast<float>(old) / static_cast<float>(height_);
    g.uv.h *= static_cast<float>(old) / static_cast<float>(height_);
  };
  rescale(box_);
  for (auto& [key, g] : glyphs_) rescale(g);
}

// Fills rows from left to right and opens a new one when the width runs out; x and y are set only
// on success. Neighbours end up 2 * kPad = 8 pixels apart: a glyph 10 wide begins at pen + 4 and
// ends at pen + 14, and the next begins at pen + 22.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  if (penX_ + w + kPad * 2 > kWidth) {
    penX_ = 1;
    penY_ += rowHeight_ + kPad;
    rowHeight_ = 0;
  }
  while (penY_ + h + kPad * 2 > height_) {
    if (height_ >= kMaxHeight) {
      if (!full_) Log::Line("text: the glyph atlas is full; further new characters show as boxes");
      // Only silences the log line; a later, lower glyph may still fit.
      full_ = true;
      return false;
    }
    Grow();
  }
  x = penX_ + kPad;
  y = penY_ + kPad;
  penX_ += w + kPad * 2;
  rowHeight_ = std::max(rowHeight_, h + kPad);
  return true;
}

GlyphAtlas::Glyph GlyphAtlas::BakeBox(float w, float h) {
  const int iw = static_cast<int>(std::ceil(w)), ih = static_cast<int>(std::ceil(h));
  Glyph g;
  int x = 0, y = 0;
  if (!Place(iw, ih, x, y)) return g;
  auto& px = texture_->EditPixels();
  const int t = std::max(2, iw / 10);
  for (int r = 0; r < ih; ++r)
    for (int c = 0; c < iw; ++c) {
      const bool edge = r < t || r >= ih - t || c < t || c >= iw - t;
      px[static_cast<std::size_t>((y + r) * kWidth + x + c)] = edge ? 255 : 0;
    }
  g.blank = false;
  g.uv = UV(x, y, iw, ih);
  g.quad = {kBakeSize * 0.05f, 0, static_cast<float>(iw), static_cast<float>(ih)};
  return g;
}

GlyphAtlas::Glyph GlyphAtlas::Bake(std::uint32_t cp, const Font& font) {
  Glyph g;
  if (cp == ' ' || cp == '\t' || cp == 0xA0) return g;
  Font::Bitmap bitmap;
  switch (font.Rasterise(cp, kBakeSize, kWidth / 4, bitmap)) {
    case Font::Glyph::Missing: return box_;
    case Font::Glyph::Blank: return g;  // nothing visible (a control or spacing character)
    case Font::Glyph::Drawn: break;
  }
  const int w = bitmap.width, h = bitmap.height;
  int ax = 0, ay = 0;
  if (!Place(w, h, ax, ay)) return box_;
  auto& px = texture_->EditPixels();
  // The bitmap's rows run top first; the atlas keeps rows bottom-up like every texture here.
  for (int r = 0; r < h; ++r)
    std::copy_n(bitmap.coverage.begin() + static_cast<std::ptrdiff_t>(r * w), w,
                px.begin() + static_cast<std::ptrdiff_t>((ay + h - 1 - r) * kWidth + ax));
  g.blank = false;
  g.uv = UV(ax, ay, w, h);
  g.quad = {static_cast<float>(bitmap.left), static_cast<float>(bitmap.top - h),
            static_cast<float>(w), static_cast<float>(h)};
  return g;
}

const GlyphAtlas::Glyph& GlyphAtlas::Find(std::uint32_t cp, bool bold) {
  // Bit 32 holds the weight, above the 32 bits of the code point, so regular and bold never share
  // an entry. Boxes and blanks are stored too, so a character is baked once.
  const std::uint64_t key = (static_cast<std::uint64_t>(bold) << 32) | cp;
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  return glyphs_[key] = Bake(cp, bold ? Font::Bold() : Font::Regular());
}

std::vector<GlyphQuad> LayoutText(std::string_view utf8, const Rect2& box, const TextStyle& style) {
  std::vector<GlyphQuad> out;
  const Font& font = style.bold ? Font::Bold() : Font::Regular();
  GlyphAtlas& atlas = GlyphAtlas::Get();
  const float size = style.size;
  const float scale = size / GlyphAtlas::kBakeSize;
  const auto lines = font.Lines(utf8, size, style.wrap ? box.w : 0);
  const float lineHeight = font.LineHeight(size);
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  // y points up here, so lines go down from `top`. In a box from 0 to 100, a block 40 high set to
  // the middle has top = 70 and covers 30 to 70.
  float top = box.y + box.h;
  if (style.valign == TextVAlign::Middle)
    top = box.y + (box.h + blockHeight) * 0.5f;
  else if (style.valign == TextVAlign::Bottom)
    top = box.y + blockHeight;
  const float ascent = font.Ascent(size);
  // Every glyph joins the atlas before any quad is made: a glyph joining may grow the atlas,
  // which moves the texture coordinates of those already in it.
  for (const std::string& line : lines)
    for (std::uint32_t cp : Font::Decode(line)) atlas.Find(cp, style.bold);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float width = font.LineWidth(lines[i], size);
    float pen = box.x;
    if (style.align == TextAlign::Center)
      pen = box.x + (box.w - width) * 0.5f;
    else if (style.align == TextAlign::Right)
      pen = box.x + box.w - width;
    // The line height exceeds the size by 15%, and half of that goes above the text: at size 20 a
    // line is 23 high and the text starts 1.5 below its top.
    const float baseline =
        top - static_cast<float>(i) * lineHeight - (lineHeight - size) * 0.5f - ascent;
    std::uint32_t prev = 0;
    for (std::uint32_t cp : Font::Decode(lines[i])) {
      const float advance = font.Advance(cp, prev, size);
      const GlyphAtlas::Glyph& g = atlas.Find(cp, style.bold);
      if (!g.blank) {
        // Kerning moves the pen before the glyph; Advance includes it, so add it first.
        const float kern = prev ? advance - font.Advance(cp, 0, size) : 0;
        out.push_back({{pen + kern + g.quad.x * scale, baseline + g.quad.y * scale,
                        g.quad.w * scale, g.quad.h * scale},
                       g.uv});
      }
      // Blank characters make no quad but still move the pen.
      pen += advance;
      prev = cp;
    }
  }
  return out;
}

TextEffect EffectOf(const TextStyle& style) {
  TextEffect e;
  e.outline = style.outline;
  e.shadow = style.shadow;
  e.color = style.effectColor;
  e.color.a *= style.color.a;
  e.reach = std::max(1.0f, style.size / 20);
  return e;
}

namespace {
// The glyph's place, reach and effect in three words of 30 bits, carried in the three floats
// of the vertex normal as they are (the glyph shader reads them back as integers):
//   x | y << 10 | reach << 22,   w | h << 9 | outline << 18 | shadow << 19 | alpha << 20,
//   red | green << 8 | blue << 16
// (pixels of the atlas, reach in fortieths of one: the usual reach, 2.4, exactly, since coverage
// jumps at the glyph's edge and a reach a little off shows there). Below 2^30 a word is never a
// NaN as a float, so no copy of the vertex can change it.
static_assert(GlyphAtlas::kWidth <= 1 << 10 && GlyphAtlas::kMaxHeight <= 1 << 12);
static_assert(sizeof(Vec3) == 3 * sizeof(std::uint32_t));
constexpr std::uint32_t kMaxReach = 255, kMaxSide = 511;
constexpr float kReachSteps = 40;  // the glyph shader divides by the same

std::uint32_t Byte(float v) {
  return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}
std::uint32_t Texels(float v, int size) {
  return static_cast<std::uint32_t>(std::max(0l, std::lround(v * static_cast<float>(size))));
}
}  // namespace

EffectGlyph WithEffect(const GlyphQuad& g, const TextEffect& e, const Texture& atlas) {
  const int aw = atlas.width(), ah = atlas.height();
  const std::uint32_t x = Texels(g.uv.x, aw), y = Texels(g.uv.y, ah);
  const std::uint32_t w = std::min(Texels(g.uv.w, aw), kMaxSide),
                      h = std::min(Texels(g.uv.h, ah), kMaxSide);
  // Atlas pixels to a pixel of the layout (the same both ways: glyphs are scaled evenly).
  const float perPixel = g.rect.w > 0 ? static_cast<float>(w) / g.rect.w : 1;
  const std::uint32_t reach = std::min(
      kMaxReach,
      static_cast<std::uint32_t>(std::lround(std::max(0.0f, e.reach) * perPixel * kReachSteps)));
  const float texels = static_cast<float>(reach) / kReachSteps;
  // The quad grows as far as the effect reaches (the shadow right and down only), just where a
  // shifted copy of the glyph's quad would have reached: no further, since the quads' extent
  // is the text's drawn size.
  const float rx = texels / perPixel, ux = texels / static_cast<float>(aw),
              uy = texels / static_cast<float>(ah);
  const float left = e.outline ? 1 : 0, right = 1, down = 1, up = e.outline ? 1 : 0;
  EffectGlyph out;
  out.rect = {g.rect.x - left * rx, g.rect.y - down * rx, g.rect.w + (left + right) * rx,
              g.rect.h + (down + up) * rx};
  out.uv = {g.uv.x - left * ux, g.uv.y - down * uy, g.uv.w + (left + right) * ux,
            g.uv.h + (down + up) * uy};
  const std::uint32_t words[3] = {
      x | y << 10 | reach << 22,
      w | h << 9 | std::uint32_t{e.outline} << 18 | std::uint32_t{e.shadow} << 19 |
          Byte(e.color.a) << 20,
      Byte(e.color.r) | Byte(e.color.g) << 8 | Byte(e.color.b) << 16};
  std::memcpy(&out.packed, words, sizeof words);
  return out;
}

}  // namespace engine
