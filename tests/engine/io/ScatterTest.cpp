// Strewing prefabs over an area: as many as asked, inside the area, never in a keep-out, and the
// same every time.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/io/Scatter.h"
#include "support/Harness.h"

namespace {

// Builds an eighty-copy scene from fixed fields and returns the children's positions. setUp runs
// after the defaults, so a test can replace any of them. The scale checks sit here and so apply to
// each scene strewn.
std::vector<engine::Vec3> Strew(const std::function<void(engine::Scatter&)>& setUp) {
  support::Harness h;
  h.BuildScene("Strewn", [&](engine::Scene& s) {
    auto* sc = s.CreateObject("Rocks")->AddComponent<engine::Scatter>();
    sc->prefabs = {"Nature/Rock", "Nature/Bush"};
    sc->count = 80;
    sc->seed = 7;
    sc->origin = {0, -10};
    sc->distance = {20, 60};
    sc->bearing = {-40, 40};
    sc->scale = {0.5f, 2};
    setUp(*sc);
  });
  std::vector<engine::Vec3> out;
  engine::Transform& root = h.Object("Rocks").transform();
  for (std::size_t i = 0; i < root.childCount(); ++i) {
    const engine::Transform& c = *root.GetChild(i);
    out.push_back(c.position());
    EXPECT_GE(c.localScale().x, 0.5f);
    EXPECT_LE(c.localScale().x, 2.0f);
  }
  return out;
}

TEST(ScatterTest, LaysTheCountInsideTheAreaAndOutsideTheKeepOuts) {
  const auto spots = Strew([](engine::Scatter& s) {
    s.keepOut = {{-10, 10, 30, 40}};  // a lane across the middle
    s.keepOutCircles = {{0, 45, 6}};  // a pond on it
  });
  ASSERT_EQ(spots.size(), 80u);
  for (const engine::Vec3& p : spots) {
    // The area is measured from the origin (0, -10), hence the + 10. atan2 takes x first, so
    // bearing 0 points along +z: a copy at (0, 25) has distance 35 and bearing 0, inside the lane.
    const float dx = p.x, dz = p.z + 10;
    const float d = std::sqrt(dx * dx + dz * dz), b = std::atan2(dx, dz) * 57.29578f;
    EXPECT_GE(d, 20 - 1e-3f);
    EXPECT_LE(d, 60 + 1e-3f);
    EXPECT_LE(std::abs(b), 40 + 1e-3f);
    EXPECT_FALSE(b >= -10 && b <= 10 && d >= 30 && d <= 40) << p.x << ", " << p.z;
    // The circle is given in world x and z, so this check leaves out the origin shift.
    EXPECT_GE(std::hypot(p.x, p.z - 45), 6) << p.x << ", " << p.z;
  }
}

TEST(ScatterTest, TheSameFieldsGiveTheSameCopiesAndAnotherSeedOthers) {
  const auto a = Strew([](engine::Scatter&) {});
  const auto b = Strew([](engine::Scatter&) {});
  const auto c = Strew([](engine::Scatter& s) { s.seed = 8; });
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]);
  EXPECT_NE(a.front(), c.front());
}

TEST(ScatterTest, RingsPlaceCopiesAroundTheirCentres) {
  const auto spots = Strew([](engine::Scatter& s) { s.rings = {{30, 30, 4, 5}, {-30, 30, 4, 5}}; });
  ASSERT_EQ(spots.size(), 80u);
  int left = 0;
  for (const engine::Vec3& p : spots) {
    // The centres lie 60 apart and the outer radius is 5, so the nearer centre is the copy's own
    // ring.
    const float d = std::min(std::hypot(p.x - 30, p.z - 30), std::hypot(p.x + 30, p.z - 30));
    EXPECT_GE(d, 4 - 1e-3f);
    EXPECT_LE(d, 5 + 1e-3f);
    left += p.x < 0;
  }
  // The bounds are loose: neither ring may take nearly all 80 copies.
  EXPECT_GT(left, 20);
  EXPECT_LT(left, 60);
}

}  // namespace
