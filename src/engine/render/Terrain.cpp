#include "engine/render/Terrain.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderList.h"

namespace engine {
namespace {
const bool registered = Register<Terrain>("Terrain", [](TypeBuilder<Terrain>& t) {
  t.Field("size", &Terrain::size);
  t.Field("resolution", &Terrain::resolution, 1, 1024);
  t.Field("heightAmplitude", &Terrain::heightAmplitude);
  t.Field("noiseScale", &Terrain::noiseScale);
  t.Field("octaves", &Terrain::octaves, 1, 16);
  t.Field("seed", &Terrain::seed);
  t.Field("colors", &Terrain::colors);
  t.Field("colorNoise", &Terrain::colorNoise);
  t.Field("textureTileSize", &Terrain::textureTileSize);
  t.Field("flatRadius", &Terrain::flatRadius);
  t.Field("basins", &Terrain::basins);
});
const bool registeredSnap = Register<SnapToTerrain>(
    "SnapToTerrain",
    [](TypeBuilder<SnapToTerrain>& t) { t.Field("offset", &SnapToTerrain::offset); });

std::uint32_t Hash(int x, int y, int seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                    static_cast<std::uint32_t>(y) * 0xd8163841u ^
                    static_cast<std::uint32_t>(seed) * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

// Unit gradients at 256 angles, so the noise needs no trigonometry per sample.
const std::array<Vec2, 256>& Gradients() {
  static const std::array<Vec2, 256> table = [] {
    std::array<Vec2, 256> t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
      const float a = static_cast<float>(i) / 256.0f * 6.2831853f;
      t[i] = {std::cos(a), std::sin(a)};
    }
    return t;
  }();
  return table;
}

// Gradient noise in about -1..1.
float Noise(float x, float y, int seed) {
  // A cell index for any input: beyond the int range (or not finite) the noise is flat.
  auto cell = [](float v) {
    const float f = std::floor(v);
    return std::fabs(f) < 1e9f ? static_cast<int>(f) : 0;
  };
  const int xi = cell(x), yi = cell(y);
  const float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
  const auto& table = Gradients();
  auto grad = [&](int gx, int gy, float dx, float dy) {
    const Vec2 g = table[Hash(gx, gy, seed) & 0xffu];
    return g.x * dx + g.y * dy;
  };
  auto fade = [](float t) { return t * t * t * (t * (t * 6 - 15) + 10); };
  const float u = fade(fx), v = fade(fy);
  const float n00 = grad(xi, yi, fx, fy), n10 = grad(xi + 1, yi, fx - 1, fy);
  const float n01 = grad(xi, yi + 1, fx, fy - 1), n11 = grad(xi + 1, yi + 1, fx - 1, fy - 1);
  return 1.41f * Lerp(Lerp(n00, n10, u), Lerp(n01, n11, u), v);
}

float Fractal(float x, float y, int octaves, int seed) {
  float sum = 0, amp = 1, norm = 0;
  // Octaves as the loader bounds them, whoever set the field; seeds wrap, never overflow.
  const int n = std::clamp(octaves, 1, 16);
  for (int o = 0; o < n; ++o) {
    sum += amp * Noise(x, y, static_cast<int>(static_cast<std::uint32_t>(seed) + 101u * static_cast<std::uint32_t>(o)));
    norm += amp;
    amp *= 0.5f;
    x *= 2.03f;
    y *= 2.03f;
  }
  return sum / norm;
}

Color Mix(const Color& a, const Color& b, float t) {
  return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

const std::vector<Color>& DefaultColors() {
  static const std::vector<Color> c = {{0.30f, 0.42f, 0.16f, 1},
                                       {0.44f, 0.56f, 0.22f, 1},
                                       {0.60f, 0.62f, 0.32f, 1},
                                       {0.70f, 0.66f, 0.44f, 1}};
  return c;
}
}  // namespace

void Terrain::Awake() {
  if (auto* r = GetComponent<MeshRenderer>()) r->SetMesh(BuildMesh());
}
void Terrain::OnEnable() {
  RenderList<Terrain>::Add(this);
}
void Terrain::OnDisable() {
  RenderList<Terrain>::Remove(this);
}
Terrain::~Terrain() {
  RenderList<Terrain>::Remove(this);
}

float Terrain::RawHeight(float x, float z) const {
  const float scale = std::max(noiseScale, 1e-3f);
  float h = (Fractal(x / scale, z / scale, octaves, seed) * 0.5f + 0.5f) * heightAmplitude;
  if (flatRadius > 0) {
    const float centre = (Fractal(0, 0, octaves, seed) * 0.5f + 0.5f) * heightAmplitude;
    const float d = std::sqrt(x * x + z * z) / flatRadius;
    const float ramp = d >= 1.5f ? 1.f : d <= 1.f ? 0.f : (d - 1.f) / 0.5f;
    // A quarter of the roll stays inside: a clearing, not a table top.
    const float keep = 0.25f + 0.75f * ramp * ramp * (3 - 2 * ramp);
    h = Lerp(centre, h, keep);
  }
  for (const Vec4& b : basins) {
    const float dx = x - b.x, dz = z - b.y, rr = b.z * b.z, d2 = dx * dx + dz * dz;
    if (d2 >= rr || rr <= 0) continue;
    const float t = 1 - std::sqrt(d2 / rr);
    h -= b.w * t * t * (3 - 2 * t);
  }
  return h;
}

std::shared_ptr<Mesh> Terrain::BuildMesh() const {
  using Key = std::tuple<float, float, int, float, float, int, int, float, float, float,
                         std::vector<float>, std::vector<float>>;
  static std::map<Key, std::weak_ptr<Mesh>> cache;
  const int n = std::clamp(resolution, 1, 1024);
  std::vector<float> cols;
  for (const Color& c : colors) cols.insert(cols.end(), {c.r, c.g, c.b, c.a});
  std::vector<float> hollows;
  for (const Vec4& b : basins) hollows.insert(hollows.end(), {b.x, b.y, b.z, b.w});
  const Key key{size.x,          size.y,     n,    heightAmplitude,
                noiseScale,      octaves,    seed, colorNoise,
                textureTileSize, flatRadius, cols, hollows};
  if (auto it = cache.find(key); it != cache.end())
    if (auto m = it->second.lock()) return m;

  const std::vector<Color>& bands = colors.empty() ? DefaultColors() : colors;
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "terrain";
  const float tile = std::max(textureTileSize, 1e-3f);
  auto vertexAt = [&](int c, int r) {
    const float x = (static_cast<float>(c) / static_cast<float>(n) - 0.5f) * size.x;
    const float z = (static_cast<float>(r) / static_cast<float>(n) - 0.5f) * size.y;
    const float h = RawHeight(x, z);
    float t = heightAmplitude > 0 ? h / heightAmplitude : 0;
    t += colorNoise * Fractal(x / 9.0f, z / 9.0f, 2, seed + 7777) * 0.5f;
    t = Clamp01(t) * static_cast<float>(bands.size() - 1);
    const auto i =
        static_cast<std::size_t>(std::min(std::floor(t), static_cast<float>(bands.size() - 1)));
    const Color col =
        i + 1 < bands.size() ? Mix(bands[i], bands[i + 1], t - static_cast<float>(i)) : bands[i];
    Vertex v;
    v.position = {x, h, z};
    v.uv = {x / tile, z / tile};
    v.color = glm::u8vec4(static_cast<std::uint8_t>(Clamp01(col.r) * 255 + 0.5f),
                          static_cast<std::uint8_t>(Clamp01(col.g) * 255 + 0.5f),
                          static_cast<std::uint8_t>(Clamp01(col.b) * 255 + 0.5f),
                          static_cast<std::uint8_t>(Clamp01(col.a) * 255 + 0.5f));
    return v;
  };
  // Square chunks of cells, each with vertices of its own (edges repeated), so that the
  // renderer can leave out the ones behind the camera.
  const int chunks = std::clamp(n / 8, 1, 4);
  for (int cz = 0; cz < chunks; ++cz)
    for (int cx = 0; cx < chunks; ++cx) {
      const int c0 = n * cx / chunks, c1 = n * (cx + 1) / chunks;
      const int r0 = n * cz / chunks, r1 = n * (cz + 1) / chunks;
      const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
      Mesh::Part part;
      part.firstIndex = static_cast<std::uint32_t>(mesh->indices.size());
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) mesh->vertices.push_back(vertexAt(c, r));
      const auto stride = static_cast<std::uint32_t>(c1 - c0 + 1);
      for (int r = 0; r < r1 - r0; ++r)
        for (int c = 0; c < c1 - c0; ++c) {
          const std::uint32_t i0 =
              base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
          const std::uint32_t i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
          // Clockwise seen from above: (x, z) -> (x, z + 1) -> (x + 1, z).
          mesh->indices.insert(mesh->indices.end(), {i0, i2, i1, i1, i2, i3});
        }
      part.indexCount = static_cast<std::uint32_t>(mesh->indices.size()) - part.firstIndex;
      Vec3 lo(1e30f), hi(-1e30f);
      for (std::size_t v = base; v < mesh->vertices.size(); ++v) {
        lo = glm::min(lo, mesh->vertices[v].position);
        hi = glm::max(hi, mesh->vertices[v].position);
      }
      part.bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
      mesh->parts.push_back(part);
    }
  // Normals from the height field itself, so chunk edges shade alike on both sides.
  for (Vertex& v : mesh->vertices) {
    const float e = std::min(size.x, size.y) / static_cast<float>(n);
    const float hx =
        RawHeight(v.position.x + e, v.position.z) - RawHeight(v.position.x - e, v.position.z);
    const float hz =
        RawHeight(v.position.x, v.position.z + e) - RawHeight(v.position.x, v.position.z - e);
    v.normal = glm::normalize(Vec3{-hx, 2 * e, -hz});
  }
  mesh->RecalculateBounds();
  cache[key] = mesh;
  return mesh;
}

bool Terrain::Contains(float wx, float wz) const {
  const Vec3 local = transform().InverseTransformPoint({wx, transform().position().y, wz});
  return std::abs(local.x) <= size.x * 0.5f && std::abs(local.z) <= size.y * 0.5f;
}

float Terrain::HeightAt(float wx, float wz) const {
  const Transform& t = transform();
  const Vec3 local = t.InverseTransformPoint({wx, t.position().y, wz});
  const int n = std::clamp(resolution, 1, 1024);
  if (!Contains(wx, wz)) return t.position().y;
  // Same triangles as the mesh, so things stand on the drawn surface rather than on the noise.
  const float gx = (local.x / size.x + 0.5f) * static_cast<float>(n);
  const float gz = (local.z / size.y + 0.5f) * static_cast<float>(n);
  const int c = std::clamp(static_cast<int>(gx), 0, n - 1),
            r = std::clamp(static_cast<int>(gz), 0, n - 1);
  const float fx = gx - static_cast<float>(c), fz = gz - static_cast<float>(r);
  auto at = [&](int cc, int rr) {
    return RawHeight((static_cast<float>(cc) / static_cast<float>(n) - 0.5f) * size.x,
                     (static_cast<float>(rr) / static_cast<float>(n) - 0.5f) * size.y);
  };
  const float h00 = at(c, r), h10 = at(c + 1, r), h01 = at(c, r + 1), h11 = at(c + 1, r + 1);
  // The cell is split along its (c + 1, r) - (c, r + 1) diagonal.
  const float h = fx + fz <= 1 ? h00 + (h10 - h00) * fx + (h01 - h00) * fz
                               : h11 + (h01 - h11) * (1 - fx) + (h10 - h11) * (1 - fz);
  return t.TransformPoint({local.x, h, local.z}).y;
}

Terrain* Terrain::Under(float wx, float wz) {
  for (Terrain* t : RenderList<Terrain>::All())
    if (t->Contains(wx, wz)) return t;
  return nullptr;
}

void SnapToTerrain::Start() {
  const Vec3 p = transform().position();
  if (Terrain* t = Terrain::Under(p.x, p.z))
    transform().SetPosition({p.x, t->HeightAt(p.x, p.z) + offset, p.z});
}

}  // namespace engine
