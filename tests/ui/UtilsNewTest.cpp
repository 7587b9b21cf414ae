/*
 * Checks how layout values written for a fixed design screen adapt to the real one, and that the
 * back key counts only as it goes down. The layout tests set the runtime's screenSize and compare
 * the results with worked numbers for several resolutions. The static helpers read that size when
 * they are called, while MultiresolutionObject applies it once, when it starts, so there the size
 * must be set before the scene is built.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/GuiTexture.h"
#include "support/Harness.h"
#include "support/Player.h"
#include "ui/MultiresolutionObject.h"
#include "ui/Utils_new.h"

using engine::Vec2;
using engine::Vec3;

namespace {

TEST(Utils_new, DesignValuesMapToTheScreen) {
  support::Harness h;
  h.BuildScene("layout", [](engine::Scene&) {});
  // The helpers measure against different shapes. On 960 x 640, getX(400) is 400 * 960 / 800 = 480
  // and getY(240) is 240 * 640 / 480 = 320. The aspect factor is relative to 3:2, so it is 1
  // there. getVector3 is relative to 5:3, so its 100 becomes 100 * 1.5 / 1.6667 = 90.
  const struct {
    Vec2 screen;
    float x400, y240, aspect;  // getX(400), getY(240), the 3:2 factor W / H / 1.5
    float vector100;           // getVector3(100, ...).x
  } cases[] = {
      {{800, 480}, 400, 240, 1.1111111f, 100},
      {{960, 640}, 480, 320, 1, 90},
      {{1920, 1080}, 960, 540, 1.1851852f, 106.66667f},
  };
  for (const auto& c : cases) {
    h.runtime().screenSize = c.screen;
    const std::string at = std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y));
    EXPECT_NEAR(Utils_new::getX(400), c.x400, 1e-3) << at;
    EXPECT_NEAR(Utils_new::getY(240), c.y240, 1e-3) << at;
    EXPECT_EQ(Utils_new::percX(400), Utils_new::getX(400)) << at;
    EXPECT_NEAR(Utils_new::getMultiObjPosX(3), 3 * c.aspect, 1e-5) << at;
    EXPECT_NEAR(Utils_new::getVector3(100, 2, 3).x, c.vector100, 1e-3) << at;
    EXPECT_EQ(Utils_new::getVector3(100, 2, 3).y, 2);

    // A new object for each screen, because makeMultiresObject changes the object in place.
    engine::GameObject* g = h.scene().CreateObject("Button");
    g->transform().SetLocalScale({2, 3, 4});
    g->transform().SetLocalPosition({5, 6, 7});
    EXPECT_NEAR(Utils_new::getMultiObjectX(*g), 2 * c.aspect, 1e-5) << at;
    // The height factor is 2.25 times the width factor: on 800 x 480, 3 * 2.25 * 1.1111 = 7.5.
    // makeMultiresObject does not apply it, as the y checks below show.
    EXPECT_NEAR(Utils_new::getMultiObjectY(*g), 3 * 2.25f * c.aspect, 1e-4) << at;
    Utils_new::makeMultiresObject(*g);
    EXPECT_NEAR(g->transform().localScale().x, 2 * c.aspect, 1e-5) << at;
    EXPECT_NEAR(g->transform().localPosition().x, 5 * c.aspect, 1e-5) << at;
    EXPECT_EQ(g->transform().localScale().y, 3) << "only x adapts";
    EXPECT_EQ(g->transform().localPosition().y, 6);
    // The call keeps no record of having run and scales again: on 800 x 480, x goes from 2 to
    // 2.222 and then to 2.469. A caller must therefore make it once per object.
    Utils_new::makeMultiresObject(*g);
    EXPECT_NEAR(g->transform().localScale().x, 2 * c.aspect * c.aspect, 1e-5)
        << "twice is twice: " << at;
  }
  // On the design screen itself the screen-space helpers change nothing.
  h.runtime().screenSize = {800, 480};
  EXPECT_EQ(Utils_new::getX(123.5f), 123.5f);
  EXPECT_EQ(Utils_new::getY(77.25f), 77.25f);
}

TEST(Utils_new, BackKeyIsEscapeGoingDown) {
  support::Harness h;
  h.BuildScene("layout", [](engine::Scene&) {});
  support::Player p(h);
  const Utils_new utils;
  p.KeyDown(engine::Key::Escape);
  EXPECT_TRUE(utils.isBackKeyPressed());
  // The key is not released, so after this frame it is held and no longer newly down.
  h.Step();
  EXPECT_FALSE(utils.isBackKeyPressed()) << "held is not pressed again";
}

TEST(MultiresolutionObject, InsetMovesFromDesignPixelsWhenItStarts) {
  const struct {
    Vec2 screen;
    engine::Rect2 inset;
  } cases[] = {
      {{800, 480}, {100, 50, 200, 100}},
      {{1920, 1080}, {240, 112.5f, 480, 225}},
  };
  for (const auto& c : cases) {
    support::Harness h;
    h.runtime().screenSize = c.screen;
    h.BuildScene("legacy", [](engine::Scene& s) {
      engine::GameObject* g = s.CreateObject("Logo");
      g->AddComponent<engine::GuiTexture>()->pixelInset = {100, 50, 200, 100};
      g->AddComponent<MultiresolutionObject>();
    });
    h.Step();
    const engine::Rect2 r = h.Get<engine::GuiTexture>("Logo").pixelInset;
    EXPECT_NEAR(r.x, c.inset.x, 1e-3);
    EXPECT_NEAR(r.y, c.inset.y, 1e-3);
    EXPECT_NEAR(r.w, c.inset.w, 1e-3);
    EXPECT_NEAR(r.h, c.inset.h, 1e-3);
    // Adapting again on a second frame would take the large screen's width from 480 to 1152.
    h.Step();
    EXPECT_NEAR(h.Get<engine::GuiTexture>("Logo").pixelInset.w, c.inset.w, 1e-3) << "adapted once";
  }
}

}  // namespace
