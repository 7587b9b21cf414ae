/*
 * Drives the look view through scripted fingers, mouse, gamepad and keys, and checks the angles it
 * ends at. Dragged pixels are divided by a pixels-per-degree rate and added to `rotationX` and
 * `rotationY`; a running frame then wraps and clamps these targets and eases the view part of the
 * way to them. Tests therefore read the targets right after a drag but call `Settle` before
 * comparing the view itself. The harness must exist before the rig, and the rig's constructor
 * resets the time scale to 1 and runs a frame, so a test changes the time scale only after
 * building it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "controls/ControlsRig.h"
#include "controls/OrvFPSTouchesHandler.h"
#include "controls/SmoothMouseLook.h"
#include "controls/TouchScriptNavy.h"
#include "engine/input/Input.h"
#include "state/GameConstants.h"
#include "state/LevelSelectionTable.h"

namespace {

using controlstest::Rig;
using controlstest::YawPitch;
using engine::Vec2;
// The engine's default limits, -360..360 yaw and -85..85 pitch.
const std::vector<SmoothMouseLook::Constraint> kNoRows;

TEST(TouchLook, DragPixelsBecomeDegreesByZoom) {
  struct Case {
    const char* what;
    bool sightRaised;
    float slider;  // < 0: the slider is never moved
    Vec2 drag;
    float yaw, pitch;
  };
  const Case cases[] = {
      {"lowered, right", false, -1, {50, 0}, 10, 0},
      {"lowered, up raises the view", false, -1, {0, 50}, 0, -10},
      {"lowered, down lowers it", false, -1, {0, -50}, 0, 10},
      {"raised at full zoom", true, 1, {50, 0}, 1, 0},
      {"raised at a tenth of the zoom", true, 0.1f, {95, 0}, 10, 0},
      {"raised, slider never touched", true, -1, {100, 0}, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    support::Harness h;
    Rig rig(h, kNoRows);
    // A negative `slider` skips this call and leaves the initial zoomed rate, which the last case
    // shows to be the full-zoom one: 100 pixels give 2 degrees.
    if (c.slider >= 0) rig.navy().updateTouchDragWithSlider(c.slider);
    rig.fpsPlayer().sightRaised = c.sightRaised;
    rig.Swipe(c.drag);
    EXPECT_NEAR(rig.look().rotationX, c.yaw, 1e-3);
    EXPECT_NEAR(rig.look().rotationY, c.pitch, 1e-3);
    rig.Settle();
    const Vec2 seen = YawPitch(rig.view().rotation());
    EXPECT_NEAR(seen.x, c.yaw, 0.05);
    EXPECT_NEAR(seen.y, c.pitch, 0.05);
  }
}

// The rate runs linearly from 5 to 50 pixels per degree, 5 + 45 * value: 0.5 gives 27.5.
TEST(TouchLook, SliderSetsTheZoomedTurnRate) {
  support::Harness h;
  Rig rig(h, kNoRows);
  // Defaults 5 and 50: a tenth of the zoom is 9.5 pixels per degree, full zoom 50.
  for (auto [v, d] : {std::pair{0.1f, 9.5f}, {0.5f, 27.5f}, {1.0f, 50.0f}}) {
    rig.navy().updateTouchDragWithSlider(v);
    EXPECT_FLOAT_EQ(rig.navy().ZoomedTouchDrag, d) << v;
  }
}

TEST(TouchLook, PitchStopsAtTheLimitsHoweverFarTheFingerGoes) {
  support::Harness h;
  Rig rig(h, kNoRows);
  // Each swipe asks for 60 degrees down, 120 in all, so the second one has to meet the limit of
  // 85.
  rig.Swipe({0, -300});
  rig.Swipe({0, -300});
  rig.Settle(2);
  EXPECT_FLOAT_EQ(rig.look().rotationY, 85);
  EXPECT_FLOAT_EQ(rig.look().inputY, 85);
  // Coming back up starts at once from the limit, not from 120 degrees beyond it.
  rig.Swipe({0, 100});
  // 100 pixels up are 20 degrees, taken from 85. Had the overshoot been kept, the result would be
  // 100 and still clamp to 85.
  EXPECT_NEAR(rig.look().rotationY, 65, 1e-3);
  // From 65, three swipes of 60 degrees up would reach -115, beyond the upper limit.
  for (int i = 0; i < 3; ++i) rig.Swipe({0, 300});
  rig.Settle();
  EXPECT_FLOAT_EQ(rig.look().rotationY, -85);
  EXPECT_NEAR(YawPitch(rig.view().rotation()).y, -85, 0.1);
}

TEST(TouchLook, YawPastAFullTurnWrapsWithoutAJump) {
  support::Harness h;
  Rig rig(h, kNoRows);
  // The target is written directly, without a drag, so the view settles at exactly the angle the
  // wrap starts from.
  rig.look().rotationX = 350;
  rig.Settle();
  const engine::Quat before = rig.view().rotation();
  rig.look().rotationX = 370;
  h.Step();
  EXPECT_FLOAT_EQ(rig.look().rotationX, 10);
  // 350 and 10 are 20 degrees apart: one frame closes 35 % of that, not a turn of 340.
  const float moved = glm::degrees(glm::angle(glm::inverse(before) * rig.view().rotation()));
  EXPECT_NEAR(moved, 7, 0.5);
  rig.Settle();
  EXPECT_NEAR(YawPitch(rig.view().rotation()).x, 10, 0.05);
}

// The angle is reduced to its remainder by 360 before the limits apply: 370 becomes 10 rather than
// stopping at 360, and exactly 360 becomes 0. The sign survives, so -430 becomes -70 and not 290,
// which would clamp to 70.
TEST(TouchLook, ClampAngleKeepsTheSignOfTheRemainder) {
  struct Case {
    float angle, min, max, out;
  };
  const Case cases[] = {{370, -360, 360, 10}, {-370, -360, 360, -10}, {360, -360, 360, 0},
                        {720.5f, -360, 360, 0.5f}, {100, -70, 70, 70}, {-430, -70, 70, -70}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(SmoothMouseLook::ClampAngle(c.angle, c.min, c.max), c.out) << c.angle;
}

TEST(TouchLook, LimitsComeFromTheCurrentMissionsRow) {
  {
    support::Harness h;
    // Set before the rig is built, because its constructor already runs the first frame. With an
    // empty list the mission number makes no difference.
    GameConstants::levelNo = 2;
    Rig rig(h, kNoRows);
    EXPECT_EQ(rig.look().minimumX, -360);
    EXPECT_EQ(rig.look().maximumX, 360);
    EXPECT_EQ(rig.look().minimumY, -85);
    EXPECT_EQ(rig.look().maximumY, 85);
  }
  {
    support::Harness h;
    GameConstants::levelNo = 2;
    // Mission numbers start at 1, so mission 2 takes the middle row. The three rows all differ, so
    // picking a neighbour would fail the checks below.
    Rig rig(h, std::vector<SmoothMouseLook::Constraint>{{-10, 10, -5, 5}, {-70, 70, -10, 30}, {-20, 20, -1, 1}});
    EXPECT_EQ(rig.look().minimumX, -70);
    EXPECT_EQ(rig.look().maximumX, 70);
    EXPECT_EQ(rig.look().minimumY, -10);
    EXPECT_EQ(rig.look().maximumY, 30);
    // 500 pixels are 100 degrees and 400 are 80, both well past this row's 70 and 30.
    rig.Swipe({500, 0});
    rig.Swipe({0, -400});
    rig.Settle();
    const Vec2 seen = YawPitch(rig.view().rotation());
    EXPECT_NEAR(seen.x, 70, 0.05);
    EXPECT_NEAR(seen.y, 30, 0.05);
  }
}

TEST(TouchLook, EveryMissionHasALookoutRow) {
  support::Harness h;
  // No rows are passed, so the look view keeps those of its prefab, which are what this test is
  // about.
  Rig rig(h);
  const std::vector<SmoothMouseLook::Constraint>& rows = rig.look().constraint;
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(LevelSelectionTable::kMissionCount))
      << "one row per mission";
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i + 1);
    // The horizon straight ahead is always inside the limits.
    EXPECT_LT(rows[i].minX, 0);
    EXPECT_GT(rows[i].maxX, 0);
    EXPECT_LT(rows[i].minY, 0);
    EXPECT_GT(rows[i].maxY, 0);
  }
}

TEST(TouchLook, FrozenTimeHoldsTheViewThenItGlidesToTheClampedAngles) {
  support::Harness h;
  Rig rig(h, kNoRows);
  engine::Time::SetTimeScale(0);
  const engine::Quat still = rig.view().rotation();
  // Drags still add to the targets while time stands still: 600 pixels make 120 degrees of yaw,
  // and 900 down make 180 of pitch, which the first running frame cuts to 85.
  rig.Swipe({600, 0});
  rig.Swipe({0, -900});
  h.Step(30);
  EXPECT_EQ(rig.view().rotation(), still);
  EXPECT_FLOAT_EQ(rig.look().rotationX, 120);  // unclamped until a frame runs

  engine::Time::SetTimeScale(1);
  h.Step();
  EXPECT_FLOAT_EQ(rig.look().rotationY, 85);
  const float first = glm::degrees(glm::angle(glm::inverse(still) * rig.view().rotation()));
  EXPECT_GT(first, 1);
  EXPECT_LT(first, 100);  // a glide, not a snap
  rig.Settle();
  const Vec2 seen = YawPitch(rig.view().rotation());
  EXPECT_NEAR(seen.x, 120, 0.1);
  EXPECT_NEAR(seen.y, 85, 0.1);
}

TEST(TouchLook, HalfTimeScaleSettlesAsFastInRealTime) {
  auto framesToSettle = [](float scale) {
    support::Harness h;
    Rig rig(h, kNoRows);
    engine::Time::SetTimeScale(scale);
    h.Step(60);  // the smoothed frame time follows the new scale
    rig.look().rotationX = 40;
    int frames = 0;
    // The frame cap ends the loop if the view never comes within half a degree of the target.
    while (std::abs(YawPitch(rig.view().rotation()).x - 40) > 0.5f && frames < 600) {
      h.Step();
      ++frames;
    }
    return frames;
  };
  const int full = framesToSettle(1);
  // Without this, a view that snapped at either scale would pass the comparison below.
  EXPECT_GT(full, 3);
  EXPECT_NEAR(framesToSettle(0.5f), full, 1);
}

TEST(TouchLook, OnlyDragsThatBeginOnTheSurfaceTurnTheView) {
  support::Harness h;
  Rig rig(h, kNoRows);
  rig.player.Drag(controlstest::kFireButton, controlstest::kFireButton + Vec2{300, 0});
  // The handle reaches from y = 160 to 210, so a press at 205 is still on it. The finger then
  // crosses the open surface, but the drag belongs to the control it started on.
  rig.player.Drag(controlstest::kHandleAtRest + Vec2{0, 20}, controlstest::kHandleAtRest + Vec2{-300, 0});
  EXPECT_EQ(rig.look().rotationX, 0);
  EXPECT_EQ(rig.look().rotationY, 0);
  // Shows that the surface still responds; otherwise the zeros above could come from dead input.
  rig.Swipe({50, 0});
  EXPECT_NEAR(rig.look().rotationX, 10, 1e-3);
}

TEST(TouchLook, AMouseDragOnTheSurfaceIsAFingerDrag) {
  support::Harness h;
  Rig rig(h, kNoRows);
  auto& script = engine::Input::Script();
  script.MouseMove(controlstest::kOpenField);
  script.MouseDown(0, controlstest::kOpenField);
  h.Step();
  // Five moves of 10 pixels, one per frame, add up to the 50 pixels that a finger turns into 10
  // degrees. The button is released at the last position, so the release adds no travel.
  for (int i = 1; i <= 5; ++i) {
    script.MouseMove(controlstest::kOpenField + Vec2{10.0f * static_cast<float>(i), 0});
    h.Step();
  }
  script.MouseUp(0, controlstest::kOpenField + Vec2{50, 0});
  h.Step();
  EXPECT_NEAR(rig.look().rotationX, 10, 1e-3);
}

TEST(TouchLook, EventsAreRepublishedAndHandlersLeaveWithTheScene) {
  using Pos = engine::Event<Vec2>;
  {
    support::Harness h;
    Rig rig(h, kNoRows);
    controlstest::Recorder<Vec2> begin(TouchScriptNavy::onTouchBeginEvent);
    controlstest::Recorder<Vec2> move(TouchScriptNavy::onTouchMovEvent);
    controlstest::Recorder<Vec2> end(TouchScriptNavy::onTouchEndEvent);
    rig.Swipe({40, 0}, 4);
    ASSERT_EQ(begin.calls.size(), 1u);
    EXPECT_EQ(std::get<0>(begin.calls[0]), controlstest::kOpenField);  // where the finger went down
    EXPECT_EQ(move.calls.size(), 4u);
    ASSERT_EQ(end.calls.size(), 1u);
    EXPECT_EQ(std::get<0>(end.calls[0]), (controlstest::kOpenField + Vec2{40, 0}));
    // One handler is attached while the scene lives, which gives the empty lists after the block
    // their meaning.
    EXPECT_EQ(OrvFPSTouchesHandler::onTouchMovEvent.Count(), 1u);
  }
  const Pos* lists[] = {&OrvFPSTouchesHandler::onTouchBeginEvent, &OrvFPSTouchesHandler::onTouchMovEvent,
                        &OrvFPSTouchesHandler::onTouchEndEvent};
  // These events belong to the class and outlive the scene, so a handler left behind would be
  // called on a destroyed object by a later test.
  for (const Pos* l : lists) EXPECT_TRUE(l->Empty());
}

TEST(TouchLook, GamepadLookStickSlowsWithTheZoom) {
  auto yawAfterHalfASecond = [](bool zoomed) {
    support::Harness h;
    Rig rig(h, kNoRows);
    if (zoomed) {
      rig.fpsPlayer().sightRaised = true;
      rig.navy().updateTouchDragWithSlider(1);
    }
    engine::Input::Script().PadAxis(engine::GamepadAxis::RightX, 1);
    // Half a second at 600 pixels a second is 300 pixels: 60 degrees at 5 pixels per degree, 6 at
    // 50.
    h.Step(30);
    engine::Input::Script().PadAxis(engine::GamepadAxis::RightX, 0);
    h.Step(2);
    return rig.look().rotationX;
  };
  // 600 pixels a second at full deflection: 120 degrees a second lowered, 12 at full zoom.
  EXPECT_NEAR(yawAfterHalfASecond(false), 60, 4.5);
  EXPECT_NEAR(yawAfterHalfASecond(true), 6, 0.45);
}

TEST(TouchLook, ArrowKeysAndWasdAimAsTheStickDoes) {
  struct Case {
    engine::Key key;
    engine::GamepadAxis axis;
    float deflection;
  };
  // Runs one input in a rig of its own, so the key and the stick both start from zero angles.
  // `hold` is called only once the rig exists, first to press and then to release.
  auto after = [](const std::function<void(bool)>& hold) {
    support::Harness h;
    Rig rig(h, kNoRows);
    hold(true);
    h.Step(30);
    hold(false);
    h.Step(2);
    return Vec2{rig.look().rotationX, rig.look().rotationY};
  };
  for (const Case c : {Case{engine::Key::Right, engine::GamepadAxis::RightX, 1},
                       Case{engine::Key::A, engine::GamepadAxis::RightX, -1},
                       Case{engine::Key::Up, engine::GamepadAxis::RightY, -1},
                       Case{engine::Key::S, engine::GamepadAxis::RightY, 1}}) {
    SCOPED_TRACE(static_cast<int>(c.key));
    const Vec2 byKey = after([&](bool down) {
      if (down)
        engine::Input::Script().KeyDown(c.key);
      else
        engine::Input::Script().KeyUp(c.key);
    });
    const Vec2 byStick =
        after([&](bool down) { engine::Input::Script().PadAxis(c.axis, down ? c.deflection : 0); });
    // Two inputs that did nothing would agree perfectly, so the key has to turn the view first.
    // The sum covers both axes, since each case uses just one.
    EXPECT_GT(std::abs(byKey.x) + std::abs(byKey.y), 20) << "the view turned";
    EXPECT_NEAR(byKey.x, byStick.x, 1);
    EXPECT_NEAR(byKey.y, byStick.y, 1);
  }
}

}  // namespace
