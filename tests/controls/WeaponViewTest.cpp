#include <gtest/gtest.h>

#include "controls/ControlsRig.h"
#include "controls/WeaponBehaviourExtention.h"
#include "engine/fps/Weapon.h"

namespace {

using controlstest::Rig;

// The rig plus a rifle: the controller's weapon and iron sights with a weapon camera, and the
// extension wired to the scope overlay, the pause button and the look, as the hunt prefab has.
struct RifleRig : Rig {
  explicit RifleRig(support::Harness& harness) : Rig(harness, std::vector<SmoothMouseLook::Constraint>{}) {
    engine::Scene& s = h.scene();
    engine::GameObject* camObject = s.CreateObject("WeaponCamera");
    weaponCamera = camObject->AddComponent<engine::Camera>();
    weaponCamera->depth = 1;
    engine::GameObject* rifle = s.CreateObject("Rifle");
    weapon = rifle->AddComponent<engine::Weapon>();
    weapon->player = &h.Object("Player");
    auto* sights = rifle->AddComponent<engine::IronSights>();
    sights->defaultFov = 60;
    sights->weaponCamera = weaponCamera;
    sights->viewCamera = h.Object("LookView/MainCamera").GetComponent<engine::Camera>();
    ext = rifle->AddComponent<WeaponBehaviourExtention>();
    ext->zoomFOVUPGArr = {10, 3};
    ext->zoomScopeImage = &h.Object("Canvas/ScopeOverlay");
    ext->pauseButton = &h.Object("Canvas/PauseButton");
    ext->touchScriptNavy = &navy();
    h.Step();
  }
  bool scope() { return player.Visible("Canvas/ScopeOverlay"); }
  bool pause() { return player.Visible("Canvas/PauseButton"); }
  bool rifleSeen() { return weaponCamera->enabled(); }

  engine::Camera* weaponCamera = nullptr;
  engine::Weapon* weapon = nullptr;
  WeaponBehaviourExtention* ext = nullptr;
};

TEST(WeaponView, SliderZoomsTheSightAndSwapsRifleForScope) {
  support::Harness h;
  RifleRig rig(h);
  // Unzoomed the sight starts 15 degrees inside the iron sights' 60.
  EXPECT_EQ(rig.ext->defaultZoom, 45);
  EXPECT_EQ(rig.ext->zoomDiff, 35);
  EXPECT_EQ(rig.weapon->zoomFov, 45);
  EXPECT_FALSE(rig.scope());
  EXPECT_TRUE(rig.pause());
  EXPECT_TRUE(rig.rifleSeen());

  rig.DragHandle(200);  // value 0.5
  EXPECT_FLOAT_EQ(rig.weapon->zoomFov, 27.5f);
  EXPECT_TRUE(rig.input().zooming_now);
  EXPECT_TRUE(rig.scope());
  EXPECT_FALSE(rig.pause());
  EXPECT_FALSE(rig.rifleSeen());
  EXPECT_FLOAT_EQ(rig.navy().ZoomedTouchDrag, 27.5f);
  h.Step();
  EXPECT_TRUE(rig.input().zoomHold);
  EXPECT_TRUE(rig.fpsPlayer().sightRaised);
  // Half zoom turns the view one degree per 27.5 pixels.
  rig.Swipe({55, 0});
  EXPECT_NEAR(rig.look().rotationX, 2, 1e-3);

  rig.DragHandle(500);  // the top: the first entry of the rifle's table, never the second
  EXPECT_FLOAT_EQ(rig.weapon->zoomFov, 10);
  h.StepSeconds(2);
  EXPECT_NEAR(h.Get<engine::Camera>("LookView/MainCamera").fieldOfView, 10, 0.05);

  rig.DragHandle(-500, 1);  // one flick from the top to the bottom
  EXPECT_FALSE(rig.input().zooming_now);
  EXPECT_FALSE(rig.scope());
  EXPECT_TRUE(rig.pause());
  EXPECT_TRUE(rig.rifleSeen());
  EXPECT_FLOAT_EQ(rig.weapon->zoomFov, 10);  // kept for the next raise
  h.StepSeconds(2);
  EXPECT_NEAR(h.Get<engine::Camera>("LookView/MainCamera").fieldOfView, 60, 0.05);
}

TEST(WeaponView, ReloadShowsTheRifleAndRestoresTheScope) {
  struct Case {
    const char* what;
    bool zoomed;
    bool scopeDuring, scopeAfter, rifleAfter;
  };
  const Case cases[] = {
      {"zoomed", true, false, true, false},
      {"not zoomed", false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::Harness h;
    RifleRig rig(h);
    if (c.zoomed) rig.DragHandle(100);
    const bool pauseBefore = rig.pause();

    engine::Weapon::OnReload.Raise(true);
    EXPECT_TRUE(rig.rifleSeen());
    EXPECT_EQ(rig.scope(), c.scopeDuring);
    EXPECT_EQ(rig.pause(), pauseBefore);

    engine::Weapon::OnReload.Raise(false);
    EXPECT_EQ(rig.scope(), c.scopeAfter);
    EXPECT_EQ(rig.rifleSeen(), c.rifleAfter);
    EXPECT_EQ(rig.pause(), pauseBefore);
  }
}

TEST(WeaponView, ListenersLeaveWithTheRifle) {
  {
    support::Harness h;
    RifleRig rig(h);
    EXPECT_EQ(engine::Weapon::OnReload.Count(rig.ext, "Weapon_OnReload"), 1u);
    rig.ext->gameObject().SetActive(false);
    EXPECT_EQ(engine::Weapon::OnReload.Count(rig.ext, "Weapon_OnReload"), 0u);
    // A reload of another rifle while this one is put away leaves the overlay alone.
    rig.DragHandle(100);
    engine::Weapon::OnReload.Raise(true);
    EXPECT_TRUE(rig.scope());
  }
  EXPECT_TRUE(engine::Weapon::OnReload.Empty());
  EXPECT_TRUE(SliderController::onSliderValueChange.Empty());
}

}  // namespace
