/*
 * Checks how copying an object tree treats fields, references, active state and waking. The
 * fixture loads an empty scene; the tests build templates in it, or in a separate inert scene, and
 * instantiate them. A small registered component supplies plain values and references to follow,
 * and counts its Awake calls.
 */
#include <gtest/gtest.h>

#include "engine/core/FieldTraits.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "support/Harness.h"

namespace {

class Linked : public engine::Component {
 public:
  int value = 0;
  std::string label;
  engine::Ref<engine::GameObject> target;     // inside or outside the copied tree
  engine::Ref<engine::Transform> muzzle;
  std::vector<engine::Ref<engine::GameObject>> list;
  // Not a registered field, yet a copy is expected to start from the template's count and add its
  // own wake.
  int awakes = 0;
  void Awake() override { ++awakes; }
};

// Runs during static initialisation, so the type is registered before the tests start.
const bool registered = engine::Register<Linked>("TestLinked", [](engine::TypeBuilder<Linked>& t) {
  t.Field("value", &Linked::value);
  t.Field("label", &Linked::label);
  t.Field("target", &Linked::target);
  t.Field("muzzle", &Linked::muzzle);
  t.Field("list", &Linked::list);
});

class InstantiateTest : public ::testing::Test {
 protected:
  support::Harness h;
  // Initialised through `h`, which therefore has to be declared first.
  engine::Scene& s = h.BuildScene("t", [](engine::Scene&) {});
};

TEST_F(InstantiateTest, DeepCopyRepointsInsideReferencesAndKeepsOutsideOnes) {
  auto* outside = s.CreateObject("Outside");
  auto* templ = s.CreateObject("Rig");
  templ->tag = "Player";
  templ->SetLayer(8);
  auto* gun = s.CreateObject("Gun", &templ->transform());
  auto* tip = s.CreateObject("Tip", &gun->transform());
  tip->transform().SetLocalPosition({0, 0, 2});
  auto* l = templ->AddComponent<Linked>();
  l->value = 7;
  l->label = "seven";
  l->target = gun;
  l->muzzle = &tip->transform();
  // One reference leaves the tree and one stays inside, so a single list covers both rules.
  l->list = {outside, tip};

  auto* copy = s.Instantiate(*templ, {10, 0, 0}, engine::Quat(1, 0, 0, 0));
  auto* lc = copy->GetComponent<Linked>();
  ASSERT_NE(lc, nullptr);
  EXPECT_NE(lc, l);
  EXPECT_EQ(lc->value, 7);
  EXPECT_EQ(lc->label, "seven");
  EXPECT_EQ(copy->tag, "Player");
  EXPECT_EQ(copy->layer(), 8);
  // The name is looked up below the copy, so a reference still pointing at the template's Gun
  // would fail.
  EXPECT_EQ(lc->target.get(), &copy->transform().Find("Gun")->gameObject());
  EXPECT_EQ(lc->muzzle.get(), copy->transform().Find("Gun/Tip"));
  EXPECT_EQ(lc->list[0].get(), outside);
  EXPECT_EQ(lc->list[1].get(), &copy->transform().Find("Gun/Tip")->gameObject());
  // Tip is offset along z alone, so its x is that of the copy's root.
  EXPECT_NEAR(copy->transform().Find("Gun/Tip")->position().x, 10, 1e-5);
  EXPECT_EQ(lc->awakes, l->awakes + 1);  // fields copy, then the copy wakes once
  // The template is untouched.
  EXPECT_EQ(l->target.get(), gun);
}

TEST_F(InstantiateTest, InactiveTemplateGivesInactiveCopyThatWakesWhenActivated) {
  auto* templ = s.CreateObject("Timer");
  // Switched off before the component is added, which keeps Awake from running on the template.
  templ->SetActive(false);
  auto* l = templ->AddComponent<Linked>();
  EXPECT_EQ(l->awakes, 0);
  auto* copy = s.Instantiate(*templ);
  auto* lc = copy->GetComponent<Linked>();
  EXPECT_FALSE(copy->activeSelf());
  EXPECT_EQ(lc->awakes, 0);
  copy->SetActive(true);
  EXPECT_EQ(lc->awakes, 1);
}

TEST_F(InstantiateTest, CopiesFromAnInertTemplateSceneRunInTheLoadedScene) {
  engine::Scene templates("templates", /*inert=*/true);
  auto* templ = templates.CreateObject("Bullet");
  auto* l = templ->AddComponent<Linked>();
  EXPECT_EQ(l->awakes, 0);  // templates never wake
  // No scene is passed: the copy must land in the loaded one, not in its template's.
  auto* copy = engine::Instantiate(*templ);
  EXPECT_EQ(copy->scene(), &s);
  EXPECT_EQ(copy->GetComponent<Linked>()->awakes, 1);
}

}  // namespace
