// The game from its first screen with the keyboard alone, and with a gamepad: the loading
// scene, the movie, the main menu, the settings and their Controls section, the level strip
// and into mission 1. Every press goes through the focus, never through a pointer.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/services/AdService.h"
#include "engine/services/MoviePlayer.h"
#include "engine/ui/FocusNavigator.h"
#include "state/GameSettings.h"
#include "state/LevelSelectionTable.h"
#include "support/Harness.h"
#include "support/Player.h"
#include "ui/ControlsSettingsPanel.h"

namespace {
using engine::FocusNavigator;
using engine::Key;

// Each test gets a fresh fixture, so the harness and the player start anew every time. The tests
// move the focus with keys or pad buttons and check where it landed by the name of the focused
// object.
class KeyboardMenus : public ::testing::Test {
 protected:
  // The ads switch is static and outlives the fixture, so TearDown has to turn it back on for
  // whatever test runs next in the process.
  void SetUp() override { engine::AdService::SetShowAds(false); }
  void TearDown() override { engine::AdService::SetShowAds(true); }

  // Gives an empty string when nothing holds the focus, so a comparison with a button's name
  // simply fails. It does need a current navigator, since Current() is dereferenced unchecked.
  std::string Focused() {
    const FocusNavigator::Target* t = FocusNavigator::Current()->focused();
    return t && t->object ? t->object->name : std::string();
  }
  // Tab until the focus is on `name` (the whole round at most), then Enter.
  bool TabTo(const std::string& name) {
    // The focus is compared before each press, so no Tab is sent when it is already on `name`. The
    // limit of 60 ends the search when the name is never reached, and the last comparison then
    // returns false.
    for (int i = 0; i < 60 && Focused() != name; ++i) p.PressKey(Key::Tab);
    return Focused() == name;
  }
  void Settle(int frames = 30) { h.Step(frames); }
  // From the loading scene into the main menu by the keyboard, the first-run movie cut short.
  void ToTheMainMenu() {
    h.LoadScene("Loading");
    Settle();
    // Down puts the focus on the loading screen's button, and Return then presses it.
    p.PressKey(Key::Down);
    p.PressKey(Key::Return);
    Settle(3);
    engine::MoviePlayer::Stop();
    Settle();
  }

  // `h` must stay declared before `p`: members are constructed in that order, and the player is
  // built from the harness.
  support::Harness h;
  support::Player p{h};
};

TEST_F(KeyboardMenus, FromTheLoadingScreenIntoMissionOne) {
  h.LoadScene("Loading");
  Settle();
  p.PressKey(Key::Down);
  EXPECT_EQ(Focused(), "TapToPlay");
  p.PressKey(Key::Return);
  // A short wait, so that the checks below meet the movie while it is still playing.
  Settle(3);
  ASSERT_EQ(h.scene().name(), "MainMenu");
  ASSERT_TRUE(engine::MoviePlayer::IsPlaying()) << "the first-run movie";
  p.PressKey(Key::Space);  // any key skips it
  Settle();
  EXPECT_FALSE(engine::MoviePlayer::IsPlaying());

  // Settings, then its Controls section, by arrows and Enter.
  ASSERT_TRUE(TabTo("SettingsButton"));
  p.PressKey(Key::Return);
  Settle();
  ASSERT_TRUE(TabTo("ControlsButton")) << "the settings dialog's own controls take the focus";
  p.PressKey(Key::Return);
  Settle(2);
  auto& panel = h.Get<ControlsSettingsPanel>("Menu/ControlsSettings");
  ASSERT_TRUE(panel.isOpen());
  ASSERT_TRUE(TabTo("CrosshairNext"));
  p.PressKey(Key::Return);
  // One press of the next button must land on YellowRing, so this depends on the crosshair setting
  // the test starts with.
  EXPECT_EQ(GameSettings::OnTargetCrosshair(), GameSettings::Crosshair::YellowRing);
  ASSERT_TRUE(TabTo("CloseButton"));
  p.PressKey(Key::Return);
  Settle(2);
  EXPECT_FALSE(panel.isOpen());
  // TabTo matches by name alone, and the panel just closed had a CloseButton too. The isOpen()
  // check before it shows that this one is no longer the panel's.
  ASSERT_TRUE(TabTo("CloseButton")) << "back on the settings dialog";
  p.PressKey(Key::Return);
  Settle();

  // PLAY, the level strip, PLAY: mission 1.
  ASSERT_TRUE(TabTo("PlayButton"));
  p.PressKey(Key::Return);
  Settle();
  ASSERT_TRUE(TabTo("Level1"));
  p.PressKey(Key::Right);
  EXPECT_EQ(Focused(), "Level2") << "arrows walk the strip";
  // Left undoes the step to Level2, so that Return picks Level1.
  p.PressKey(Key::Left);
  p.PressKey(Key::Return);
  Settle(3);
  ASSERT_TRUE(TabTo("PlayButton"));
  p.PressKey(Key::Return);
  Settle(10);
  EXPECT_EQ(h.scene().name(), "Level1");
}

TEST_F(KeyboardMenus, AGamepadAloneReachesTheSettings) {
  // Press and release each get a frame of their own, so the game sees the button held for one step
  // and then let go.
  auto pad = [&](engine::GamepadButton b) {
    engine::Input::Script().PadButtonDown(b);
    h.Step();
    engine::Input::Script().PadButtonUp(b);
    h.Step();
  };
  using engine::GamepadButton;
  h.LoadScene("Loading");
  Settle();
  pad(GamepadButton::DpadDown);
  pad(GamepadButton::A);
  Settle(3);
  ASSERT_TRUE(engine::MoviePlayer::IsPlaying());
  pad(GamepadButton::A);  // any button skips the movie
  Settle();
  ASSERT_FALSE(engine::MoviePlayer::IsPlaying());
  pad(GamepadButton::DpadDown);  // shows the focus
  // Sends nothing if the press above already landed on PlayButton, and at most four more
  // otherwise.
  for (int i = 0; i < 4 && Focused() != "PlayButton"; ++i) pad(GamepadButton::DpadDown);
  ASSERT_EQ(Focused(), "PlayButton");
  pad(GamepadButton::DpadRight);
  pad(GamepadButton::DpadLeft);
  EXPECT_EQ(Focused(), "PlayButton") << "alone in its row: the side keys leave it there";
  pad(GamepadButton::DpadDown);
  EXPECT_EQ(Focused(), "StoreButton") << "the row under PLAY, from its left";
  pad(GamepadButton::DpadRight);
  ASSERT_EQ(Focused(), "SettingsButton");
  pad(GamepadButton::A);
  Settle();
  EXPECT_TRUE(h.Object("Menu/Dialogs/Settings").activeSelf());
}

TEST_F(KeyboardMenus, AGamepadsBIsTheBackKeyAndADialogKeepsTheFocusToItself) {
  ToTheMainMenu();
  engine::Input::Script().PadButtonDown(engine::GamepadButton::B);
  h.Step();
  engine::Input::Script().PadButtonUp(engine::GamepadButton::B);
  Settle(5);
  ASSERT_TRUE(h.Object("Menu/ExitDialog").activeSelf()) << "B offers to quit, as Escape does";
  std::vector<std::string> names;
  for (const auto& t : FocusNavigator::Current()->Targets()) names.push_back(t.object->name);
  // The vectors are compared whole, order included, so a single extra target from the menu behind
  // would fail this.
  EXPECT_EQ(names, (std::vector<std::string>{"YesButton", "NoButton"}))
      << "the dialog's dim keeps the menu behind it out of reach";
  ASSERT_TRUE(TabTo("NoButton"));
  p.PressKey(Key::Return);
  Settle();
  EXPECT_FALSE(h.Object("Menu/ExitDialog").activeSelf());
  EXPECT_TRUE(TabTo("PlayButton")) << "the buttons are given back";
}

TEST_F(KeyboardMenus, TheStoreBrowsesWithTheKeyboard) {
  ToTheMainMenu();
  ASSERT_TRUE(TabTo("StoreButton"));
  p.PressKey(Key::Return);
  Settle(30);
  std::vector<std::string> names;
  for (const auto& t : FocusNavigator::Current()->Targets()) names.push_back(t.object->name);
  for (const char* wanted : {"BackButton", "PreviousButton", "NextButton", "DoneButton"})
    EXPECT_NE(std::find(names.begin(), names.end(), wanted), names.end()) << wanted;
  // Names the first rifle whose bars are active, or gives an empty string if none are. That is why
  // `before` is checked for being non-empty: otherwise going from no rifle to some rifle would
  // pass as a change.
  auto shown = [&] {
    for (const char* r : {"Rifle", "Dragonov", "Hawk", "MK11", "Mini"})
      if (h.Object(std::string("Menu/WeaponSelection/Bars/") + r + "Bars").activeSelf())
        return std::string(r);
    return std::string();
  };
  const std::string before = shown();
  EXPECT_FALSE(before.empty());
  ASSERT_TRUE(TabTo("NextButton"));
  p.PressKey(Key::Return);
  Settle(5);
  EXPECT_NE(shown(), before) << "the next rifle";
  ASSERT_TRUE(TabTo("BackButton"));
  p.PressKey(Key::Return);
  Settle(5);
  EXPECT_TRUE(TabTo("PlayButton")) << "back on the main menu";
}

TEST_F(KeyboardMenus, TheLevelStripScrollsToTheFocusedMission) {
  ToTheMainMenu();
  ASSERT_TRUE(TabTo("PlayButton"));
  p.PressKey(Key::Return);
  Settle();
  ASSERT_TRUE(TabTo("Level1"));
  const int last = LevelSelectionTable::kMissionCount;
  // Starting on Level1, it takes one press fewer than there are missions: with three, i runs over
  // 1 and 2 and the focus ends on Level3.
  for (int i = 1; i < last; ++i) p.PressKey(Key::Right);
  EXPECT_EQ(Focused(), "Level" + std::to_string(last)) << "every level button is reachable";
  const FocusNavigator::Target* t = FocusNavigator::Current()->focused();
  ASSERT_NE(t, nullptr);
  // Both edges must lie within the 1280 width: a button at x 1200 that is 100 wide would end at
  // 1300 and fail.
  EXPECT_GE(t->rect.x, 0);
  EXPECT_LE(t->rect.x + t->rect.w, 1280) << "scrolled into view";
}

}  // namespace
