/*
 * Checks the geometry the renderer draws: the built-in shapes, the generated terrain and the
 * coarser versions of its chunks. The shape tests work on meshes alone, while the terrain tests
 * share a fixture that builds a scene with one ground object and lets each test adjust it before
 * use. Terrain vertices are local to that object, so tests add its position before comparing them
 * with world heights. The last test renders frames with draw lists switched on and judges the
 * choice of detail by the number of triangles counted.
 */
#include <gtest/gtest.h>

#include <map>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Terrain.h"
#include "support/Harness.h"

namespace {

using engine::Mesh;
using engine::MeshKind;
using engine::Vec3;

// Runs every shape at all three levels of detail, since a coarser mesh must keep the same size and
// winding as the full one.
TEST(MeshTest, ShapesHaveTheirSizesAndFaceOutwards) {
  struct Case {
    MeshKind kind;
    Vec3 size;
    bool closed;  // every face points away from the centre
  };
  // Cylinder and capsule are two units tall. Plane and quad are flat and so have a zero extent
  // along one axis.
  const Case cases[] = {
      {MeshKind::Cube, {1, 1, 1}, true},     {MeshKind::Sphere, {1, 1, 1}, true},
      {MeshKind::Cylinder, {1, 2, 1}, true}, {MeshKind::Capsule, {1, 2, 1}, true},
      {MeshKind::Cone, {1, 1, 1}, true},     {MeshKind::Plane, {10, 0, 10}, false},
      {MeshKind::Quad, {1, 1, 0}, false},
  };
  for (const Case& c : cases)
    for (Mesh::Detail detail : {Mesh::Detail::Full, Mesh::Detail::Coarse, Mesh::Detail::Far}) {
      const std::shared_ptr<Mesh> mesh = Mesh::Primitive(c.kind, detail);
      ASSERT_TRUE(mesh) << engine::MeshKindName(c.kind);
      const std::string name =
          std::string(engine::MeshKindName(c.kind)) + (detail == Mesh::Detail::Coarse ? " (coarse)"
                                                       : detail == Mesh::Detail::Far  ? " (far)"
                                                                                      : "");
      for (int a = 0; a < 3; ++a) {
        // Extents are half sizes, measured from the centre, hence the doubling.
        EXPECT_NEAR(mesh->bounds().extents[a] * 2, c.size[a], 1e-4f) << name << " axis " << a;
        EXPECT_NEAR(mesh->bounds().center[a], 0, 1e-4f) << name;
      }
      ASSERT_EQ(mesh->indices.size() % 3, 0u);
      for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
        const Vec3 p0 = mesh->vertices[mesh->indices[i]].position;
        const Vec3 p1 = mesh->vertices[mesh->indices[i + 1]].position;
        const Vec3 p2 = mesh->vertices[mesh->indices[i + 2]].position;
        // The cross product of two edges points to the side the winding faces, and its length is
        // twice the triangle's area.
        const Vec3 face = glm::cross(p1 - p0, p2 - p0);
        // Triangles collapsed to a line have no direction, and their zero product would fail the
        // strict check below.
        if (glm::length(face) < 1e-9f) continue;  // the sphere's poles
        // Shapes are centred on the origin, so for a closed one the triangle's middle, taken as a
        // vector, points outwards. For a flat one that vector lies in the surface and gives a
        // product of zero, so the stored normal is used instead.
        const Vec3 outward =
            c.closed ? (p0 + p1 + p2) / 3.0f : mesh->vertices[mesh->indices[i]].normal;
        ASSERT_GT(glm::dot(face, outward), 0) << name << " triangle " << i / 3 << " faces inwards";
      }
    }
  // Terrain has no fixed shape; its mesh comes from the component's own values.
  EXPECT_EQ(Mesh::Primitive(MeshKind::Terrain), nullptr);
}

TEST(MeshTest, KindNamesReadBack) {
  // Starts as a kind other than the one parsed, so the check shows that the value was really
  // written.
  MeshKind k = MeshKind::Cube;
  EXPECT_TRUE(engine::ParseMeshKind("Capsule", k));
  EXPECT_EQ(k, MeshKind::Capsule);
  EXPECT_FALSE(engine::ParseMeshKind("donut", k));
}

class TerrainTest : public ::testing::Test {
 protected:
  engine::Terrain& Make(const std::function<void(engine::Terrain&)>& setUp) {
    harness_.BuildScene("TerrainTest", [&](engine::Scene& s) {
      engine::GameObject* g = s.CreateObject("Ground");
      // The ground stands away from the origin, so mixing up local and world coordinates gives
      // wrong heights in the tests below.
      g->transform().SetPosition({10, -2, 30});
      auto* r = g->AddComponent<engine::MeshRenderer>();
      r->mesh = MeshKind::Terrain;
      auto* t = g->AddComponent<engine::Terrain>();
      t->size = {40, 20};
      t->resolution = 16;
      t->heightAmplitude = 5;
      t->noiseScale = 10;
      // Comes after the defaults above, so a test states just the values it wants to differ.
      setUp(*t);
    });
    // The reference belongs to the harness's scene and is good for as long as that scene is.
    return *harness_.Object("Ground").GetComponent<engine::Terrain>();
  }
  support::Harness harness_;
};

TEST_F(TerrainTest, HeightAtFollowsTheDrawnSurface) {
  engine::Terrain& t = Make([](engine::Terrain&) {});
  Mesh* mesh = t.GetComponent<engine::MeshRenderer>()->sharedMesh();
  ASSERT_NE(mesh, nullptr);
  ASSERT_FALSE(mesh->parts.empty());
  // Start beyond any real height, so the first vertex replaces both.
  float lo = 1e9f, hi = -1e9f;
  for (const engine::Vertex& v : mesh->vertices) {
    // Adding the position is enough to reach world space because the object is neither turned nor
    // scaled.
    const Vec3 w = v.position + Vec3{10, -2, 30};
    EXPECT_NEAR(t.HeightAt(w.x, w.z), w.y, 1e-3f);
    lo = std::min(lo, v.position.y);
    hi = std::max(hi, v.position.y);
  }
  // Local heights lie between 0 and the amplitude of 5; the object's own -2 is not part of them.
  EXPECT_GE(lo, -1e-3f);
  EXPECT_LE(hi, 5 + 1e-3f);
  EXPECT_GT(hi - lo, 1.0f) << "the ground should roll";
  // Between vertices the height lies on the triangle: the midpoint of an edge is the mean.
  const engine::Vertex& a = mesh->vertices[mesh->indices[30]];
  // Indices 30 and 31 are the first two corners of one triangle, as 30 is a multiple of 3, so the
  // two vertices do share an edge.
  const engine::Vertex& b = mesh->vertices[mesh->indices[31]];
  const Vec3 mid = (a.position + b.position) * 0.5f + Vec3{10, -2, 30};
  EXPECT_NEAR(t.HeightAt(mid.x, mid.z), mid.y, 1e-3f);
  // Outside the terrain: the object's own height, and no terrain found there.
  EXPECT_FLOAT_EQ(t.HeightAt(100, 100), -2);
  EXPECT_EQ(engine::Terrain::Under(100, 100), nullptr);
  EXPECT_EQ(engine::Terrain::Under(10, 30), &t);
}

TEST_F(TerrainTest, SeedAndBandsShapeTheGround) {
  engine::Terrain& t = Make([](engine::Terrain& k) {
    k.colors = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    k.colorNoise = 0;
  });
  const auto first = t.BuildMesh();
  // Compares the pointers, not the contents: a second build with unchanged values must hand back
  // the very same mesh.
  EXPECT_EQ(t.BuildMesh(), first) << "same values share one mesh";
  t.seed = 2;
  const auto second = t.BuildMesh();
  // The first mesh is still held here, so its vertices can be compared after the seed has changed.
  EXPECT_NE(second->vertices[40].position.y, first->vertices[40].position.y);
  // Low ground takes the first band's colour, high ground the last one's.
  const engine::Vertex* low = &second->vertices[0];
  // Both start at vertex 0, which keeps the pointers valid whatever the heights are. They point
  // into the second mesh, which stays alive to the end of the test.
  const engine::Vertex* high = low;
  for (const engine::Vertex& v : second->vertices) {
    if (v.position.y < low->position.y) low = &v;
    if (v.position.y > high->position.y) high = &v;
  }
  EXPECT_GT(low->color.x, low->color.z);  // red over blue
  EXPECT_GT(high->color.z, high->color.x);
}

TEST_F(TerrainTest, SnapPutsThingsOnTheGround) {
  engine::Terrain& t = Make([](engine::Terrain&) {});
  engine::GameObject* rock = harness_.scene().CreateObject("Rock");
  // Starts far above the ground, so the height checked after the step can come from the snap
  // alone.
  rock->transform().SetPosition({14, 50, 27});
  rock->AddComponent<engine::SnapToTerrain>()->offset = 0.5f;
  harness_.Step();
  EXPECT_NEAR(rock->transform().position().y, t.HeightAt(14, 27) + 0.5f, 1e-4f);
}

// Every coarser level of a chunk covers the chunk exactly, faces up, and keeps every vertex of
// the full grid along the chunk's outline, so neighbours at other levels meet without cracks.
TEST_F(TerrainTest, CoarserLevelsKeepTheOutlineAndFaceUp) {
  engine::Terrain& t = Make([](engine::Terrain& k) {
    k.size = {200, 200};
    k.resolution = 96;
    k.heightAmplitude = 8;
    k.noiseScale = 30;
  });
  const std::shared_ptr<Mesh> mesh = t.BuildMesh();
  // A single chunk would have no neighbours, and the outline would prove little.
  ASSERT_GT(mesh->parts.size(), 1u);
  using Edge = std::pair<std::uint32_t, std::uint32_t>;
  // Edges used by one triangle only, as undirected pairs, and the area seen from above.
  auto outline = [&](std::uint32_t first, std::uint32_t count, float& area) {
    std::map<Edge, int> uses;
    area = 0;
    for (std::uint32_t i = first; i < first + count; i += 3) {
      const std::uint32_t v[3] = {mesh->indices[i], mesh->indices[i + 1], mesh->indices[i + 2]};
      const Vec3 a = mesh->vertices[v[0]].position, b = mesh->vertices[v[1]].position,
                 c = mesh->vertices[v[2]].position;
      // Leaves height out, looking straight down on x and z. Corners (0,0), (0,1), (1,0) give 0 *
      // 0 - 1 * 1 = -1: clockwise, with an area of 0.5.
      const float cross = (b.x - a.x) * (c.z - a.z) - (b.z - a.z) * (c.x - a.x);
      EXPECT_LT(cross, 0) << "clockwise from above, like every front face";
      area += -cross * 0.5f;
      // Puts the smaller index first, since neighbouring triangles run along their shared edge in
      // opposite directions.
      for (int k = 0; k < 3; ++k) ++uses[std::minmax(v[k], v[(k + 1) % 3])];
    }
    // Every value is 1, so comparing two of these maps compares just their sets of edges.
    std::map<Edge, int> once;
    for (const auto& [e, n] : uses)
      if (n == 1) once[e] = 1;
    return once;
  };
  std::size_t levels = 0;
  for (const Mesh::Part& part : mesh->parts) {
    float fullArea = 0;
    const auto full = outline(part.firstIndex, part.indexCount, fullArea);
    float previousError = 0;
    for (const Mesh::Level& level : part.coarser) {
      ++levels;
      float area = 0;
      EXPECT_EQ(outline(level.firstIndex, level.indexCount, area), full);
      // Seen from above, slopes do not count, so each level must cover the same area as the full
      // chunk. With all faces upwards and the same rim, a hole or an overlap would change the sum.
      EXPECT_NEAR(area, fullArea, fullArea * 1e-4f);
      EXPECT_LT(level.indexCount, part.indexCount);
      // Levels are listed from fine to coarse, so the error may not shrink along the way.
      EXPECT_GE(level.error, previousError);
      previousError = level.error;
    }
    // Also fails for a chunk without coarser levels, as the error then stays 0.
    EXPECT_GT(previousError, 0) << "rolling ground loses something when coarser";
  }
  EXPECT_GE(levels, mesh->parts.size() * 2);
}

// The chunk under the camera is drawn in full and far chunks coarser; what decides is how many
// pixels the ground covers, so a zoomed-in view of the same ground is drawn finer than the same
// view on a small viewport.
TEST_F(TerrainTest, FarChunksAreDrawnCoarserUnlessZoomedIn) {
  engine::Terrain& t = Make([](engine::Terrain& k) {
    k.size = {800, 800};
    k.resolution = 192;
    k.heightAmplitude = 20;
    k.noiseScale = 120;
  });
  engine::Renderer& renderer = *harness_.runtime().Get<engine::Renderer>();
  // The harness runs headless, where draw lists are not built unless asked for and the triangle
  // count would stay 0.
  renderer.SetBuildDrawLists(true);
  // Three units above the ground at that spot; HeightAt already gives a world height.
  const Vec3 at{40, t.HeightAt(40, 60) + 3, 60};
  engine::GameObject* g = harness_.scene().CreateObject("Main Camera");
  g->transform().SetPosition(at);
  g->transform().SetEulerAngles({5, 0, 0});
  auto* cam = g->AddComponent<engine::Camera>();
  // Farther than the ground's diagonal of about 1130, so no chunk is lost beyond the far plane.
  cam->farClipPlane = 2000;
  harness_.Step();
  const std::size_t wide = renderer.stats().triangles;
  const Mesh* mesh = t.GetComponent<engine::MeshRenderer>()->sharedMesh();
  std::size_t full = 0, nearChunk = 0;
  for (const Mesh::Part& p : mesh->parts) {
    full += p.indexCount / 3;
    const Vec3 c = p.bounds.center + Vec3{10, -2, 30};
    // Looks for the chunk whose bounds contain the camera in x and z, height left aside.
    if (std::abs(c.x - at.x) <= p.bounds.extents.x && std::abs(c.z - at.z) <= p.bounds.extents.z)
      nearChunk = p.indexCount / 3;
  }
  // Makes sure such a chunk was found; with 0 the comparison with it below would mean nothing.
  EXPECT_GT(nearChunk, 0u);
  EXPECT_LT(wide, full / 2) << "far ground is coarser";
  EXPECT_GT(wide, nearChunk) << "the ground near the camera is in full";
  // Through a scope, from outside the ground (so that no chunk is near).
  g->transform().SetPosition({10, 40, -500});
  g->transform().LookAt({10, 0, 30});
  cam->fieldOfView = 4;
  harness_.Step();
  const std::size_t zoomed = renderer.stats().triangles;
  // Both sides shrink to 0.05, so a 1280 by 720 screen leaves 64 by 36 pixels. Position, direction
  // and field of view stay the same, so the drop in triangles comes from the pixel size alone.
  cam->rect = {0, 0, 0.05f, 0.05f};  // the same view on a twentieth of the pixels
  harness_.Step();
  EXPECT_GT(zoomed, renderer.stats().triangles * 2);
}

}  // namespace
