// The hunt's dialogs without a mouse: the keyboard and a gamepad move a visible focus over the
// controls a pointer could press, Enter or A presses, B is the back key; a tap hides the focus.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Draw2D.h"
#include "engine/services/AdService.h"
#include "engine/ui/FocusNavigator.h"
#include "state/GameConstants.h"
#include "support/Harness.h"
#include "support/Player.h"
#include "ui/ControlsSettingsPanel.h"

namespace {
using engine::FocusNavigator;
using engine::Key;

constexpr const char* kPause = "Hunt/Dialogs/PauseDialog";

// Every test starts on the objective screen of mission 1 with ads off. The tests send keys, pad
// buttons and taps, then judge by the focused object's name, the drawn ring and the game's flags.
class KeyboardDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::AdService::SetShowAds(false);
    // Set before the load, because the hunt's set-up takes its mission from this value.
    GameConstants::levelNo = 1;
    h.LoadScene("HuntTest");
    h.Step(2);
  }
  // The ad switch is static and outlives the fixture, so it is put back for the tests that follow.
  void TearDown() override { engine::AdService::SetShowAds(true); }
  // Gives an empty string when nothing has the focus or its object is gone, so callers can compare
  // names without a null check. A navigator must exist, as `Current()` is used unchecked.
  std::string Focused() {
    const FocusNavigator::Target* t = FocusNavigator::Current()->focused();
    return t && t->object ? t->object->name : std::string();
  }
  // Clears the draw list and steps one frame, so an earlier frame's ring can't count. The ring is
  // known by its draw order alone. Each call therefore also moves the game on by a frame.
  bool RingDrawn() {
    engine::Draw2D::Clear();
    h.Step();
    for (const auto& c : engine::Draw2D::Commands())
      if (c.order == FocusNavigator::kOrder) return true;
    return false;
  }
  support::Harness h;
  // Built from `h`, so it must stay declared after it.
  support::Player p{h};
};

TEST_F(KeyboardDialogs, ArrowsEnterAndEscapeThroughTheObjectiveAndPauseDialogs) {
  ASSERT_TRUE(GameConstants::isShowingObjective);
  EXPECT_FALSE(RingDrawn()) << "no focus until a key asks for it";
  p.PressKey(Key::Down);
  EXPECT_EQ(Focused(), "BeginButton") << "the only control not under the dialog's dim";
  EXPECT_TRUE(RingDrawn());
  EXPECT_TRUE(GameConstants::isShowingObjective) << "the first key only shows the focus";
  p.PressKey(Key::Return);
  h.Step();
  EXPECT_FALSE(GameConstants::isShowingObjective);
  EXPECT_TRUE(GameConstants::isGameStarted);

  p.PressKey(Key::Escape);
  h.Step();
  ASSERT_TRUE(h.Object(kPause).activeSelf());
  p.PressKey(Key::Tab);
  EXPECT_EQ(Focused(), "ControlsButton") << "reading order: the corner's Controls first";
  p.PressKey(Key::Return);
  h.Step();
  EXPECT_FALSE(h.Object(kPause).activeSelf()) << "the Controls section stands in for the dialog";
  ASSERT_TRUE(h.Get<ControlsSettingsPanel>("Hunt/ControlsSettings").isOpen());
  // Tabs until the close button has the focus, so the test doesn't depend on how many controls the
  // panel holds. The limit of 20 ends the loop if the button is never reached.
  for (int i = 0; i < 20 && Focused() != "CloseButton"; ++i) p.PressKey(Key::Tab);
  p.PressKey(Key::Return);
  h.Step();
  ASSERT_TRUE(h.Object(kPause).activeSelf());
  EXPECT_TRUE(GameConstants::isGamePaused);
  // The focus starts afresh when the dialog returns: had it stayed on ControlsButton, this Tab
  // would have moved on to ResumeButton, as it does further down.
  p.PressKey(Key::Tab);
  EXPECT_EQ(Focused(), "ControlsButton");
  p.PressKey(Key::Down);
  EXPECT_EQ(Focused(), "ResumeButton");
  p.PressKey(Key::Down);
  EXPECT_EQ(Focused(), "RestartButton");
  p.PressKey(Key::Down);
  EXPECT_EQ(Focused(), "QuitButton");
  p.PressKey(Key::Down);
  EXPECT_EQ(Focused(), "QuitButton") << "nothing further down";
  p.PressKey(Key::Tab);
  EXPECT_EQ(Focused(), "ControlsButton") << "Tab wraps round";
  p.PressKey(Key::Tab);
  EXPECT_EQ(Focused(), "ResumeButton");
  p.PressKey(Key::Return);
  h.Step();
  EXPECT_FALSE(h.Object(kPause).activeSelf());
  EXPECT_FALSE(GameConstants::isGamePaused);
  EXPECT_FALSE(RingDrawn()) << "the HUD underneath has keys of its own";
}

TEST_F(KeyboardDialogs, TheFirstEnterPressesTheOnlyButtonOfACard) {
  ASSERT_TRUE(GameConstants::isShowingObjective);
  p.PressKey(Key::Return);
  h.Step();
  EXPECT_TRUE(GameConstants::isGameStarted) << "BEGIN is all the mission card offers";
  p.PressKey(Key::Escape);
  h.Step();
  ASSERT_TRUE(h.Object(kPause).activeSelf());
  // Pressing either Controls or Resume would have hidden the dialog, so its staying open shows
  // that this Enter pressed neither.
  p.PressKey(Key::Return);
  h.Step();
  EXPECT_TRUE(h.Object(kPause).activeSelf())
      << "with a choice the first Enter only shows the focus";
}

TEST_F(KeyboardDialogs, AGamepadPlaysTheSameAndATapHidesTheFocus) {
  auto& pad = engine::Input::Script();
  // Down and up get a frame each, so the press and the release are seen separately.
  auto press = [&](engine::GamepadButton b) {
    pad.PadButtonDown(b);
    h.Step();
    pad.PadButtonUp(b);
    h.Step();
  };
  press(engine::GamepadButton::DpadDown);
  EXPECT_EQ(Focused(), "BeginButton");
  press(engine::GamepadButton::A);
  h.Step();
  EXPECT_TRUE(GameConstants::isGameStarted);
  press(engine::GamepadButton::B);  // the back key: pause
  h.Step(3);
  ASSERT_TRUE(h.Object(kPause).activeSelf());
  // The first move in a newly opened dialog lands on its first control, even when the direction is
  // up.
  press(engine::GamepadButton::DpadUp);
  EXPECT_EQ(Focused(), "ControlsButton");
  press(engine::GamepadButton::DpadDown);
  EXPECT_EQ(Focused(), "ResumeButton");
  EXPECT_TRUE(RingDrawn());
  p.Tap({20, 700});  // on the dim, away from every button
  EXPECT_FALSE(RingDrawn()) << "a pointer player sees the dialog as written";
  // The tap must only hide the ring, not close the dialog or resume the hunt.
  EXPECT_TRUE(h.Object(kPause).activeSelf());
  p.Click("Hunt/Dialogs/PauseDialog/Panel/ResumeButton");
  EXPECT_FALSE(GameConstants::isGamePaused) << "taps work as before";
}

}  // namespace
