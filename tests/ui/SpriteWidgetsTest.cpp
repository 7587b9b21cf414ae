// The menus' sprite push buttons and the draggable strip, in a small scene seen by an
// orthographic menu camera, pressed and dragged by a finger.
#include <gtest/gtest.h>

#include "engine/core/ScreenOrientation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "support/Harness.h"
#include "support/Player.h"
#include "ui/Button.h"
#include "ui/DialogButton.h"
#include "ui/Scroller.h"

namespace {

engine::Sprite Square(const char* texture) {
  engine::Sprite s;
  s.texture = engine::Texture::Load(texture);  // 8 x 8 pixels: 0.08 units at 100 per unit
  return s;
}

engine::GameObject* Pressable(engine::Scene& s, const char* name, engine::Vec3 at, float scale) {
  engine::GameObject* g = s.CreateObject(name);
  g->transform().SetPosition(at);
  g->transform().SetLocalScale({scale, scale, 1});
  g->AddComponent<engine::SpriteRenderer>()->sprite = Square("Images/UI/White");
  g->AddComponent<engine::BoxCollider>()->size = {0.08f, 0.08f, 0.002f};
  return g;
}

// A camera tagged "HUDCamera" showing 0.64 units of height, a dialog button left of the middle,
// a sprite button right of it, and a strip at the scroller's range below.
struct Widgets {
  support::Harness h;
  support::Player p{h};
  DialogButton* dialog = nullptr;
  Button* sprite = nullptr;
  Scroller* strip = nullptr;
  int dialogClicks = 0, spriteClicks = 0;
  engine::GameObject* clicked = nullptr;

  explicit Widgets(bool multires = false) {
    h.BuildScene("widgets", [&](engine::Scene& s) {
      engine::GameObject* cam = s.CreateObject("HUDCamera");
      cam->tag = "HUDCamera";
      cam->transform().SetPosition({0, 0, -10});
      auto* c = cam->AddComponent<engine::Camera>();
      c->orthographic = true;
      c->orthographicSize = 0.32f;
      engine::GameObject* main = s.CreateObject("MainCamera");
      main->tag = "MainCamera";
      main->transform().SetPosition({0, 0, -10});
      auto* mc = main->AddComponent<engine::Camera>();
      mc->orthographic = true;
      mc->orthographicSize = 0.32f;
      dialog = Pressable(s, "Dialog", {-0.2f, 0, 0}, 1)->AddComponent<DialogButton>();
      dialog->MultiresScale = dialog->MultiresPosition = multires;
      dialog->hasTexture = true;
      dialog->texture1 = Square("Images/UI/White");
      dialog->texture2 = Square("Images/UI/Panel");
      dialog->TouchDown_Click_Event.listeners.Add(this, "click", [this](engine::GameObject* g) {
        ++dialogClicks;
        clicked = g;
      });
      engine::GameObject* b = s.CreateObject("Sprite");
      b->transform().SetPosition({0.2f, 0, 0});
      b->AddComponent<engine::SpriteRenderer>()->sprite = Square("Images/UI/White");
      sprite = b->AddComponent<Button>();
      sprite->TouchDown_Click_Event.listeners.Add(this, "click",
                                                  [this](engine::GameObject*) { ++spriteClicks; });
      strip = Pressable(s, "Strip", {27, -0.2f, 0}, 1)->AddComponent<Scroller>();
      // Wide enough to stay under the finger wherever the strip is within its range.
      auto* band = strip->gameObject().GetComponent<engine::BoxCollider>();
      band->center = {-27, 0, 0};
      band->size = {6, 0.08f, 0.002f};
      strip->cam = c;
    });
    h.Step(2);
  }
  engine::Vec2 At(const char* name) {
    engine::Vec2 out;
    const auto* cam = h.Object("HUDCamera").GetComponent<engine::Camera>();
    const engine::Vec3 s = cam->WorldToScreenPoint(h.Object(name).transform().position());
    out = {s.x, s.y};
    return out;
  }
  engine::Vec2 StripAt() {
    const auto* cam = h.Object("HUDCamera").GetComponent<engine::Camera>();
    const engine::Vec3 s = cam->WorldToScreenPoint({0, -0.2f, 0});
    return {s.x, s.y};
  }
  float ScaleX(const char* name) { return h.Object(name).transform().localScale().x; }
};

TEST(DialogButtonTest, ClicksOnlyWhenPressAndReleaseLandOnIt) {
  struct Case {
    const char* what;
    bool startOn, endOn, clicks;
  };
  for (const Case c : {Case{"on, on", true, true, true}, Case{"on, slid off", true, false, false},
                       Case{"elsewhere, slid on", false, true, false}}) {
    SCOPED_TRACE(c.what);
    Widgets w;
    const engine::Vec2 on = w.At("Dialog"), off = on + engine::Vec2(0, 200);
    w.p.PressAt(c.startOn ? on : off);
    w.h.Step(30);
    // Held on it: the pressed sprite and the shrink; slid off or pressed elsewhere: resting.
    EXPECT_EQ(
        w.h.Object("Dialog").GetComponent<engine::SpriteRenderer>()->sprite.texture->name().find(
            "Panel") != std::string::npos,
        c.startOn);
    if (c.startOn) {
      EXPECT_NEAR(w.ScaleX("Dialog"), 0.5f, 0.05f);
    }
    w.p.MoveOver(c.endOn ? on : off, 4);
    w.p.ReleaseAt(c.endOn ? on : off);
    w.h.Step(40);
    EXPECT_EQ(w.dialogClicks, c.clicks ? 1 : 0);
    if (c.clicks) {
      EXPECT_EQ(w.clicked, &w.h.Object("Dialog"));
    }
    EXPECT_NEAR(w.ScaleX("Dialog"), 1, 0.02f);
    EXPECT_FALSE(w.dialog->isTouchDown);
  }
}

TEST(DialogButtonTest, ADisabledButtonClicksWithoutFeedbackAndAnInactiveOneIgnoresThePointer) {
  Widgets w;
  w.dialog->SetDisable(true);
  w.p.PressAt(w.At("Dialog"));
  w.h.Step(20);
  EXPECT_FLOAT_EQ(w.ScaleX("Dialog"), 1);
  w.p.ReleaseAt(w.At("Dialog"));
  EXPECT_EQ(w.dialogClicks, 1);
  w.dialog->SetDisable(false);
  w.dialog->SetActive(false);
  w.p.PressAt(w.At("Dialog"));
  w.h.Step(20);
  w.p.ReleaseAt(w.At("Dialog"));
  EXPECT_EQ(w.dialogClicks, 1);
  EXPECT_FLOAT_EQ(w.ScaleX("Dialog"), 1);
}

TEST(DialogButtonTest, WidensAndMovesOutOnAWideScreen) {
  engine::ScreenOrientation::Request(engine::Orientation::Portrait);
  Widgets w(/*multires=*/true);
  // Asked for, as on a phone; a desktop window just keeps the request.
  EXPECT_EQ(engine::ScreenOrientation::requested(), engine::Orientation::LandscapeLeft);
  // 1280 x 720 against the authored 960 x 640: 640 / 960 x 1280 / 720 = 1.185...
  const float f = 640.0f / 960.0f * 1280.0f / 720.0f;
  EXPECT_NEAR(w.ScaleX("Dialog"), f, 1e-5f);
  EXPECT_NEAR(w.h.Object("Dialog").transform().localPosition().x, -0.2f * f, 1e-5f);
  EXPECT_FLOAT_EQ(w.h.Object("Dialog").transform().localScale().y, 1);
}

TEST(SpriteButtonTest, ClicksOnAReleaseOverItWhereverThePressBegan) {
  Widgets w;
  const engine::Vec2 on = w.At("Sprite"), off = on + engine::Vec2(0, 250);
  w.p.PressAt(off);
  w.p.MoveOver(on, 3);
  w.p.ReleaseAt(on);
  EXPECT_EQ(w.spriteClicks, 1);
  w.p.PressAt(on);
  w.h.Step(20);
  EXPECT_GT(w.ScaleX("Sprite"), 1.0f);  // swells while held
  w.p.MoveOver(off, 3);
  w.p.ReleaseAt(off);
  EXPECT_EQ(w.spriteClicks, 1);
}

TEST(ScrollerTest, TheStripFollowsTheFingerWithinItsLimits) {
  Widgets w;
  const float y = w.StripAt().y;
  const engine::Vec2 right{1240, y}, left{40, y};
  auto x = [&] { return w.h.Object("Strip").transform().position().x; };
  auto swipe = [&](engine::Vec2 from, engine::Vec2 to) {
    w.p.Drag(from, to, 10);
    w.h.Step(2);  // the finger is lifted a moment before the next swipe
  };
  // One swipe across the screen moves the strip by the screen's width in world units.
  swipe(right, left);
  EXPECT_NEAR(x(), 27 - 1200 / 720.0f * 0.64f, 1e-3f);
  swipe(right, left);
  EXPECT_NEAR(x(), Scroller::kMinX, 1e-5f);
  EXPECT_NEAR(w.h.Object("Strip").transform().position().y, -0.2f, 1e-6f);
  // What was pushed against the limit is lost: turning back moves the strip at once.
  swipe(left, left + engine::Vec2(90, 0));
  EXPECT_NEAR(x(), Scroller::kMinX + 90 / 720.0f * 0.64f, 1e-3f);
  for (int i = 0; i < 4; ++i) swipe(left, right);
  EXPECT_NEAR(x(), Scroller::kMaxX, 1e-5f);
}

}  // namespace
