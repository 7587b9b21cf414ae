#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"

namespace engine {

// Axis-aligned box, in whatever space its owner says.
struct Bounds {
  Vec3 center{0, 0, 0};
  Vec3 extents{0, 0, 0};  // half sizes
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
};

// One vertex as the GPU reads it: 36 bytes.
struct Vertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  glm::u8vec4 color{255, 255, 255, 255};
};

// The built-in shapes. Every one is centred on its object's origin:
//   cube      1 x 1 x 1
//   sphere    diameter 1
//   cylinder  diameter 1, height 2 along Y
//   capsule   diameter 1, height 2 along Y (hemispheres included)
//   cone      base diameter 1 at y = -0.5, tip at y = +0.5
//   plane     10 x 10 in XZ, facing up
//   quad      1 x 1 in XY, facing -Z (towards a camera that looks along +Z at it)
// A terrain is made by the Terrain component from its own fields.
enum class MeshKind { Cube, Sphere, Cylinder, Capsule, Cone, Plane, Quad, Terrain, Custom };
const char* MeshKindName(MeshKind kind);
// Parses a kind's name as scene files write it ("capsule"); false when unknown.
bool ParseMeshKind(std::string_view name, MeshKind& out);

// Triangle geometry. Front faces wind clockwise seen from outside (our axes are left-handed),
// so cross(b - a, c - a) points out of the surface. Uploaded to the GPU once by the renderer;
// the GPU copy goes when the mesh does.
class Mesh {
 public:
  Mesh() = default;
  Mesh(const Mesh&) = delete;
  Mesh& operator=(const Mesh&) = delete;
  ~Mesh();

  // How finely a built-in shape is cut: Coarse for things a few dozen pixels across, Far for
  // specks of a few pixels (distant grass and trees), where facets cannot show.
  enum class Detail { Full, Coarse, Far };
  // The shared instance of a built-in shape (not Terrain or Custom, which give nullptr).
  // `coarse`: the same shape with fewer facets, for things far away.
  static std::shared_ptr<Mesh> Primitive(MeshKind kind, bool coarse = false);
  static std::shared_ptr<Mesh> Primitive(MeshKind kind, Detail detail);

  std::string name;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  // Pieces of a big mesh (the chunks of a terrain), each culled on its own. Empty: one piece.
  // A piece may also come in coarser levels of detail over the same vertices: each level has
  // its own triangles and the largest distance (in mesh units) between its surface and the
  // full one, so that the renderer can take the coarsest level whose error stays under a pixel.
  // Every level keeps the piece's full outline, so pieces at different levels meet without
  // cracks.
  struct Level {
    std::uint32_t firstIndex = 0, indexCount = 0;
    float error = 0;
  };
  struct Part {
    std::uint32_t firstIndex = 0, indexCount = 0;  // the full detail
    Bounds bounds;
    std::vector<Level> coarser;  // coarser and coarser; empty: full detail only
  };
  std::vector<Part> parts;

  const Bounds& bounds() const { return bounds_; }
  // Recomputes the bounds from the vertices; call after changing them.
  void RecalculateBounds();
  // Smooth normals from the triangles (area weighted).
  void RecalculateNormals();
  std::size_t triangleCount() const { return indices.size() / 3; }

  // GPU side, managed by the renderer. `version` tells it when to upload again.
  struct Gpu {
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::uint32_t uploaded = 0;
    std::uint32_t context = 0;  // the device the handles belong to
    bool solid = false;         // every vertex fully opaque
  };
  mutable Gpu gpu;
  std::uint32_t version = 1;
  // Unique for the life of the process (an address may be reused by a later mesh).
  const std::uint64_t serial = NextSerial();
  static std::uint64_t NextSerial();

 private:
  Bounds bounds_;
};

// Builders for the shapes above; exposed for tests and for composing custom meshes.
namespace meshes {
std::shared_ptr<Mesh> Cube();
// Tessellation is modest: a scene holds hundreds of these and software drivers shade every
// vertex on the CPU.
// Segment counts are multiples of 4 and ring counts even, so that the shapes reach their full
// width on X and Z.
std::shared_ptr<Mesh> Sphere(int segments = 12, int rings = 8);
std::shared_ptr<Mesh> Cylinder(int segments = 12);
std::shared_ptr<Mesh> Capsule(int segments = 12, int rings = 4);
std::shared_ptr<Mesh> Cone(int segments = 12);
std::shared_ptr<Mesh> Plane(int cells = 10);
std::shared_ptr<Mesh> Quad();
}  // namespace meshes

// GL objects whose owners went away (a terrain, a texture no one holds); the device that made
// them frees them at its next frame. Handles of a device that is gone are dropped: they died
// with its context. `context` numbers a device for its life.
struct GpuGarbage {
  static void Buffers(std::uint32_t context, unsigned vao, unsigned vbo, unsigned ibo);
  static void Texture(std::uint32_t context, unsigned handle);
  struct Pile {
    std::vector<unsigned> arrays, buffers, textures;
  };
  // Takes what has piled up for `context`, and forgets everything of other contexts.
  static Pile Take(std::uint32_t context);
};

}  // namespace engine
