#include "services/ShapeTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "render/Texture.h"

namespace engine {
namespace {
constexpr int kSize = 64;

// Coverage of a ring between inner and outer radius (fractions of the half size), sampled at
// pixel centres with a one-pixel ramp so the edge is smooth at any scale we draw it.
std::shared_ptr<Texture> MakeRing(float inner, const char* name) {
  std::vector<std::uint8_t> rgba(kSize * kSize * 4);
  const float half = kSize * 0.5f;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float d = std::hypot(x + 0.5f - half, y + 0.5f - half);
      float a = std::clamp(half - d, 0.0f, 1.0f);
      if (inner > 0) a = std::min(a, std::clamp(d - inner * half, 0.0f, 1.0f));
      std::uint8_t* p = &rgba[(y * kSize + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  }
  return Texture::FromPixels(kSize, kSize, std::move(rgba), name);
}
}  // namespace

std::shared_ptr<Texture> ShapeTextures::Disc() {
  static const std::shared_ptr<Texture> disc = MakeRing(0, "shape:disc");
  return disc;
}

std::shared_ptr<Texture> ShapeTextures::Ring() {
  static const std::shared_ptr<Texture> ring = MakeRing(0.8f, "shape:ring");
  return ring;
}

void ShapeTextures::RoundedBox(const Rect2& b, float radius, const Color& color, int order) {
  const float r = std::clamp(radius, 0.0f, std::min(b.w, b.h) * 0.5f);
  if (r <= 0) {
    Draw2D::Quad(b, color, {}, {0, 0, 1, 1}, order);
    return;
  }
  Draw2D::Quad({b.x + r, b.y, b.w - 2 * r, b.h}, color, {}, {0, 0, 1, 1}, order);
  Draw2D::Quad({b.x, b.y + r, r, b.h - 2 * r}, color, {}, {0, 0, 1, 1}, order);
  Draw2D::Quad({b.x + b.w - r, b.y + r, r, b.h - 2 * r}, color, {}, {0, 0, 1, 1}, order);
  const auto disc = Disc();
  const Vec2 corners[4] = {
      {b.x, b.y}, {b.x + b.w - r, b.y}, {b.x, b.y + b.h - r}, {b.x + b.w - r, b.y + b.h - r}};
  for (const Vec2& c : corners) {
    // The whole disc, centred on the inner point of the corner, shows only its quarter.
    const float cx = (c.x == b.x) ? b.x + r : b.x + b.w - r;
    const float cy = (c.y == b.y) ? b.y + r : b.y + b.h - r;
    Draw2D::PushClip({c.x, c.y, r, r});
    Draw2D::Quad({cx - r, cy - r, 2 * r, 2 * r}, color, disc, {0, 0, 1, 1}, order);
    Draw2D::PopClip();
  }
}

}  // namespace engine
