/*
 * Pins down the conventions of transforms: +Z is forward, +Y is up, and a positive yaw turns
 * forward towards +X. The tests place objects in an empty scene, change local or world values, and
 * compare the derived ones within a small tolerance. Parenting, cycles and lookup by path are
 * covered as well.
 */
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "support/Harness.h"

namespace {

using engine::Quat;
using engine::Vec3;

// Compares each component by itself, so a failure shows which axis is off.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
 protected:
  support::Harness h;
  // Initialised from h, which must therefore be declared before it.
  engine::Scene& s = h.BuildScene("t", [](engine::Scene&) {});
};

TEST_F(TransformTest, AxesAndEulerConventions) {
  auto& t = s.CreateObject("o")->transform();
  ExpectNear(t.forward(), {0, 0, 1});
  t.SetEulerAngles({0, 90, 0});  // yaw right
  ExpectNear(t.forward(), {1, 0, 0});
  t.SetEulerAngles({30, 0, 0});  // positive pitch looks down
  EXPECT_LT(t.forward().y, 0);
  // Euler angles read back as given (in [0, 360)).
  for (const Vec3& e : {Vec3(10, 20, 30), Vec3(350, 180, 5), Vec3(80, 270, 0)}) {
    t.SetLocalEulerAngles(e);
    // Allows a hundredth of a degree, since turning angles into a rotation and back costs
    // precision. 350 must come back as 350, not as -10.
    ExpectNear(t.localEulerAngles(), e, 1e-2f);
  }
}

TEST_F(TransformTest, WorldPoseComposesThroughParentsAndFollowsChanges) {
  auto& parent = s.CreateObject("p")->transform();
  auto& child = s.CreateObject("c", &parent)->transform();
  parent.SetPosition({10, 0, 0});
  parent.SetEulerAngles({0, 90, 0});
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 0, 1});
  // The local (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw to (2, 0, 0) and moved by the
  // parent's (10, 0, 0).
  ExpectNear(child.position(), {12, 0, 0});
  ExpectNear(child.forward(), {1, 0, 0});
  // Moving the parent after the child's world pose was read must not leave a stale cache.
  parent.SetPosition({0, 5, 0});
  ExpectNear(child.position(), {2, 5, 0});
  ExpectNear(child.InverseTransformPoint(child.position()), {0, 0, 0});
  ExpectNear(parent.TransformPoint({0, 0, 1}), {2, 5, 0});
  child.SetPosition({0, 5, 4});
  // The same steps backwards: the world offset (0, 0, 4) turns back to (-4, 0, 0) and is halved by
  // the scale.
  ExpectNear(child.localPosition(), {-2, 0, 0});
}

TEST_F(TransformTest, ReparentKeepsWorldPoseOrLocalValues) {
  auto& a = s.CreateObject("a")->transform();
  auto& b = s.CreateObject("b")->transform();
  auto& o = s.CreateObject("o")->transform();
  a.SetPosition({5, 0, 0});
  a.SetEulerAngles({0, 45, 0});
  o.SetPosition({1, 2, 3});
  // Passing true keeps the world position by changing the local one. With a parent, "o" is no
  // longer a root, so two of the three remain.
  o.SetParent(&a, true);
  ExpectNear(o.position(), {1, 2, 3});
  EXPECT_EQ(s.roots().size(), 2u);
  o.SetParent(&b, false);
  // Passing false keeps the local values; "b" still sits at the origin unturned, so local and
  // world positions agree.
  ExpectNear(o.localPosition(), o.position());
  o.SetParent(nullptr, true);
  EXPECT_EQ(s.roots().size(), 3u);
  // A cycle is refused.
  a.SetParent(&o);
  // "a" is already below "o", so accepting this would close a loop. Both parent links must stay as
  // they were.
  o.SetParent(&a);
  EXPECT_EQ(o.parent(), nullptr);
  EXPECT_EQ(a.parent(), &o);
}

TEST_F(TransformTest, LookAtAndRotate) {
  auto& t = s.CreateObject("o")->transform();
  t.SetPosition({0, 0, 0});
  t.LookAt(Vec3(0, 0, -10));
  ExpectNear(t.forward(), {0, 0, -1});
  ExpectNear(t.up(), {0, 1, 0});
  // The identity rotation, with w given first; it undoes the LookAt() above.
  t.SetRotation(Quat(1, 0, 0, 0));
  t.Rotate(engine::kUp, 90, engine::Space::World);
  ExpectNear(t.forward(), {1, 0, 0});
  t.Rotate(engine::kRight, 90, engine::Space::Self);  // pitch about its own right (now -Z)
  // About its own right axis, forward swings from +X to -Y. About the world's right axis, +X, it
  // would not have moved at all.
  ExpectNear(t.forward(), {0, -1, 0});
}

TEST_F(TransformTest, FindByPathAndChildren) {
  auto* root = s.CreateObject("HUD");
  auto* panel = s.CreateObject("Panel", &root->transform());
  s.CreateObject("Button", &panel->transform());
  EXPECT_EQ(s.FindPath("HUD/Panel/Button")->name, "Button");
  // Find() starts below the transform it is called on, so the path leaves out "HUD", while
  // FindPath() starts at a root.
  EXPECT_EQ(root->transform().Find("Panel/Button")->gameObject().name, "Button");
  EXPECT_EQ(s.FindPath("HUD/Nope"), nullptr);
  EXPECT_EQ(engine::Scene::PathOf(*s.FindPath("HUD/Panel/Button")), "HUD/Panel/Button");
  EXPECT_EQ(panel->transform().GetChild(0)->gameObject().name, "Button");
  EXPECT_EQ(s.FindPath("HUD/Panel/Button")->transform().root(), &root->transform());
}

}  // namespace
