#include "render/Water.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

#include "core/FieldTraits.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "render/Mesh.h"
#include "render/MeshRenderer.h"
#include "render/Terrain.h"
#include "render/Texture.h"

namespace engine {
namespace {
const bool registered = Register<Water>("Water", [](TypeBuilder<Water>& t) {
  t.Field("size", &Water::size);
  t.Field("center", &Water::center);
  t.Field("cells", &Water::cells, 1, 256);
  t.Field("shallowColor", &Water::shallowColor);
  t.Field("deepColor", &Water::deepColor);
  t.Field("depthRange", &Water::depthRange);
  t.Field("shoreFade", &Water::shoreFade);
  t.Field("sheenStrength", &Water::sheenStrength);
  t.Field("sheenScale", &Water::sheenScale);
  t.Field("sheenVelocity", &Water::sheenVelocity);
});

constexpr float kTau = 6.2831853f;

// Bright crests on darker water, tiling in both directions: two wavy bands of whole periods
// across the tile so its edges meet. `strength` is how dark the troughs are; the texture
// multiplies the depth colour, so it is opaque.
std::shared_ptr<Texture> RippleTexture(float strength) {
  static std::map<int, std::weak_ptr<Texture>> cache;
  const int key = static_cast<int>(std::lround(Clamp01(strength) * 100));
  if (auto t = cache[key].lock()) return t;
  constexpr int n = 64;
  std::vector<std::uint8_t> px(static_cast<std::size_t>(n * n * 4));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
      const float a = 0.5f + 0.5f * std::sin(kTau * (2 * u + 0.35f * std::sin(kTau * v)));
      const float b = 0.5f + 0.5f * std::sin(kTau * (3 * v + 0.3f * std::sin(kTau * 2 * u)));
      // Short glints rather than a net: each band shows only where the other is low.
      const float crest = std::clamp(
          std::pow(a, 28.0f) * (1 - b) + 0.7f * std::pow(b, 36.0f) * (1 - a), 0.0f, 1.0f);
      const float level = 1 - static_cast<float>(key) / 100 * (1 - crest);
      std::uint8_t* p = &px[static_cast<std::size_t>((y * n + x) * 4)];
      p[0] = p[1] = p[2] = static_cast<std::uint8_t>(level * 255 + 0.5f);
      p[3] = 255;
    }
  auto t = Texture::FromPixels(n, n, std::move(px), "water ripples");
  t->repeat = true;
  cache[key] = t;
  return t;
}

glm::u8vec4 Bytes(const Color& c) {
  auto b = [](float v) { return static_cast<std::uint8_t>(Clamp01(v) * 255 + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}
}  // namespace

void Water::Awake() {
  renderer_ = GetComponent<MeshRenderer>();
  if (!renderer_) renderer_ = gameObject().AddComponent<MeshRenderer>();
  renderer_->mesh = MeshKind::Custom;
  renderer_->transparent = true;
  renderer_->color = Color::White();
  renderer_->texture = RippleTexture(sheenStrength);
}

float Water::DepthAt(float wx, float wz) const {
  const float surface = transform().position().y;
  const Terrain* ground = Terrain::Under(wx, wz);
  return ground ? surface - ground->HeightAt(wx, wz) : depthRange;
}

void Water::Build() {
  const int n = std::clamp(cells, 1, 256);
  const Vec3 origin = transform().position();
  surface_ = std::make_shared<Mesh>();
  surface_->name = "water";
  // The ripples darken the water between their crests; the depth colours are lifted to match, so
  // the water keeps its shade on average.
  const float lift = 1 / std::max(1 - 0.85f * Clamp01(sheenStrength), 0.1f);
  std::vector<float> depth(static_cast<std::size_t>((n + 1) * (n + 1)));
  const float tile = std::max(sheenScale, 1e-3f);
  for (int r = 0; r <= n; ++r)
    for (int c = 0; c <= n; ++c) {
      const float x = center.x + (static_cast<float>(c) / static_cast<float>(n) - 0.5f) * size.x;
      const float z = center.y + (static_cast<float>(r) / static_cast<float>(n) - 0.5f) * size.y;
      const float d = DepthAt(origin.x + x, origin.z + z);
      depth[static_cast<std::size_t>(r * (n + 1) + c)] = d;
      const float t = Clamp01(d / std::max(depthRange, 1e-3f));
      const float edge = Clamp01(d / std::max(shoreFade, 1e-3f));
      Color col{
          Lerp(shallowColor.r, deepColor.r, t) * lift, Lerp(shallowColor.g, deepColor.g, t) * lift,
          Lerp(shallowColor.b, deepColor.b, t) * lift, Lerp(shallowColor.a, deepColor.a, t) * edge};
      Vertex v;
      v.position = {x, 0, z};
      v.normal = {0, 1, 0};
      v.uv = {(origin.x + x) / tile, (origin.z + z) / tile};
      v.color = Bytes(col);
      surface_->vertices.push_back(v);
    }
  for (int r = 0; r < n; ++r)
    for (int c = 0; c < n; ++c) {
      const auto i0 = static_cast<std::uint32_t>(r * (n + 1) + c);
      const std::uint32_t i1 = i0 + 1, i2 = i0 + static_cast<std::uint32_t>(n + 1), i3 = i2 + 1;
      // A cell with dry ground at all four corners is left out.
      if (std::max({depth[i0], depth[i1], depth[i2], depth[i3]}) <= 0) continue;
      surface_->indices.insert(surface_->indices.end(), {i0, i2, i1, i1, i2, i3});
    }
  surface_->RecalculateBounds();
  if (renderer_) renderer_->SetMesh(surface_);
  built_ = true;
}

void Water::Update() {
  if (!built_) Build();
  if (!renderer_) return;
  // The ripples drift with the wind.
  const float t = Time::time();
  const float tile = std::max(sheenScale, 1e-3f);
  renderer_->offset = {std::fmod(t * sheenVelocity.x / tile, 1.0f),
                       std::fmod(t * sheenVelocity.y / tile, 1.0f)};
}

}  // namespace engine
