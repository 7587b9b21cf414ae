/*
 * Checks canvas scaling, buttons, sliders and the drawing of UI graphics through scenes loaded
 * from JSON. Buttons and sliders are wired by name to a target component that records what their
 * bindings call, so a test acts through the scripted player and then reads the target, the widget
 * or its rectangle. The scaling tests set the screen size and compare screen rectangles, and the
 * drawing test runs one frame and inspects the queue of draw commands. Expected rectangles are in
 * screen pixels, while the scenes are written in canvas units.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestScene.h"
#include "engine/core/FieldTraits.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/Player.h"

using engine::Rect2;
using engine::Vec2;
using nlohmann::json;
using uitest::Object;
using uitest::PixelRect;

namespace {

// What the scene's bindings reach.
class WidgetTestTarget final : public engine::Component {
 public:
  // Button events in the order they arrive, as "press:Fire"; slider values go to their own list
  // below.
  std::vector<std::string> calls;
  std::vector<float> values;
  void Clicked(engine::GameObject* sender) {
    // A call without a sender is recorded as "?" instead of dereferencing null, so it shows up as
    // a mismatch in the comparison.
    calls.push_back("click:" + (sender ? sender->name : "?"));
  }
  void Pressed(engine::GameObject* sender) {
    calls.push_back("press:" + (sender ? sender->name : "?"));
  }
  void Released(engine::GameObject* sender) {
    calls.push_back("release:" + (sender ? sender->name : "?"));
  }
  void Zoom(float v) { values.push_back(v); }
};
// Makes the component loadable from JSON and gives its methods the operation names that the
// bindings use; the strings here must match those passed to Bind.
const bool registered = engine::Register<WidgetTestTarget>(
    "WidgetTestTarget", [](engine::TypeBuilder<WidgetTestTarget>& t) {
      t.Op("Clicked", &WidgetTestTarget::Clicked);
      t.Op("Pressed", &WidgetTestTarget::Pressed);
      t.Op("Released", &WidgetTestTarget::Released);
      t.Op("Zoom", &WidgetTestTarget::Zoom);
    });

// A binding list with one entry. It looks for an object named "Target", so a scene that uses it
// must contain one with that name carrying the recording component.
json Bind(const char* op) {
  return json::array({{{"target", "Target"}, {"operation", op}}});
}

// Compares position and size with a tolerance of a thousandth of a pixel, since scaled rectangles
// come out of float arithmetic.
bool Near(const Rect2& a, const Rect2& b) {
  return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f &&
         std::fabs(a.w - b.w) < 1e-3f && std::fabs(a.h - b.h) < 1e-3f;
}

// Match 0 scales by width against 1280 and match 1 by height against 720. At 1024 x 768 that gives
// 0.8 and 1.0667. Halfway is the geometric mean, sqrt(0.8 x 1.0667) = 0.92376, and not the plain
// average of 0.9333.
TEST(CanvasScaling, ReferenceResolutionMapsToAnyScreen) {
  support::Harness h;
  uitest::Load(h, json::array({Object(
                      "Canvas", {{{"type", "Canvas"}}},
                      {Object("Centre", {{{"type", "RectTransform"}, {"sizeDelta", {200, 100}}}}),
                       Object("Stretch", {{{"type", "RectTransform"},
                                           {"anchorMin", {0, 0}},
                                           {"anchorMax", {1, 1}},
                                           {"sizeDelta", {-20, -20}}}})})}));
  auto& canvas = h.Get<engine::Canvas>("Canvas");
  const struct {
    Vec2 screen;
    float match;
    float scale;
  } cases[] = {
      {{1280, 720}, 0, 1},          {{1920, 1080}, 0, 1.5f},         {{1920, 1080}, 1, 1.5f},
      {{800, 480}, 0, 0.625f},      {{800, 480}, 1, 2.0f / 3},       {{1024, 768}, 0, 0.8f},
      {{1024, 768}, 1, 1.0666667f}, {{1024, 768}, 0.5f, 0.9237604f},
  };
  for (const auto& c : cases) {
    h.runtime().screenSize = c.screen;
    canvas.matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }

  // The scale is now 1.5. Centre's 200 x 100 units become 300 x 150 pixels, starting at (1920 -
  // 300) / 2 = 810 and (1080 - 150) / 2 = 465. Stretch is 20 units smaller than its parent, which
  // is 30 pixels, or 15 on each side.
  h.runtime().screenSize = {1920, 1080};
  canvas.matchWidthOrHeight = 0;
  EXPECT_TRUE(
      Near(h.Get<engine::RectTransform>("Canvas/Centre").screenRect(), {810, 465, 300, 150}));
  EXPECT_TRUE(
      Near(h.Get<engine::RectTransform>("Canvas/Stretch").screenRect(), {15, 15, 1890, 1050}))
      << "a stretched rectangle keeps its inset in canvas units";

  // In this mode the screen size no longer sets the scale: the factor 2 gives 400 x 200 pixels,
  // centred at (1920 - 400) / 2 = 760 and (1080 - 200) / 2 = 440.
  canvas.scaleMode = engine::CanvasScaleMode::ConstantPixelSize;
  canvas.scaleFactor = 2;
  EXPECT_TRUE(
      Near(h.Get<engine::RectTransform>("Canvas/Centre").screenRect(), {760, 440, 400, 200}));
}

TEST(CanvasScaling, TransformScaleAndPositionApplyAndScreenToLocalInverts) {
  support::Harness h;
  h.runtime().screenSize = {1920, 1080};
  json el = Object("El", {{{"type", "RectTransform"},
                           {"anchorMin", {0, 0}},
                           {"anchorMax", {0, 0}},
                           {"anchoredPosition", {180, 100}},
                           {"sizeDelta", {100, 100}}}});
  // The transform's position is added to the anchored position, 180 + 20 = 200, and its scale
  // multiplies the canvas scale.
  el["transform"] = {{"position", {20, 0, 0}}, {"scale", {2, 2, 1}}};
  uitest::Load(h, json::array({Object("Canvas", {{{"type", "Canvas"}}}, {el})}));
  auto& rt = h.Get<engine::RectTransform>("Canvas/El");
  // Pivot at canvas (200, 100) = screen (300, 150); 100 units at scale 2 x 1.5 = 300 pixels.
  EXPECT_TRUE(Near(rt.screenRect(), {150, 0, 300, 300}));
  // Local coordinates are counted from the pivot in unscaled units: (330 - 300) / 3 = 10 across
  // and (180 - 150) / 3 = 10 up. Converting back must return the same screen point.
  Vec2 local;
  ASSERT_TRUE(rt.ScreenToLocal({330, 180}, local));
  EXPECT_NEAR(local.x, 10, 1e-4);
  EXPECT_NEAR(local.y, 10, 1e-4);
  EXPECT_EQ(rt.LocalToScreen(local), Vec2(330, 180));
}

class Buttons : public ::testing::Test {
 protected:
  // All three events are bound to the same target, so one list shows their order. The button's
  // rectangle has its pivot in the bottom-left corner, which decides where it shrinks to when
  // pressed.
  void SetUp() override {
    json button = {{"type", "Button"},
                   {"onClick", Bind("Clicked")},
                   {"onPress", Bind("Pressed")},
                   {"onRelease", Bind("Released")},
                   {"pressedColor", {0.5, 0.5, 0.5, 1}},
                   {"pressedScale", 0.9}};
    uitest::Load(
        h, json::array(
               {Object("Target", {{{"type", "WidgetTestTarget"}}}),
                Object("Canvas", {{{"type", "Canvas"}}},
                       {Object("Fire",
                               {PixelRect(100, 100, 200, 100), {{"type", "Image"}}, button})})}));
  }
  // Looked up on each use and returned by reference, so tests can clear the list as well as read
  // it.
  std::vector<std::string>& Calls() { return h.Get<WidgetTestTarget>("Target").calls; }
  engine::Image& Look() { return h.Get<engine::Image>("Canvas/Fire"); }
  support::Harness h;
  support::Player player{h};
};

// Release comes before click, and a press always ends in a release, whether the finger lifts on
// the button, lifts elsewhere or the button is hidden. A game action that is held down relies on
// this to stop.
TEST_F(Buttons, ClickCallsTheBindingWithTheSender) {
  player.Click("Canvas/Fire");
  EXPECT_EQ(Calls(), (std::vector<std::string>{"press:Fire", "release:Fire", "click:Fire"}));

  Calls().clear();
  player.Press("Canvas/Fire");
  player.ReleaseAt({600, 600});
  EXPECT_EQ(Calls(), (std::vector<std::string>{"press:Fire", "release:Fire"}))
      << "released elsewhere: the hold ends, no click";

  Calls().clear();
  player.Press("Canvas/Fire");
  // No frame is run between hiding and checking, so the release has to be sent by the deactivation
  // itself.
  h.Object("Canvas/Fire").SetActive(false);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"press:Fire", "release:Fire"}))
      << "hidden while held: the hold ends";
  // The finger is still down after the button was hidden; lifting it here keeps that press from
  // leaking into the next case.
  player.ReleaseAt({600, 600});
  h.Object("Canvas/Fire").SetActive(true);

  Calls().clear();
  // A disabled button reports nothing at all, not even press and release, and shows its disabled
  // colour.
  h.Get<engine::Button>("Canvas/Fire").interactable = false;
  player.Click("Canvas/Fire");
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(Look().tint, h.Get<engine::Button>("Canvas/Fire").disabledColor);
}

// The look follows where the finger is, not just whether it is down: it goes when the finger
// slides off and returns when it slides back without lifting. At pressedScale 0.9 the 200 x 100
// button measures 180 x 90.
TEST_F(Buttons, LooksPressedOnlyWhileTheFingerIsOverIt) {
  auto& rt = h.Get<engine::RectTransform>("Canvas/Fire");
  const engine::Color pressed{0.5f, 0.5f, 0.5f, 1};
  player.Press("Canvas/Fire");
  EXPECT_EQ(Look().tint, pressed);
  EXPECT_TRUE(Near(rt.screenRect(), {100, 100, 180, 90}))
      << "shrunk about its pivot, the corner here";
  player.MoveTo({600, 600});
  EXPECT_EQ(Look().tint, engine::Color::White());
  EXPECT_TRUE(Near(rt.screenRect(), {100, 100, 200, 100}));
  player.MoveTo({200, 150});
  EXPECT_EQ(Look().tint, pressed);
  player.ReleaseAt({200, 150});
  EXPECT_EQ(Look().tint, engine::Color::White());
  EXPECT_TRUE(Near(rt.screenRect(), {100, 100, 200, 100}));
}

class Sliders : public ::testing::Test {
 protected:
  // A 400 x 40 track at (100, 100) with a 20-unit handle and a fill.
  void Make(const char* direction, Rect2 track) {
    // The handle and fill are referred to by their full paths, so these must agree with the object
    // names in the scene loaded below.
    json slider = {{"type", "Slider"},
                   {"direction", direction},
                   {"handleRect", "Canvas/Zoom/Handle"},
                   {"fillRect", "Canvas/Zoom/Fill"},
                   {"onValueChanged", Bind("Zoom")}};
    const bool vertical = std::string(direction) == "BottomToTop";
    // The handle is stretched across the track and has a fixed 20 units along it, so the anchors
    // and size swap axes with the direction. Both branches are spelled as json because a bare
    // braced list cannot be an operand of the conditional operator.
    json handle = {{"type", "RectTransform"},
                   {"anchorMin", vertical ? json{0, 0} : json{0, 0}},
                   {"anchorMax", vertical ? json{1, 0} : json{0, 1}},
                   {"sizeDelta", vertical ? json{0, 20} : json{20, 0}}};
    json fill = {{"type", "RectTransform"},
                 {"anchorMin", {0, 0}},
                 {"anchorMax", {1, 1}},
                 {"sizeDelta", {0, 0}}};
    uitest::Load(
        h, json::array({Object("Target", {{{"type", "WidgetTestTarget"}}}),
                        Object("Canvas", {{{"type", "Canvas"}}},
                               {Object("Zoom",
                                       {PixelRect(track.x, track.y, track.w, track.h),
                                        {{"type", "Image"}},
                                        slider},
                                       {Object("Fill", {fill, {{"type", "Image"}}}),
                                        Object("Handle", {handle, {{"type", "Image"}}})})})}));
  }
  engine::Slider& S() { return h.Get<engine::Slider>("Canvas/Zoom"); }
  std::vector<float>& Values() { return h.Get<WidgetTestTarget>("Target").values; }
  support::Harness h;
  support::Player player{h};
};

// The track starts at x 100 and is 400 long, so a tap at 200 gives (200 - 100) / 400 = 0.25. The
// handle's and the fill's anchors carry the same fraction, which keeps them in step with the
// value.
TEST_F(Sliders, ClickSetsDragMovesAndTheEndsClamp) {
  Make("LeftToRight", {100, 100, 400, 40});
  player.Tap({200, 120});
  EXPECT_FLOAT_EQ(S().value, 0.25f) << "a press on the track jumps there";
  // Comparing the whole list also shows that one tap reports exactly one change.
  EXPECT_EQ(Values(), std::vector<float>{0.25f});
  EXPECT_FLOAT_EQ(h.Get<engine::RectTransform>("Canvas/Zoom/Handle").anchorMin.x, 0.25f);
  EXPECT_FLOAT_EQ(h.Get<engine::RectTransform>("Canvas/Zoom/Fill").anchorMax.x, 0.25f);

  // Grabbing the handle off its centre does not make it jump; it then follows the finger.
  player.PressAt({206, 120});
  // The handle's centre is at x 200, so this grab is 6 pixels off and that offset is kept. At 306
  // the value is (306 - 6 - 100) / 400 = 0.5; without the offset it would be 0.515.
  EXPECT_FLOAT_EQ(S().value, 0.25f);
  player.MoveOver({306, 120}, 10);
  EXPECT_NEAR(S().value, 0.5f, 1e-5);
  player.MoveOver({900, 120}, 5);
  EXPECT_FLOAT_EQ(S().value, 1) << "past the end of the track";
  player.MoveOver({-50, 120}, 5);
  EXPECT_FLOAT_EQ(S().value, 0) << "before its start";
  player.ReleaseAt({-50, 120});
  EXPECT_FLOAT_EQ(S().value, 0) << "letting go keeps the value";
  EXPECT_FLOAT_EQ(Values().back(), 0);
}

// The value comes from y alone: (400 - 100) / 400 = 0.75, while x stays at 120 throughout.
TEST_F(Sliders, VerticalSliderReadsHeight) {
  Make("BottomToTop", {100, 100, 40, 400});
  player.Drag({120, 100}, {120, 400}, 10);
  EXPECT_NEAR(S().value, 0.75f, 1e-5);
  EXPECT_FLOAT_EQ(h.Get<engine::RectTransform>("Canvas/Zoom/Handle").anchorMin.y, 0.75f);
}

// Calls the overlay from OnGUI, like the frame-time display.
class OverlayProbe final : public engine::Component {
 public:
  // This component is added in code and not from JSON, so it needs no registration.
  void OnGUI() override { engine::Gui::Label({10, 10, 200, 30}, "60 fps"); }
};

TEST(UiDrawing, CanvasesQueueTheirGraphicsBelowTheOverlay) {
  support::Harness h;
  // One and a half times the reference size, so each expected number below is the scene's number
  // times 1.5.
  h.runtime().screenSize = {1920, 1080};
  json hidden = Object("Hidden", {PixelRect(0, 0, 50, 50), {{"type", "Image"}}});
  hidden["active"] = false;
  uitest::Load(
      h,
      json::array({
          Object(
              "Canvas", {{{"type", "Canvas"}, {"sortOrder", 3}}},
              {Object("Label", {PixelRect(100, 100, 400, 50),
                                {{"type", "Text"},
                                 {"text", "Kills 3/5"},
                                 {"fontSize", 20},
                                 {"alignment", "MiddleCenter"},
                                 {"color", "#ff0000"}}}),
               Object("Frame",
                      {PixelRect(600, 100, 100, 80),
                       {{"type", "Image"}, {"border", {10, 10, 10, 10}}, {"imageType", "Sliced"}}}),
               Object("Bar", {PixelRect(800, 100, 200, 20),
                              {{"type", "Image"},
                               {"fillAmount", 0.25},
                               {"fillOrigin", 1},
                               {"imageType", "Filled"}}}),
               Object("Invisible",
                      {PixelRect(0, 0, 50, 50), {{"type", "Image"}, {"color", {1, 1, 1, 0}}}}),
               hidden}),
      }));
  // Slicing needs the texture's size: a border of 10 on a 40-pixel texture puts the corner cuts at
  // 10 / 40 = 0.25 in texture coordinates.
  h.Get<engine::Image>("Canvas/Frame").sprite = engine::UiTexture(
      engine::Texture::FromPixels(40, 40, std::vector<std::uint8_t>(40 * 40 * 4, 255), "frame"));
  h.scene().CreateObject("Overlay")->AddComponent<OverlayProbe>();
  h.Step();

  const auto& cmds = engine::Draw2D::Commands();
  // Twelve commands in all. The transparent image and the inactive object must add none. The count
  // is asserted because the checks below index up to 11.
  ASSERT_EQ(cmds.size(), 1u + 9u + 1u + 1u) << "label, nine slices, the bar, the overlay label";
  const auto& label = cmds[0];
  EXPECT_EQ(label.kind, engine::Draw2D::Command::kText);
  EXPECT_EQ(label.text, "Kills 3/5");
  EXPECT_FLOAT_EQ(label.style.size, 30) << "font size follows the canvas scale";
  EXPECT_EQ(label.style.align, engine::TextAlign::Center);
  EXPECT_EQ(label.style.valign, engine::TextVAlign::Middle);
  EXPECT_EQ(label.color, engine::Color::Red());
  EXPECT_TRUE(Near(label.rect, {150, 150, 600, 75}));
  // Every command but the last carries the canvas's sort order; the last one belongs to the
  // overlay and is checked at the end.
  for (std::size_t i = 0; i + 1 < cmds.size(); ++i) EXPECT_EQ(cmds[i].order, 3);

  // Corners keep 10 units (15 pixels at this scale); the middle stretches.
  EXPECT_TRUE(Near(cmds[1].rect, {900, 150, 15, 15}));
  EXPECT_TRUE(Near(cmds[1].uv, {0, 0, 0.25f, 0.25f}));
  EXPECT_TRUE(Near(cmds[5].rect, {915, 165, 120, 90}));
  EXPECT_TRUE(Near(cmds[9].rect, {1035, 255, 15, 15}));

  // The full bar runs from x 1200 to 1500. A quarter of its 300 pixels is 75, and filling from the
  // right leaves 1425 to 1500. The texture is cut to the same last quarter instead of being
  // squeezed.
  EXPECT_TRUE(Near(cmds[10].rect, {1425, 150, 75, 30})) << "a quarter, filled from the right";
  EXPECT_TRUE(Near(cmds[10].uv, {0.75f, 0, 0.25f, 1}));

  EXPECT_EQ(cmds[11].text, "60 fps");
  EXPECT_EQ(cmds[11].order, engine::Gui::kOrder);
}

}  // namespace
