/*
 * Builds the built-in shapes as vertex and index lists, hands out shared copies of them, and
 * passes GPU handles on for deletion when a mesh dies. A builder in `meshes` appends vertices with
 * Add, joins them with Grid, Disc or its own index list, and ends in Finish, which settles the
 * winding and the bounds. Mesh::Primitive calls the builders on demand and keeps the results in a
 * static cache. A dying mesh makes no GL call: its handles wait in the bin with their context
 * number until GpuGarbage::Take collects them for that context.
 */
#include "render/Mesh.h"

#include <array>
#include <atomic>
#include <cmath>
#include <utility>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

// One GL object waiting to be deleted. The context number has to travel with the handle, because
// the same handle value can name different objects in two contexts.
struct Garbage {
  std::uint32_t context;
  int kind;  // 0 array, 1 buffer, 2 texture
  unsigned handle;
};
std::vector<Garbage>& Bin() {
  static auto* bin = new std::vector<Garbage>();  // meshes in static caches die after statics
  return *bin;
}
// Vertex colour is opaque white, so a shape brings no tint of its own.
void Add(Mesh& m, const Vec3& p, const Vec3& n, const Vec2& uv) {
  m.vertices.push_back({p, n, uv, {255, 255, 255, 255}});
}

// Shapes are written with their vertex normals first; each triangle is then turned to wind
// clockwise seen from the side its normals point to. One rule for every shape keeps the
// winding honest without reasoning it out per loop.
void Finish(Mesh& m, const char* name) {
  // Writing the test as i + 2 < size avoids size() - 2, which would wrap round for an empty
  // unsigned size, and skips an incomplete triangle at the end.
  for (std::size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const Vertex& a = m.vertices[m.indices[i]];
    const Vertex& b = m.vertices[m.indices[i + 1]];
    const Vertex& c = m.vertices[m.indices[i + 2]];
    const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
    // A negative dot product means the face points against its normals, and swapping two corners
    // turns it round. With normals up, the corners (0,0,0), (1,0,0), (0,0,1) give a face of
    // (0,-1,0) and a dot of -3, so the last two are swapped and the face becomes (0,1,0).
    // Triangles without area, as at a sphere's pole, give about zero, and either order does for
    // them.
    if (glm::dot(face, a.normal + b.normal + c.normal) < 0)
      std::swap(m.indices[i + 1], m.indices[i + 2]);
  }
  m.name = name;
  m.RecalculateBounds();
}

// Adds two triangles per cell and no vertices; the caller must already have added the full block.
// Their winding may be wrong here, since Finish corrects it from the normals.
void Grid(Mesh& m, std::uint32_t base, int cols, int rows) {
  // (cols + 1) x (rows + 1) vertices laid out row by row from `base`.
  const auto stride = static_cast<std::uint32_t>(cols + 1);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const std::uint32_t i0 =
          base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(c);
      // With base 0 and 2 columns the stride is 3, so the first cell has corners 0, 1, 3, 4 and
      // gives the triangles 0 3 1 and 1 3 4.
      const std::uint32_t i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
      m.indices.insert(m.indices.end(), {i0, i2, i1, i1, i2, i3});
    }
}

// Appends a flat cap as a fan round a centre vertex. It has vertices of its own even where it
// meets a side wall, because the rim needs the cap's normal here and the wall's normal there.
void Disc(Mesh& m, float y, float radius, int segments, const Vec3& normal) {
  const auto centre = static_cast<std::uint32_t>(m.vertices.size());
  Add(m, {0, y, 0}, normal, {0.5f, 0.5f});
  // Runs to s == segments, so the first rim point is stored twice and the last triangle needs no
  // wrap-around: 12 segments give 1 + 13 vertices, and the last triangle uses centre + 12 and
  // centre + 13.
  for (int s = 0; s <= segments; ++s) {
    const float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    Add(m, {std::cos(t) * radius, y, std::sin(t) * radius}, normal,
        {0.5f + 0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t)});
  }
  for (int s = 0; s < segments; ++s)
    m.indices.insert(m.indices.end(), {centre, centre + 1 + static_cast<std::uint32_t>(s),
                                       centre + 2 + static_cast<std::uint32_t>(s)});
}
}  // namespace

const char* MeshKindName(MeshKind kind) {
  // The order must follow MeshKind, because the enum value is the index. A kind added to the enum
  // needs its name at the same place.
  static constexpr std::array<const char*, 9> names = {
      "cube", "sphere", "cylinder", "capsule", "cone", "plane", "quad", "terrain", "custom"};
  return names[static_cast<std::size_t>(kind)];
}

// Goes through the kinds up to Custom, so Custom has to stay the last one. `out` is left untouched
// when nothing matches.
bool ParseMeshKind(std::string_view name, MeshKind& out) {
  for (int i = 0; i <= static_cast<int>(MeshKind::Custom); ++i) {
    const std::string_view n = MeshKindName(static_cast<MeshKind>(i));
    // Comparing sizes first keeps name[k] in range. Only the input is lowered, so "Capsule"
    // matches "capsule", and the names in the table must stay lower case.
    bool same = n.size() == name.size();
    for (std::size_t k = 0; same && k < n.size(); ++k)
      same = n[k] == static_cast<char>(std::tolower(static_cast<unsigned char>(name[k])));
    if (same) {
      out = static_cast<MeshKind>(i);
      return true;
    }
  }
  return false;
}

// The atomic increment gives two threads different numbers. Counting starts at 1, which leaves 0
// free.
std::uint64_t Mesh::NextSerial() {
  static std::atomic<std::uint64_t> next{1};
  return next++;
}

Mesh::~Mesh() {
  // A mesh that was never uploaded has three zero handles and leaves nothing in the bin.
  if (gpu.vao || gpu.vbo || gpu.ibo) GpuGarbage::Buffers(gpu.context, gpu.vao, gpu.vbo, gpu.ibo);
}

std::shared_ptr<Mesh> Mesh::Primitive(MeshKind kind, bool coarse) {
  return Primitive(kind, coarse ? Detail::Coarse : Detail::Full);
}

std::shared_ptr<Mesh> Mesh::Primitive(MeshKind kind, Detail detail) {
  // Built on first use and kept for the process: every renderer of a kind shares one upload.
  static std::array<std::shared_ptr<Mesh>, 21> cache;
  // Kinds from 7 on, Terrain and Custom, have no fixed shape and would index past the cache.
  if (static_cast<int>(kind) >= 7) return nullptr;
  // Three neighbouring slots per kind, one for each Detail: a Capsule (3) at Far (2) is slot 3 * 3
  // + 2 = 11, and Quad at Far is the last, 20. A new built-in kind needs a larger array and a
  // higher limit above.
  auto& slot = cache[static_cast<std::size_t>(kind) * 3 + static_cast<std::size_t>(detail)];
  if (!slot) {
    // Segments for Full, Coarse and Far.
    auto pick = [detail](int full, int coarse, int far) {
      return detail == Detail::Full ? full : detail == Detail::Coarse ? coarse : far;
    };
    switch (kind) {
      case MeshKind::Cube:
        slot = meshes::Cube();
        break;
      case MeshKind::Sphere:
        slot = meshes::Sphere(pick(12, 8, 8), pick(8, 6, 4));
        break;
      case MeshKind::Cylinder:
        slot = meshes::Cylinder(pick(12, 8, 4));
        break;
      case MeshKind::Capsule:
        slot = meshes::Capsule(pick(12, 8, 4), pick(4, 2, 2));
        break;
      case MeshKind::Cone:
        slot = meshes::Cone(pick(12, 8, 4));
        break;
      case MeshKind::Plane:
        slot = meshes::Plane(pick(10, 1, 1));
        break;
      case MeshKind::Quad:
        slot = meshes::Quad();
        break;
      default:
        break;
    }
  }
  return slot;
}

// Takes the smallest and largest corner over the vertices, used by a triangle or not. A mesh
// without vertices gets a zero box at the origin. The cylinder runs from (-0.5,-1,-0.5) to
// (0.5,1,0.5), so its centre is 0 and its extents are (0.5,1,0.5).
void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  Vec3 lo = vertices[0].position, hi = lo;
  for (const Vertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  bounds_.center = (lo + hi) * 0.5f;
  bounds_.extents = (hi - lo) * 0.5f;
}

// Adds up the face normals at each vertex, then normalises. The direction comes from the winding,
// so indices must already be in their final order. Vertices that share a position but not an index
// are not merged, so an edge between them stays hard.
void Mesh::RecalculateNormals() {
  for (Vertex& v : vertices) v.normal = Vec3(0);
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vertex& a = vertices[indices[i]];
    Vertex& b = vertices[indices[i + 1]];
    Vertex& c = vertices[indices[i + 2]];
    // Left unnormalised on purpose: its length is twice the triangle's area, which is what gives
    // larger triangles more weight.
    const Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    a.normal += n;
    b.normal += n;
    c.normal += n;
  }
  for (Vertex& v : vertices) {
    const float len = glm::length(v.normal);
    // A vertex used by no triangle, or only by triangles without area, has no direction; it gets
    // kUp instead of a division by zero.
    v.normal = len > 1e-12f ? v.normal / len : kUp;
  }
}

namespace meshes {

// Each face has four vertices of its own, 24 in all, so that normals stay flat and the texture
// covers every face once.
std::shared_ptr<Mesh> Cube() {
  auto m = std::make_shared<Mesh>();
  const std::array<Vec3, 6> normals = {Vec3{1, 0, 0},  Vec3{-1, 0, 0}, Vec3{0, 1, 0},
                                       Vec3{0, -1, 0}, Vec3{0, 0, 1},  Vec3{0, 0, -1}};
  for (const Vec3& n : normals) {
    // u and v span the face. The cross product with kUp would be zero for the top and bottom, so
    // those take X for u; on the side faces v comes out as up, which keeps textures upright.
    const Vec3 u = std::abs(n.y) > 0.5f ? Vec3{1, 0, 0} : glm::cross(kUp, n);
    const Vec3 v = glm::cross(n, u);
    const auto base = static_cast<std::uint32_t>(m->vertices.size());
    for (int k = 0; k < 4; ++k) {
      const float su = (k == 1 || k == 3) ? 1.f : 0.f, sv = k >= 2 ? 1.f : 0.f;
      Add(*m, n * 0.5f + u * (su - 0.5f) + v * (sv - 0.5f), n, {su, sv});
    }
    m->indices.insert(m->indices.end(), {base, base + 2, base + 1, base + 1, base + 2, base + 3});
  }
  Finish(*m, "cube");
  return m;
}

// The first and last column lie at the same place but carry u = 0 and u = 1, so the texture does
// not run backwards across the seam. 12 segments and 8 rings make 13 x 9 = 117 vertices.
std::shared_ptr<Mesh> Sphere(int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      Add(*m, n * 0.5f, n,
          {static_cast<float>(s) / static_cast<float>(segments),
           1 - static_cast<float>(r) / static_cast<float>(rings)});
    }
  }
  Grid(*m, 0, segments, rings);
  Finish(*m, "sphere");
  return m;
}

std::shared_ptr<Mesh> Cylinder(int segments) {
  auto m = std::make_shared<Mesh>();
  for (int r = 0; r <= 1; ++r) {
    for (int s = 0; s <= segments; ++s) {
      const float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 n{std::cos(t), 0, std::sin(t)};
      Add(*m, {n.x * 0.5f, r ? -1.f : 1.f, n.z * 0.5f}, n,
          {static_cast<float>(s) / static_cast<float>(segments), r ? 0.f : 1.f});
    }
  }
  Grid(*m, 0, segments, 1);
  Disc(*m, 1, 0.5f, segments, kUp);
  Disc(*m, -1, 0.5f, segments, -kUp);
  Finish(*m, "cylinder");
  return m;
}

std::shared_ptr<Mesh> Capsule(int segments, int rings) {
  auto m = std::make_shared<Mesh>();
  // Two hemispheres of `rings` bands each, 1 apart; the band joining their equators is the
  // straight part.
  const int rows = 2 * rings + 1;
  for (int r = 0; r <= rows; ++r) {
    const bool top = r <= rings;
    // The equator is written twice, once for each hemisphere. With 4 rings, rows 4 and 5 both have
    // k = 4, at y = +0.5 and y = -0.5, and the last row, 9, has k = 8, the bottom pole.
    const int k = top ? r : r - 1;
    const float phi = kPi * 0.5f * static_cast<float>(k) / static_cast<float>(rings);
    const float yOffset = top ? 0.5f : -0.5f;
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      const Vec3 p = n * 0.5f + Vec3{0, yOffset, 0};
      Add(*m, p, n, {static_cast<float>(s) / static_cast<float>(segments), (p.y + 1) * 0.5f});
    }
  }
  Grid(*m, 0, segments, rows);
  Finish(*m, "capsule");
  return m;
}

std::shared_ptr<Mesh> Cone(int segments) {
  auto m = std::make_shared<Mesh>();
  for (int s = 0; s <= segments; ++s) {
    const float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
    const float tMid = 2 * kPi * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
    // The slant falls 1 while the radius grows 0.5, so a normal of (cos, 0.5, sin) is at right
    // angles to it.
    const Vec3 n = glm::normalize(Vec3{std::cos(t), 0.5f, std::sin(t)});
    const Vec3 nTip = glm::normalize(Vec3{std::cos(tMid), 0.5f, std::sin(tMid)});
    const float u = static_cast<float>(s) / static_cast<float>(segments);
    // The tip is stored once per segment, with the normal of the segment's middle, because one
    // shared tip normal could not suit all sides.
    Add(*m, {0, 0.5f, 0}, nTip, {u, 1});
    Add(*m, {std::cos(t) * 0.5f, -0.5f, std::sin(t) * 0.5f}, n, {u, 0});
  }
  for (int s = 0; s < segments; ++s) {
    const auto i = static_cast<std::uint32_t>(2 * s);
    // Vertices alternate tip, base, so i is this segment's tip, i + 1 its base point and i + 3 the
    // next base point.
    m->indices.insert(m->indices.end(), {i, i + 1, i + 3});
  }
  Disc(*m, -0.5f, 0.5f, segments, -kUp);
  Finish(*m, "cone");
  return m;
}

std::shared_ptr<Mesh> Plane(int cells) {
  auto m = std::make_shared<Mesh>();
  for (int r = 0; r <= cells; ++r)
    for (int c = 0; c <= cells; ++c) {
      const float u = static_cast<float>(c) / static_cast<float>(cells);
      const float v = static_cast<float>(r) / static_cast<float>(cells);
      Add(*m, {(u - 0.5f) * 10, 0, (v - 0.5f) * 10}, kUp, {u, v});
    }
  Grid(*m, 0, cells, cells);
  Finish(*m, "plane");
  return m;
}

std::shared_ptr<Mesh> Quad() {
  auto m = std::make_shared<Mesh>();
  const Vec3 n{0, 0, -1};
  Add(*m, {-0.5f, -0.5f, 0}, n, {0, 0});
  Add(*m, {0.5f, -0.5f, 0}, n, {1, 0});
  Add(*m, {-0.5f, 0.5f, 0}, n, {0, 1});
  Add(*m, {0.5f, 0.5f, 0}, n, {1, 1});
  m->indices = {0, 2, 1, 1, 2, 3};
  Finish(*m, "quad");
  return m;
}

}  // namespace meshes

// Vertex and index buffers share kind 1, as both are GL buffer objects. Zero stands for no object
// in GL and is skipped.
void GpuGarbage::Buffers(std::uint32_t context, unsigned vao, unsigned vbo, unsigned ibo) {
  if (vao) Bin().push_back({context, 0, vao});
  if (vbo) Bin().push_back({context, 1, vbo});
  if (ibo) Bin().push_back({context, 1, ibo});
}
void GpuGarbage::Texture(std::uint32_t context, unsigned handle) {
  if (handle) Bin().push_back({context, 2, handle});
}
GpuGarbage::Pile GpuGarbage::Take(std::uint32_t context) {
  Pile pile;
  for (const Garbage& g : Bin()) {
    if (g.context != context) continue;
    (g.kind == 0 ? pile.arrays : g.kind == 1 ? pile.buffers : pile.textures).push_back(g.handle);
  }
  // Empties the whole bin, so a second call straight after returns an empty pile.
  Bin().clear();
  return pile;
}

}  // namespace engine
