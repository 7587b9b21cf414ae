#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "controls/ControlsRig.h"
#include "controls/DemoSlider.h"
#include "controls/PinchZoomScript.h"
#include "controls/SliderController.h"
#include "controls/TouchesHandler.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"

namespace {

using controlstest::Recorder;
using controlstest::Rig;
using engine::Vec2;

TEST(ZoomSlider, HandleFollowsTheFingerBetweenTheStops) {
  struct Case {
    const char* what;
    float first, second;  // two drags, pixels up
    float height, value;
  };
  // The prefab's lever is 400 high and its handle 50: the top stop is at 350.
  const Case cases[] = {
      {"inside", 175, 0, 175, 0.4375f},
      {"in two drags", 100, 75, 175, 0.4375f},
      {"to the top stop", 350, 0, 350, 1},
      {"past the top", 300, 300, 350, 1},
      {"just under the top", 349, 0, 349, 349.0f / 400},
      {"below the bottom", 100, -300, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::Harness h;
    Rig rig(h);
    EXPECT_EQ(rig.slider().maxYRect, 400);
    rig.DragHandle(c.first);
    if (c.second != 0) rig.DragHandle(c.second);
    EXPECT_NEAR(rig.handleHeight(), c.height, 1e-3);
    EXPECT_NEAR(rig.slider().sliderValue, c.value, 1e-5);
  }
}

TEST(ZoomSlider, EveryDragStepPublishesAndLiftingChangesNothing) {
  support::Harness h;
  Rig rig(h);
  Recorder<float> values(SliderController::onSliderValueChange);
  Recorder<bool> background(SliderController::OnSetZoomBG);
  Recorder<> top(SliderController::OnTutorialSliderDelegate);
  Recorder<const std::string&> labels(SliderController::OnUpdateXFactor);

  rig.DragHandle(400, 8);  // 50 pixels a step: the top is reached on the seventh
  ASSERT_EQ(values.calls.size(), 8u);
  EXPECT_EQ(background.calls.size(), 8u);
  EXPECT_EQ(labels.calls.size(), 8u);
  EXPECT_EQ(top.calls.size(), 2u);  // the seventh and the eighth step end at the top
  EXPECT_FLOAT_EQ(std::get<0>(values.calls[0]), 0.125f);
  EXPECT_EQ(std::get<0>(values.calls[7]), 1.0f);
  EXPECT_EQ(std::get<0>(labels.calls[7]), "6x");
  EXPECT_TRUE(std::get<0>(background.calls[0]));

  // Holding the finger still and lifting it leaves the zoom where it was.
  const std::size_t before = values.calls.size();
  h.Step(10);
  EXPECT_EQ(values.calls.size(), before);
  EXPECT_EQ(rig.slider().sliderValue, 1);

  // Pushing against the bottom stop still publishes, with the background off.
  rig.DragHandle(-500, 5);
  EXPECT_EQ(std::get<0>(values.calls.back()), 0.0f);
  EXPECT_FALSE(std::get<0>(background.calls.back()));
  EXPECT_EQ(std::get<0>(labels.calls.back()), "1x");
  rig.DragHandle(-100, 4);
  EXPECT_EQ(values.calls.size(), before + 9);
  EXPECT_EQ(top.calls.size(), 2u);
}

TEST(ZoomSlider, MagnificationLabel) {
  struct Case {
    float value;
    int factor;
    const char* label;
  };
  const Case cases[] = {{0, 6, "1x"},      {0.01f, 6, "1x"}, {0.5f, 6, "3x"}, {0.51f, 6, "4x"},
                        {0.4375f, 6, "3x"}, {1, 6, "6x"},     {1, 4, "4x"},    {0, 0, "1x"}};
  for (const Case& c : cases)
    EXPECT_EQ(SliderController::XFactorLabel(c.value, c.factor), c.label) << c.value << " of " << c.factor;
}

TEST(ZoomSlider, DemoLabelShowsTheValue) {
  support::Harness h;
  Rig rig(h);
  rig.DragHandle(175);
  EXPECT_EQ(rig.player.TextOf("Canvas/ZoomSlider/ValueLabel"), "0.4375");
  rig.DragHandle(500);
  EXPECT_EQ(rig.player.TextOf("Canvas/ZoomSlider/ValueLabel"), "1");
  // Values a sum of drags gives carry float noise; the label shows plain decimals.
  struct Case {
    float value;
    const char* label;
  };
  const Case cases[] = {{std::nextafter(0.72f, 1.0f), "0.72"},
                        {0.1f + 0.2f, "0.3"},
                        {std::nextafter(0.5f, 0.0f), "0.5"},
                        {0.0000625f, "0.000063"},
                        {0, "0"},
                        {-0.0f, "0"}};
  auto& demo = h.Get<DemoSlider>("Canvas/ZoomSlider/DemoSlider");
  for (const Case& c : cases) {
    demo.sliderValueChange(c.value);
    EXPECT_EQ(rig.player.TextOf("Canvas/ZoomSlider/ValueLabel"), c.label) << c.value;
  }
}

TEST(ZoomSlider, HiddenSliderKeepsItsValueAndIgnoresDrags) {
  support::Harness h;
  Rig rig(h);
  rig.DragHandle(100);
  h.Object("Canvas/ZoomSlider").SetActive(false);
  EXPECT_TRUE(TouchesHandler::THonDrag.Empty());
  // A swipe where the slider was now lands on the drag surface and turns the view instead.
  rig.player.Drag(controlstest::kHandleAtRest, controlstest::kHandleAtRest + Vec2{0, 100});
  EXPECT_FLOAT_EQ(rig.slider().sliderValue, 0.25f);
  h.Object("Canvas/ZoomSlider").SetActive(true);
  h.Step();
  EXPECT_FLOAT_EQ(rig.slider().sliderValue, 0.25f);
  EXPECT_NEAR(rig.handleHeight(), 100, 1e-3);
}

TEST(ZoomSlider, WheelAndLeftTriggerMoveTheHandle) {
  support::Harness h;
  Rig rig(h);
  Recorder<float> values(SliderController::onSliderValueChange);
  rig.player.Scroll(2);  // 40 units a notch
  EXPECT_NEAR(rig.handleHeight(), 80, 1e-3);
  EXPECT_FLOAT_EQ(rig.slider().sliderValue, 0.2f);
  rig.player.Scroll(-5);
  EXPECT_EQ(rig.handleHeight(), 0);
  EXPECT_EQ(values.calls.size(), 2u);

  auto& script = engine::Input::Script();
  script.PadAxis(engine::GamepadAxis::LeftTrigger, 1);
  h.Step();
  EXPECT_EQ(rig.slider().sliderValue, 1);
  script.PadAxis(engine::GamepadAxis::LeftTrigger, 0.5f);
  h.Step();
  EXPECT_NEAR(rig.handleHeight(), 175, 0.5);
  // A trigger at rest does not fight the finger.
  script.PadAxis(engine::GamepadAxis::LeftTrigger, 0);
  h.Step();
  EXPECT_EQ(rig.slider().sliderValue, 0);
  rig.DragHandle(100);
  h.Step(10);
  EXPECT_FLOAT_EQ(rig.slider().sliderValue, 0.25f);
}

// Pinch: fingers at `a` and `b` go down, then each moves by its step for a few frames.
struct Pinch {
  std::vector<Vec2> start, step;
};

float FovAfter(const Pinch& p, int frames) {
  support::Harness h;
  engine::Camera* cam = nullptr;
  h.BuildScene("pinch", [&](engine::Scene& s) {
    engine::GameObject* g = s.CreateObject("MainCamera");
    g->tag = "MainCamera";
    cam = g->AddComponent<engine::Camera>();
    s.CreateObject("Pinch")->AddComponent<PinchZoomScript>();
  });
  auto& script = engine::Input::Script();
  for (std::size_t i = 0; i < p.start.size(); ++i) script.TouchDown(static_cast<int>(i), p.start[i]);
  h.Step();
  for (int f = 1; f <= frames; ++f) {
    for (std::size_t i = 0; i < p.start.size(); ++i)
      script.TouchMove(static_cast<int>(i), p.start[i] + p.step[i] * static_cast<float>(f));
    h.Step();
  }
  return cam->fieldOfView;
}

TEST(PinchZoom, TwoMovingFingersZoomOneOrThreeDoNot) {
  struct Case {
    const char* what;
    Pinch pinch;
    float fov;  // from 60, after 5 frames
  };
  const Case cases[] = {
      {"apart narrows", {{{500, 360}, {700, 360}}, {{-10, 0}, {10, 0}}}, 55},
      {"together widens", {{{500, 360}, {700, 360}}, {{10, 0}, {-10, 0}}}, 65},
      {"side by side widens", {{{500, 360}, {700, 360}}, {{0, 10}, {0, 10}}}, 65},
      {"one finger of two still", {{{500, 360}, {700, 360}}, {{-10, 0}, {0, 0}}}, 60},
      {"one finger", {{{500, 360}}, {{-10, 0}}}, 60},
      {"three fingers", {{{500, 360}, {700, 360}, {600, 200}}, {{-10, 0}, {10, 0}, {0, -10}}}, 60},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(FovAfter(c.pinch, 5), c.fov) << c.what;
}

TEST(PinchZoom, StopsNearItsEnds) {
  // Apart stops once the view is no wider than 45, together once it is 70.
  EXPECT_FLOAT_EQ(FovAfter({{{300, 360}, {900, 360}}, {{-2, 0}, {2, 0}}}, 40), 45);
  EXPECT_FLOAT_EQ(FovAfter({{{300, 360}, {900, 360}}, {{2, 0}, {-2, 0}}}, 40), 70);
}

}  // namespace
