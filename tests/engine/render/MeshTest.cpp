#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "support/Harness.h"

namespace {

using engine::Mesh;
using engine::MeshKind;
using engine::Vec3;

TEST(MeshTest, ShapesHaveTheirSizesAndFaceOutwards) {
  struct Case {
    MeshKind kind;
    Vec3 size;
    bool closed;  // every face points away from the centre
  };
  const Case cases[] = {
      {MeshKind::Cube, {1, 1, 1}, true},     {MeshKind::Sphere, {1, 1, 1}, true},
      {MeshKind::Cylinder, {1, 2, 1}, true}, {MeshKind::Capsule, {1, 2, 1}, true},
      {MeshKind::Cone, {1, 1, 1}, true},     {MeshKind::Plane, {10, 0, 10}, false},
      {MeshKind::Quad, {1, 1, 0}, false},
  };
  for (const Case& c : cases)
    for (bool coarse : {false, true}) {
      const std::shared_ptr<Mesh> mesh = Mesh::Primitive(c.kind, coarse);
      ASSERT_TRUE(mesh) << engine::MeshKindName(c.kind);
      const std::string name =
          std::string(engine::MeshKindName(c.kind)) + (coarse ? " (coarse)" : "");
      for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(mesh->bounds().extents[a] * 2, c.size[a], 1e-4f) << name << " axis " << a;
        EXPECT_NEAR(mesh->bounds().center[a], 0, 1e-4f) << name;
      }
      ASSERT_EQ(mesh->indices.size() % 3, 0u);
      for (std::size_t i = 0; i < mesh->indices.size(); i += 3) {
        const Vec3 p0 = mesh->vertices[mesh->indices[i]].position;
        const Vec3 p1 = mesh->vertices[mesh->indices[i + 1]].position;
        const Vec3 p2 = mesh->vertices[mesh->indices[i + 2]].position;
        const Vec3 face = glm::cross(p1 - p0, p2 - p0);
        if (glm::length(face) < 1e-9f) continue;  // the sphere's poles
        const Vec3 outward =
            c.closed ? (p0 + p1 + p2) / 3.0f : mesh->vertices[mesh->indices[i]].normal;
        ASSERT_GT(glm::dot(face, outward), 0) << name << " triangle " << i / 3 << " faces inwards";
      }
    }
  EXPECT_EQ(Mesh::Primitive(MeshKind::Terrain), nullptr);
}

TEST(MeshTest, KindNamesReadBack) {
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
      g->transform().SetPosition({10, -2, 30});
      auto* r = g->AddComponent<engine::MeshRenderer>();
      r->mesh = MeshKind::Terrain;
      auto* t = g->AddComponent<engine::Terrain>();
      t->size = {40, 20};
      t->resolution = 16;
      t->heightAmplitude = 5;
      t->noiseScale = 10;
      setUp(*t);
    });
    return *harness_.Object("Ground").GetComponent<engine::Terrain>();
  }
  support::Harness harness_;
};

TEST_F(TerrainTest, HeightAtFollowsTheDrawnSurface) {
  engine::Terrain& t = Make([](engine::Terrain&) {});
  Mesh* mesh = t.GetComponent<engine::MeshRenderer>()->sharedMesh();
  ASSERT_NE(mesh, nullptr);
  ASSERT_FALSE(mesh->parts.empty());
  float lo = 1e9f, hi = -1e9f;
  for (const engine::Vertex& v : mesh->vertices) {
    const Vec3 w = v.position + Vec3{10, -2, 30};
    EXPECT_NEAR(t.HeightAt(w.x, w.z), w.y, 1e-3f);
    lo = std::min(lo, v.position.y);
    hi = std::max(hi, v.position.y);
  }
  EXPECT_GE(lo, -1e-3f);
  EXPECT_LE(hi, 5 + 1e-3f);
  EXPECT_GT(hi - lo, 1.0f) << "the ground should roll";
  // Between vertices the height lies on the triangle: the midpoint of an edge is the mean.
  const engine::Vertex& a = mesh->vertices[mesh->indices[30]];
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
  EXPECT_EQ(t.BuildMesh(), first) << "same values share one mesh";
  t.seed = 2;
  const auto second = t.BuildMesh();
  EXPECT_NE(second->vertices[40].position.y, first->vertices[40].position.y);
  // Low ground takes the first band's colour, high ground the last one's.
  const engine::Vertex* low = &second->vertices[0];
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
  rock->transform().SetPosition({14, 50, 27});
  rock->AddComponent<engine::SnapToTerrain>()->offset = 0.5f;
  harness_.Step();
  EXPECT_NEAR(rock->transform().position().y, t.HeightAt(14, 27) + 0.5f, 1e-4f);
}

}  // namespace
