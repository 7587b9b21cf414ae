/*
 * Drives InputControl with scripted keys, pad input and on-screen presses, and checks the fields
 * it leaves for the player. Input is queued first and a frame then carries it into the record, so
 * a check reads the state of the latest frame. Many fields are either holds, true while the input
 * is down, or presses, true for a single frame. Each test that runs frames builds its own harness
 * and rig.
 */
#include <gtest/gtest.h>

#include <vector>

#include "controls/ControlsRig.h"
#include "controls/InputControl.h"
#include "engine/input/Input.h"

namespace {

using controlstest::Rig;
using engine::Key;
using engine::Vec2;

engine::ScriptedInput& Script() { return engine::Input::Script(); }

TEST(InputControl, FireButtonHoldsWhileKeyAndClickFireOnce) {
  support::Harness h;
  Rig rig(h, std::vector<SmoothMouseLook::Constraint>{});
  InputControl& in = rig.input();

  rig.player.PressAt(controlstest::kFireButton);
  EXPECT_TRUE(in.fireHoldUI);
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(in.fireHold) << "frame " << i;
    h.Step();
  }
  rig.player.ReleaseAt(controlstest::kFireButton);
  EXPECT_FALSE(in.fireHoldUI);
  EXPECT_FALSE(in.fireHold);

  // Space is the keyboard's trigger: one shot per press, however long it is held.
  Script().KeyDown(Key::Space);
  h.Step();
  EXPECT_TRUE(in.fireHold);
  h.Step();
  EXPECT_FALSE(in.fireHold);
  Script().KeyUp(Key::Space);
  h.Step();
  EXPECT_FALSE(in.fireHold);

  // The gamepad's right trigger holds like the on-screen button, past a light touch.
  Script().PadAxis(engine::GamepadAxis::RightTrigger, 0.05f);
  // The trigger's threshold lies between the two values used here: 0.05 is ignored and 0.6 counts
  // as held on every frame, unlike Space, which gives one frame.
  h.Step(2);
  EXPECT_FALSE(in.fireHold);
  Script().PadAxis(engine::GamepadAxis::RightTrigger, 0.6f);
  h.Step(3);
  EXPECT_TRUE(in.fireHold);
}

TEST(InputControl, ReloadButtonHoldsWhileKeyReloadsOnce) {
  support::Harness h;
  Rig rig(h, std::vector<SmoothMouseLook::Constraint>{});
  InputControl& in = rig.input();
  rig.player.PressAt(controlstest::kReloadButton);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(in.reloadPress) << "frame " << i;
    h.Step();
  }
  rig.player.ReleaseAt(controlstest::kReloadButton);
  EXPECT_FALSE(in.reloadPress);

  Script().KeyDown(Key::R);
  h.Step();
  EXPECT_TRUE(in.reloadPress);
  h.Step();
  EXPECT_FALSE(in.reloadPress);
}

TEST(InputControl, OtherButtonsLeaveTheRecordAlone) {
  support::Harness h;
  Rig rig(h, std::vector<SmoothMouseLook::Constraint>{});
  InputControl& in = rig.input();
  rig.player.PressAt(controlstest::kZoomButton);
  EXPECT_FALSE(in.fireHoldUI);
  EXPECT_FALSE(in.reloadHoldUI);
  EXPECT_FALSE(in.fireHold);
  EXPECT_FALSE(in.reloadPress);
  // A release of another button does not let go of a held fire button either.
  in.ButtonDown(&h.Object("Canvas/FireButton"));
  rig.player.ReleaseAt(controlstest::kZoomButton);
  EXPECT_TRUE(in.fireHoldUI);
  // A null sender is ignored in both directions: the flag latched above survives the null release.
  in.ButtonDown(nullptr);
  in.ButtonUp(nullptr);
  EXPECT_TRUE(in.fireHoldUI);
}

TEST(InputControl, RestartGuardStopsFireAndFreezesTheRest) {
  support::Harness h;
  Rig rig(h, std::vector<SmoothMouseLook::Constraint>{});
  InputControl& in = rig.input();
  Script().KeyDown(Key::D);
  // No Step follows, yet moveX is checked below, so the press itself has to run a frame for the
  // queued D key to reach the record.
  rig.player.PressAt(controlstest::kFireButton);
  EXPECT_TRUE(in.fireHold);
  EXPECT_EQ(in.moveX, 1);

  rig.fpsPlayer().levelRestarting = true;
  // D is let go while the guard is on. Fire is forced off, but the movement fields are left
  // unwritten rather than zeroed, so moveX still shows 1 three frames later.
  Script().KeyUp(Key::D);
  h.Step(3);
  EXPECT_FALSE(in.fireHold);
  EXPECT_EQ(in.moveX, 1);
  EXPECT_TRUE(in.rightHold);

  rig.fpsPlayer().levelRestarting = false;
  // One frame without the guard catches up with the real input: the finger never left the fire
  // button, so fire returns, and the missed release of D brings moveX to 0.
  h.Step();
  EXPECT_TRUE(in.fireHold);
  EXPECT_EQ(in.moveX, 0);
}

TEST(InputControl, MovementButtons) {
  struct Case {
    std::vector<Key> keys;
    float x, y;
  };
  // Opposite keys cancel to 0. A diagonal gives 1 on both axes: the record does not scale it down
  // to unit length.
  const Case cases[] = {{{Key::A}, -1, 0},        {{Key::D}, 1, 0},  {{Key::A, Key::D}, 0, 0},
                        {{Key::W}, 0, 1},         {{Key::S}, 0, -1}, {{Key::W, Key::S}, 0, 0},
                        {{Key::W, Key::D}, 1, 1}, {{}, 0, 0}};
  support::Harness h;
  Rig rig(h, std::vector<SmoothMouseLook::Constraint>{});
  InputControl& in = rig.input();
  for (const Case& c : cases) {
    for (Key k : c.keys) Script().KeyDown(k);
    h.Step();
    EXPECT_EQ(in.moveXButton, c.x) << c.keys.size();
    EXPECT_EQ(in.moveYButton, c.y) << c.keys.size();
    EXPECT_EQ(in.moveX, c.x);
    EXPECT_EQ(in.moveY, c.y);
    for (Key k : c.keys) Script().KeyUp(k);
    h.Step();
  }
}

TEST(InputControl, RadialDeadZone) {
  struct Case {
    float length, out;
  };
  // Up to the dead zone the result is 0; beyond it the rest is stretched to the full range: (0.575
  // - 0.15) / (1 - 0.15) = 0.5, and 1 stays 1. The zero vector must also give a plain 0, as it has
  // no direction to normalize.
  const Case cases[] = {{0, 0}, {0.1f, 0}, {0.149f, 0}, {0.575f, 0.5f}, {1, 1}};
  const Vec2 diagonal = glm::normalize(Vec2{1, 1});
  for (const Case& c : cases) {
    const Vec2 out = InputControl::RadialDeadZone(diagonal * c.length, 0.15f);
    EXPECT_NEAR(glm::length(out), c.out, 1e-5) << c.length;
    if (c.out > 0) {
      EXPECT_NEAR(out.x, out.y, 1e-6) << "direction kept";
    }
  }
}

TEST(InputControl, SticksFeedMoveAndLook) {
  support::Harness h;
  Rig rig(h, std::vector<SmoothMouseLook::Constraint>{});
  InputControl& in = rig.input();
  Script().PadAxis(engine::GamepadAxis::LeftX, 0.575f);
  Script().PadAxis(engine::GamepadAxis::RightX, 0.1f);
  h.Step(2);
  // The left stick's 0.575 leaves the dead zone as 0.5, while the right stick's 0.1 is below 0.15
  // and gives exactly 0.
  EXPECT_NEAR(in.moveX, 0.5f, 1e-4);
  EXPECT_EQ(in.lookX, 0) << "inside the dead zone";
  // A key and the stick together never leave [-1, 1].
  Script().KeyDown(Key::D);
  h.Step();
  // Key and stick would add up to 1 + 0.5, so the sum is cut to 1.
  EXPECT_EQ(in.moveX, 1);
  Script().PadAxis(engine::GamepadAxis::RightX, 0.575f);
  h.Step(2);
  // x |x| at 60 frames per second.
  EXPECT_NEAR(in.lookX, 0.25f, 1e-3);
  EXPECT_NEAR(InputControl::AccelerateInput(-1), -engine::Time::smoothDeltaTime() * 60, 1e-5);
}

TEST(InputControl, DirectionPadPressesOncePerPush) {
  support::Harness h;
  Rig rig(h, std::vector<SmoothMouseLook::Constraint>{});
  InputControl& in = rig.input();
  using B = engine::GamepadButton;
  // One row is one frame: the buttons that change before it, then the state expected after it. The
  // press flag is true only in the row where its hold begins, and a new push after a release
  // counts again.
  struct Frame {
    std::vector<B> down, up;
    bool leftHold, leftPress, rightHold, rightPress;
  };
  const Frame frames[] = {
      {{B::DpadLeft}, {}, true, true, false, false},
      {{}, {}, true, false, false, false},
      {{}, {}, true, false, false, false},
      {{B::DpadRight}, {B::DpadLeft}, false, false, true, true},
      {{}, {}, false, false, true, false},
      {{B::DpadLeft}, {B::DpadRight}, true, true, false, false},
      {{}, {B::DpadLeft}, false, false, false, false},
      {{B::DpadLeft}, {}, true, true, false, false},
  };
  int i = 0;
  for (const Frame& f : frames) {
    // Releases and presses are both queued before the single Step, so a switch from left to right
    // happens within one frame, with no neutral frame between.
    for (B b : f.up) Script().PadButtonUp(b);
    for (B b : f.down) Script().PadButtonDown(b);
    h.Step();
    SCOPED_TRACE(i++);
    EXPECT_EQ(in.xboxDpadLeftHold, f.leftHold);
    EXPECT_EQ(in.xboxDpadLeftPress, f.leftPress);
    EXPECT_EQ(in.xboxDpadRightHold, f.rightHold);
    EXPECT_EQ(in.xboxDpadRightPress, f.rightPress);
  }
  Script().PadButtonUp(B::DpadLeft);
  Script().PadButtonDown(B::DpadUp);
  h.Step();
  EXPECT_TRUE(in.xboxDpadUpHold);
  EXPECT_TRUE(in.xboxDpadUpPress);
  EXPECT_FALSE(in.xboxDpadDownHold);
  h.Step();
  EXPECT_FALSE(in.xboxDpadUpPress);
}

TEST(InputControl, ActionInputsHeldPressedReleased) {
  struct Case {
    Key key;
    // A pointer to member lets one loop check any of the flags, including several fed by the same
    // key, such as jumpHold and jumpPress.
    bool InputControl::*field;
    enum { Held, Pressed, Released } kind;
  };
  const Case cases[] = {
      {Key::Space, &InputControl::jumpHold, Case::Held},
      {Key::Space, &InputControl::jumpPress, Case::Pressed},
      {Key::C, &InputControl::crouchHold, Case::Held},
      {Key::F, &InputControl::useHold, Case::Held},
      {Key::F, &InputControl::usePress, Case::Pressed},
      {Key::F, &InputControl::usePressUp, Case::Released},
      {Key::V, &InputControl::toggleCameraDown, Case::Pressed},
      {Key::P, &InputControl::pausePress, Case::Pressed},
      {Key::B, &InputControl::fireModePress, Case::Pressed},
      {Key::Alpha3, &InputControl::selectWeap3Press, Case::Pressed},
      {Key::Alpha0, &InputControl::selectWeap0Press, Case::Pressed},
  };
  support::Harness h;
  Rig rig(h, std::vector<SmoothMouseLook::Constraint>{});
  InputControl& in = rig.input();
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.key));
    Script().KeyDown(c.key);
    h.Step();
    // In the first frame of a press, Held and Pressed are both true and only Released is not. The
    // next frame tells Held from Pressed.
    EXPECT_EQ(in.*c.field, c.kind != Case::Released) << "down frame";
    h.Step();
    EXPECT_EQ(in.*c.field, c.kind == Case::Held) << "held frame";
    Script().KeyUp(c.key);
    h.Step();
    EXPECT_EQ(in.*c.field, c.kind == Case::Released) << "up frame";
    // One more frame is needed because a Released flag is true in the frame the key goes up and
    // must clear after it.
    h.Step();
    EXPECT_FALSE(in.*c.field) << "after";
  }
  // Fields the record carries for the controller but never writes.
  EXPECT_FALSE(in.zoomPress || in.moveHold || in.movePress || in.throwHold);
}

}  // namespace
