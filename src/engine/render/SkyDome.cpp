/*
 * Turns the sky settings and a light into two meshes with colours baked into their vertices.
 * LookOf gathers the inputs into a Look, and Update compares that with the Look it last built
 * from. On a difference it samples Color once per dome vertex and lays out the sun's quad. A
 * caller therefore runs Update before fetching dome() and sun().
 */
#include "render/SkyDome.h"

#include <cmath>

#include "render/RenderSettings.h"

namespace engine {
namespace {
Vec3 Rgb(const engine::Color& c) {
  return {c.r, c.g, c.b};
}
Vec3 Mix3(const Vec3& a, const Vec3& b, float t) {
  return a + (b - a) * t;
}
glm::u8vec4 Bytes(const Vec3& c) {
  // The cast truncates, so adding 0.5 rounds to nearest: 0.5 becomes 128. The clamp matters
  // because the sun's glow can push a channel above 1.
  auto b = [](float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
  return {b(c.x), b(c.y), b(c.z), 255};
}
}  // namespace

SkyDome::Look SkyDome::LookOf(const RenderSettings& s, const Vec3& lightDirection,
                              const Vec3& lightColor, bool haveLight) {
  Look l;
  l.top = Rgb(s.skyTopColor);
  l.horizon = Rgb(s.skyHorizonColor);
  l.ground = Rgb(s.skyGroundColor);
  // Otherwise the sun colour stays zero, which removes both the glow and the disc, and the default
  // direction stays, so a turning light causes no rebuild.
  if (haveLight && s.sunDisc) {
    l.sunDirection = lightDirection;
    l.sunColor = lightColor;
  }
  return l;
}

// Above the horizon the top colour takes over quickly: at dir.y = 0.5 it already has about 82%.
// Below, the ground colour is complete from dir.y = -0.2 down.
Vec3 SkyDome::Color(const Look& l, const Vec3& dir) {
  Vec3 c;
  if (dir.y >= 0)
    c = Mix3(l.horizon, l.top, 1 - std::pow(1 - dir.y, 2.5f));
  else
    c = Mix3(l.horizon, l.ground, Clamp01(-dir.y * 5));
  // Without the max, the even powers would put a second glow opposite the sun.
  const float k = std::max(glm::dot(dir, -l.sunDirection), 0.0f);
  return c + l.sunColor * (std::pow(k, 24.0f) * 0.22f + std::pow(k, 4.0f) * 0.06f);
}

bool SkyDome::Update(const Look& look) {
  // A first look equal to the default one must still build, hence built_.
  if (built_ && look == look_) return false;
  built_ = true;
  look_ = look;
  ++builds_;
  // Rings crowd towards the horizon, where the colours change fastest.
  auto elevation = [](int r) {
    const float t = static_cast<float>(r) / kRings * 2 - 1;  // -1 .. 1
    // Ring 8 lies on the horizon and ring 9 about 3.2 degrees above it, where even spacing would
    // give 11.25. The power is taken of the absolute value because a negative base with a
    // fractional exponent gives NaN.
    return std::copysign(std::pow(std::abs(t), 1.6f), t) * glm::half_pi<float>();
  };
  auto dome = std::make_shared<Mesh>();
  dome->name = "sky";
  dome->vertices.reserve((kSegments + 1) * (kRings + 1));
  for (int r = 0; r <= kRings; ++r) {
    const float e = elevation(r);
    // The last column repeats the first position, closing the ring with 25 vertices for 24 quads.
    for (int s = 0; s <= kSegments; ++s) {
      const float a = static_cast<float>(s) / kSegments * glm::two_pi<float>();
      const Vec3 d{std::cos(e) * std::cos(a), std::sin(e), std::cos(e) * std::sin(a)};
      Vertex v;
      v.position = d;
      v.normal = -d;
      v.uv = {0, 0};
      v.color = Bytes(Color(look, d));
      dome->vertices.push_back(v);
    }
  }
  // Corners of a quad as the loose quads had them: (s, r), (s + 1, r), (s, r + 1), (s + 1, r + 1).
  const auto row = static_cast<std::uint32_t>(kSegments + 1);
  for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(kRings); ++r)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(kSegments); ++s) {
      const std::uint32_t i0 = r * row + s, i1 = i0 + 1, i2 = i0 + row, i3 = i2 + 1;
      dome->indices.insert(dome->indices.end(), {i0, i2, i1, i1, i2, i3});
    }
  dome->RecalculateBounds();
  dome_ = std::move(dome);

  // Cleared first, so a look without a sun drops the earlier disc.
  sun_ = nullptr;
  if (look.sunColor != Vec3(0)) {
    // The sun itself: a soft bright disc where the light comes from, square to the way to it
    // (the disc is round, so how it turns about that line does not show).
    const Vec3 at = -look.sunDirection * kSunDistance;
    const Vec3 w = glm::normalize(-look.sunDirection);
    // Near the vertical the cross product with Y shrinks towards zero and could not be normalized,
    // so X steps in.
    const Vec3 helper = std::abs(w.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    const Vec3 right = glm::normalize(glm::cross(helper, w)) * kSunSize;
    const Vec3 up = glm::cross(w, right);
    auto sun = std::make_shared<Mesh>();
    sun->name = "sun";
    const Vec3 corners[4] = {at - right - up, at + right - up, at - right + up, at + right + up};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
      Vertex v;
      v.position = corners[i];
      v.normal = -w;
      v.uv = uvs[i];
      v.color = Bytes({1, 0.98f, 0.9f});
      sun->vertices.push_back(v);
    }
    sun->indices = {0, 2, 1, 1, 2, 3};
    sun->RecalculateBounds();
    sun_ = std::move(sun);
  }
  return true;
}

}  // namespace engine
