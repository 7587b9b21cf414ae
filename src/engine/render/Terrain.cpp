#include "render/Terrain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>

#include "core/FieldTraits.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "render/MeshRenderer.h"
#include "render/RenderList.h"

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

// Inlined here: the noise is the whole cost of building a terrain.
inline float Mixf(float a, float b, float t) {
  return a + (b - a) * t;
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
  return 1.41f * Mixf(Mixf(n00, n10, u), Mixf(n01, n11, u), v);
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

float Terrain::CentreHeight() const {
  return flatRadius > 0 ? (Fractal(0, 0, octaves, seed) * 0.5f + 0.5f) * heightAmplitude : 0;
}

float Terrain::RawHeight(float x, float z) const {
  return RawHeight(x, z, CentreHeight());
}

float Terrain::RawHeight(float x, float z, float centre) const {
  const float scale = std::max(noiseScale, 1e-3f);
  float h = (Fractal(x / scale, z / scale, octaves, seed) * 0.5f + 0.5f) * heightAmplitude;
  if (flatRadius > 0) {
    const float d = std::sqrt(x * x + z * z) / flatRadius;
    const float ramp = d >= 1.5f ? 1.f : d <= 1.f ? 0.f : (d - 1.f) / 0.5f;
    // A quarter of the roll stays inside: a clearing, not a table top.
    const float keep = 0.25f + 0.75f * ramp * ramp * (3 - 2 * ramp);
    h = Mixf(centre, h, keep);
  }
  for (const Vec4& b : basins) h -= b.w * BasinWeight(b, x, z);
  return h;
}

namespace {

// Cells per side of a chunk, about: small enough that chunks far from the camera can be drawn
// coarser than near ones, big enough that the ground stays a few dozen draws.
constexpr int kChunkCells = 24;

// The sample columns (or rows) of a chunk [lo, hi] at a level of `step` cells: every step-th
// grid line, and the chunk's last one.
std::vector<int> Lines(int lo, int hi, int step) {
  std::vector<int> out;
  for (int c = lo; c < hi; c += step) out.push_back(c);
  out.push_back(hi);
  return out;
}

// Adds the triangles of one chunk at one level to `indices`. Cells of the level's grid are split
// along their (c + 1, r) - (c, r + 1) diagonal, as the full grid's are; a cell on the chunk's
// edge keeps every vertex of the full grid along that edge (a fan from its inner corner), so a
// chunk meets its neighbours without cracks whatever their level.
template <class Index>
void ChunkTriangles(int c0, int c1, int r0, int r1, int step, const std::vector<Vertex>& verts,
                    const Index& index, std::vector<std::uint32_t>& indices) {
  const std::vector<int> cols = Lines(c0, c1, step), rows = Lines(r0, r1, step);
  // Clockwise seen from above, as every front face: (x, z) -> (x, z + 1) -> (x + 1, z).
  auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vec3 pa = verts[a].position, pb = verts[b].position, pc = verts[c].position;
    const float cross = (pb.x - pa.x) * (pc.z - pa.z) - (pb.z - pa.z) * (pc.x - pa.x);
    if (cross == 0) return;
    if (cross > 0) std::swap(b, c);
    indices.insert(indices.end(), {a, b, c});
  };
  for (std::size_t j = 0; j + 1 < rows.size(); ++j)
    for (std::size_t i = 0; i + 1 < cols.size(); ++i) {
      const int ca = cols[i], cb = cols[i + 1], ra = rows[j], rb = rows[j + 1];
      const bool fineLeft = step > 1 && ca == c0, fineRight = step > 1 && cb == c1;
      const bool fineBottom = step > 1 && ra == r0, fineTop = step > 1 && rb == r1;
      if (!fineLeft && !fineRight && !fineBottom && !fineTop) {
        const std::uint32_t i0 = index(ca, ra), i1 = index(cb, ra), i2 = index(ca, rb),
                            i3 = index(cb, rb);
        tri(i0, i2, i1);
        tri(i1, i2, i3);
        continue;
      }
      // The cell's outline counter-clockwise from its bottom left corner, with every grid
      // vertex along its fine edges, then a fan from the corner that touches no fine edge.
      std::vector<std::pair<int, int>> ring;
      auto edge = [&](int fc, int fr, int tc, int tr, bool fine) {
        const int n = fine ? std::max(std::abs(tc - fc), std::abs(tr - fr)) : 1;
        for (int k = 0; k < n; ++k)
          ring.push_back({fc + (tc - fc) * k / n, fr + (tr - fr) * k / n});
      };
      edge(ca, ra, cb, ra, fineBottom);
      edge(cb, ra, cb, rb, fineRight);
      edge(cb, rb, ca, rb, fineTop);
      edge(ca, rb, ca, ra, fineLeft);
      const std::pair<int, int> apex = !fineTop && !fineRight     ? std::pair{cb, rb}
                                       : !fineTop && !fineLeft    ? std::pair{ca, rb}
                                       : !fineBottom && !fineLeft ? std::pair{ca, ra}
                                                                  : std::pair{cb, ra};
      const auto at =
          static_cast<std::size_t>(std::find(ring.begin(), ring.end(), apex) - ring.begin());
      const std::uint32_t a = index(apex.first, apex.second);
      for (std::size_t k = 1; k + 1 < ring.size(); ++k) {
        const auto& p = ring[(at + k) % ring.size()];
        const auto& q = ring[(at + k + 1) % ring.size()];
        tri(a, index(p.first, p.second), index(q.first, q.second));
      }
    }
}

// The largest height difference between the full grid and a level's cells (split like the
// full cells) over a chunk.
template <class Height>
float LevelError(int c0, int c1, int r0, int r1, int step, const Height& height) {
  const std::vector<int> cols = Lines(c0, c1, step), rows = Lines(r0, r1, step);
  float worst = 0;
  for (std::size_t j = 0; j + 1 < rows.size(); ++j)
    for (std::size_t i = 0; i + 1 < cols.size(); ++i) {
      const int ca = cols[i], cb = cols[i + 1], ra = rows[j], rb = rows[j + 1];
      const float h00 = height(ca, ra), h10 = height(cb, ra), h01 = height(ca, rb),
                  h11 = height(cb, rb);
      for (int r = ra; r <= rb; ++r)
        for (int c = ca; c <= cb; ++c) {
          const float fx = static_cast<float>(c - ca) / static_cast<float>(cb - ca);
          const float fz = static_cast<float>(r - ra) / static_cast<float>(rb - ra);
          const float h = fx + fz <= 1 ? h00 + (h10 - h00) * fx + (h01 - h00) * fz
                                       : h11 + (h01 - h11) * (1 - fx) + (h10 - h11) * (1 - fz);
          worst = std::max(worst, std::abs(h - height(c, r)));
        }
    }
  return worst;
}

}  // namespace

float Terrain::BasinWeight(const Vec4& b, float x, float z) {
  const float dx = x - b.x, dz = z - b.y, rr = b.z * b.z, d2 = dx * dx + dz * dz;
  if (d2 >= rr || rr <= 0) return 0;
  const float t = 1 - std::sqrt(d2 / rr);
  return t * t * (3 - 2 * t);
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
  const float centre = CentreHeight();
  auto xAt = [&](int c) { return (static_cast<float>(c) / static_cast<float>(n) - 0.5f) * size.x; };
  auto zAt = [&](int r) { return (static_cast<float>(r) / static_cast<float>(n) - 0.5f) * size.y; };

  // Heights once per grid point, with a ring around for the normals at the edges.
  const int side = n + 3;
  std::vector<float> heights(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
  auto slot = [&](int c, int r) {
    return static_cast<std::size_t>(r + 1) * static_cast<std::size_t>(side) +
           static_cast<std::size_t>(c + 1);
  };
  for (int r = -1; r <= n + 1; ++r)
    for (int c = -1; c <= n + 1; ++c) heights[slot(c, r)] = RawHeight(xAt(c), zAt(r), centre);
  auto height = [&](int c, int r) { return heights[slot(c, r)]; };
  // Normals from the height field itself, so chunk edges shade alike on both sides. On a
  // square grid the neighbouring samples are the grid's own.
  const float e = std::min(size.x, size.y) / static_cast<float>(n);
  const bool square = size.x == size.y;
  auto vertexAt = [&](int c, int r) {
    const float x = xAt(c), z = zAt(r);
    const float h = height(c, r);
    float t = heightAmplitude > 0 ? h / heightAmplitude : 0;
    t += colorNoise * Fractal(x / 9.0f, z / 9.0f, 2, seed + 7777) * 0.5f;
    t = Clamp01(t) * static_cast<float>(bands.size() - 1);
    const auto i =
        static_cast<std::size_t>(std::min(std::floor(t), static_cast<float>(bands.size() - 1)));
    Color col =
        i + 1 < bands.size() ? Mix(bands[i], bands[i + 1], t - static_cast<float>(i)) : bands[i];
    // A hollow is lined with the lowest band (the mud of a lake's banks), a little beyond the
    // water's edge.
    float lining = 0;
    for (const Vec4& b : basins) lining = std::max(lining, BasinWeight(b, x, z));
    if (lining > 0) col = Mix(col, bands.front(), Clamp01(lining * 5.0f));
    Vertex v;
    v.position = {x, h, z};
    v.uv = {x / tile, z / tile};
    v.color = glm::u8vec4(static_cast<std::uint8_t>(Clamp01(col.r) * 255 + 0.5f),
                          static_cast<std::uint8_t>(Clamp01(col.g) * 255 + 0.5f),
                          static_cast<std::uint8_t>(Clamp01(col.b) * 255 + 0.5f),
                          static_cast<std::uint8_t>(Clamp01(col.a) * 255 + 0.5f));
    const float hx = square ? height(c + 1, r) - height(c - 1, r)
                            : RawHeight(x + e, z, centre) - RawHeight(x - e, z, centre);
    const float hz = square ? height(c, r + 1) - height(c, r - 1)
                            : RawHeight(x, z + e, centre) - RawHeight(x, z - e, centre);
    v.normal = glm::normalize(Vec3{-hx, 2 * e, -hz});
    return v;
  };
  std::vector<Vertex> grid;
  grid.reserve(static_cast<std::size_t>(n + 1) * static_cast<std::size_t>(n + 1));
  for (int r = 0; r <= n; ++r)
    for (int c = 0; c <= n; ++c) grid.push_back(vertexAt(c, r));

  // Square chunks of cells, each with vertices of its own (edges repeated), so that the
  // renderer can leave out the ones behind the camera and draw far ones coarser.
  const int chunks = std::clamp((n + kChunkCells / 2) / kChunkCells, 1, 16);
  mesh->vertices.reserve(static_cast<std::size_t>(n + chunks) *
                         static_cast<std::size_t>(n + chunks));
  mesh->indices.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(n) * 8);
  for (int cz = 0; cz < chunks; ++cz)
    for (int cx = 0; cx < chunks; ++cx) {
      const int c0 = n * cx / chunks, c1 = n * (cx + 1) / chunks;
      const int r0 = n * cz / chunks, r1 = n * (cz + 1) / chunks;
      const auto base = static_cast<std::uint32_t>(mesh->vertices.size());
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
          mesh->vertices.push_back(
              grid[static_cast<std::size_t>(r) * static_cast<std::size_t>(n + 1) +
                   static_cast<std::size_t>(c)]);
      const auto stride = static_cast<std::uint32_t>(c1 - c0 + 1);
      const auto index = [&](int c, int r) {
        return base + static_cast<std::uint32_t>(r - r0) * stride +
               static_cast<std::uint32_t>(c - c0);
      };
      Mesh::Part part;
      part.firstIndex = static_cast<std::uint32_t>(mesh->indices.size());
      ChunkTriangles(c0, c1, r0, r1, 1, mesh->vertices, index, mesh->indices);
      part.indexCount = static_cast<std::uint32_t>(mesh->indices.size()) - part.firstIndex;
      // Coarser levels while the chunk keeps at least two of their cells a side.
      for (int step = 2; step * 2 <= std::min(c1 - c0, r1 - r0); step *= 2) {
        Mesh::Level level;
        level.firstIndex = static_cast<std::uint32_t>(mesh->indices.size());
        ChunkTriangles(c0, c1, r0, r1, step, mesh->vertices, index, mesh->indices);
        level.indexCount = static_cast<std::uint32_t>(mesh->indices.size()) - level.firstIndex;
        level.error = LevelError(c0, c1, r0, r1, step, height);
        part.coarser.push_back(level);
      }
      Vec3 lo(1e30f), hi(-1e30f);
      for (std::size_t v = base; v < mesh->vertices.size(); ++v) {
        lo = glm::min(lo, mesh->vertices[v].position);
        hi = glm::max(hi, mesh->vertices[v].position);
      }
      part.bounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
      mesh->parts.push_back(part);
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
  const float centre = CentreHeight();
  auto at = [&](int cc, int rr) {
    return RawHeight((static_cast<float>(cc) / static_cast<float>(n) - 0.5f) * size.x,
                     (static_cast<float>(rr) / static_cast<float>(n) - 0.5f) * size.y, centre);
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
