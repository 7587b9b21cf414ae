// A lake: a basin pressed into the terrain and a water surface over it.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Terrain.h"
#include "engine/render/Texture.h"
#include "engine/render/Water.h"
#include "support/Harness.h"

namespace {

using engine::Vec3;

class WaterTest : public ::testing::Test {
 protected:
  // Flat ground at height 1 with a basin 3 deep and 10 wide (radius) at x 20, z 30; the water
  // half a metre below the ground, over a 30 x 30 square around the basin.
  void SetUp() override {
    h_.BuildScene("Lake", [](engine::Scene& s) {
      engine::GameObject* g = s.CreateObject("Ground");
      g->transform().SetPosition({0, 1, 0});
      g->AddComponent<engine::MeshRenderer>()->mesh = engine::MeshKind::Terrain;
      auto* t = g->AddComponent<engine::Terrain>();
      t->size = {100, 100};
      t->resolution = 50;
      t->heightAmplitude = 0;
      t->colors = {{0.4f, 0.3f, 0.2f, 1}, {0.2f, 0.6f, 0.2f, 1}};
      t->colorNoise = 0;
      t->basins = {{20, 30, 10, 3}};
      engine::GameObject* w = s.CreateObject("Lake");
      w->transform().SetPosition({20, 0.5f, 30});
      auto* water = w->AddComponent<engine::Water>();
      water->size = {30, 30};
      water->cells = 30;
      water->depthRange = 2;
    });
    h_.Step(1);
    terrain_ = h_.Object("Ground").GetComponent<engine::Terrain>();
    water_ = h_.Object("Lake").GetComponent<engine::Water>();
  }
  // The surface vertex nearest a world x, z.
  const engine::Vertex& SurfaceAt(float x, float z) const {
    const engine::Mesh& m = *water_->surfaceMesh();
    const engine::Vertex* best = &m.vertices.front();
    for (const engine::Vertex& v : m.vertices)
      if (glm::length(glm::vec2(v.position.x + 20 - x, v.position.z + 30 - z)) <
          glm::length(glm::vec2(best->position.x + 20 - x, best->position.z + 30 - z)))
        best = &v;
    return *best;
  }
  support::Harness h_;
  engine::Terrain* terrain_ = nullptr;
  engine::Water* water_ = nullptr;
};

TEST_F(WaterTest, TheBasinSinksTheGround) {
  EXPECT_NEAR(terrain_->HeightAt(20, 30), 1 - 3, 1e-3);
  EXPECT_NEAR(terrain_->HeightAt(20, 45), 1, 1e-3);  // beyond its rim
  EXPECT_LT(terrain_->HeightAt(25, 30), 1);
}

// A hollow is lined with the lowest band's colour (the mud of a lake's banks) whatever the height
// there; a hollow that is barely pressed in shows it too.
TEST(TerrainBasinTest, AHollowIsLinedWithTheLowestColour) {
  support::Harness h;
  h.BuildScene("Hollow", [](engine::Scene& s) {
    engine::GameObject* g = s.CreateObject("Ground");
    g->AddComponent<engine::MeshRenderer>()->mesh = engine::MeshKind::Terrain;
    auto* t = g->AddComponent<engine::Terrain>();
    t->size = {100, 100};
    t->resolution = 50;
    t->heightAmplitude = 2;
    t->noiseScale = 30;
    t->colors = {{0.4f, 0.3f, 0.2f, 1}, {0.2f, 0.6f, 0.2f, 1}};
    t->colorNoise = 0;
    t->basins = {{20, 30, 10, 0.001f}};
  });
  const engine::Mesh* ground =
      h.Object("Ground").GetComponent<engine::MeshRenderer>()->sharedMesh();
  ASSERT_NE(ground, nullptr);
  int inside = 0, outside = 0;
  for (const engine::Vertex& v : ground->vertices) {
    const float d = glm::length(glm::vec2(v.position.x - 20, v.position.z - 30));
    if (d < 5) {
      EXPECT_EQ(v.color, glm::u8vec4(102, 77, 51, 255)) << v.position.x << ", " << v.position.z;
      ++inside;
    } else if (d > 11 && v.color.y > 90) {
      ++outside;  // greener than mud
    }
  }
  EXPECT_GT(inside, 10);
  EXPECT_GT(outside, 1000);
}

TEST_F(WaterTest, TheSurfaceDarkensWithDepthAndLeavesDryGroundBare) {
  ASSERT_NE(water_->surfaceMesh(), nullptr);
  EXPECT_NEAR(water_->DepthAt(20, 30), 2.5f, 1e-3);
  EXPECT_LT(water_->DepthAt(20, 44), 0);
  const engine::Vertex& deep = SurfaceAt(20, 30);
  const engine::Vertex& dry = SurfaceAt(34, 44);
  const engine::Vertex& shallow = SurfaceAt(27.5f, 30);
  EXPECT_EQ(deep.color.w,
            static_cast<std::uint8_t>(0.9f * 255 + 0.5f));  // the deep colour's opacity
  EXPECT_EQ(dry.color.w, 0);
  EXPECT_GT(shallow.color.w, 0);
  EXPECT_LT(shallow.color.w, deep.color.w);
  EXPECT_GT(shallow.color.y, deep.color.y);  // greener at the edge, dark blue in the middle
  // Cells over dry ground at all four corners are left out: the basin covers about a third of
  // the square.
  const std::size_t all = 30 * 30 * 2;
  EXPECT_LT(water_->surfaceMesh()->triangleCount(), all / 2);
  EXPECT_GT(water_->surfaceMesh()->triangleCount(), all / 8);
}

TEST_F(WaterTest, TheSheenDrifts) {
  auto* r = h_.Object("Lake").GetComponent<engine::MeshRenderer>();
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->transparent);
  ASSERT_TRUE(r->mainTexture());
  EXPECT_TRUE(r->mainTexture()->repeat);
  const engine::Vec2 before = r->offset;
  h_.StepSeconds(1);
  EXPECT_GT(glm::length(r->offset - before), 0.01f);
  EXPECT_EQ(r->sharedMesh(), water_->surfaceMesh());
}

}  // namespace
