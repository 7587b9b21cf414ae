// The settings dialog's Controls section through its own controls, by pointer and by keyboard.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Draw2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "state/GameSettings.h"
#include "support/Harness.h"
#include "support/Player.h"
#include "ui/ControlsSettingsPanel.h"

namespace {
// Ends in a slash so that a control's name can be appended to it. A toggle is named by its row, as
// in "Invert", and its word by the row plus "/Label".
constexpr const char* kPanel = "Settings/ControlsCanvas/Panel/";

struct Fixture {
  Fixture() {
    h.BuildScene("Menu", [](engine::Scene& s) {
      engine::GameObject* dialog = s.CreateObject("SettingsDialog");
      engine::GameObject* g = s.CreateObject("Settings");
      g->AddComponent<ControlsSettingsPanel>()->hideWhileOpen = dialog;
    });
    // A frame runs before `Open` so that the new scene is under way, and another after it so that
    // the checks see the opened panel.
    h.Step();
    panel().Open();
    h.Step();
  }
  ControlsSettingsPanel& panel() { return h.Get<ControlsSettingsPanel>("Settings"); }
  std::string Value(const std::string& row) {
    return h.Get<engine::Text>(std::string(kPanel) + row).text;
  }
  // `p` is built from `h`, and members are initialised in the order they are declared, so `h` has
  // to stay first.
  support::Harness h;
  support::Player p{h};
};

TEST(ControlsSettingsPanel, EveryChoiceIsStoredAndShownAtOnce) {
  Fixture f;
  EXPECT_FALSE(f.h.Object("SettingsDialog").activeSelf()) << "the dialog it came from steps aside";
  // The expected values here and below are the defaults, so the test relies on starting with no
  // stored choices.
  EXPECT_EQ(f.Value("SensitivityValue"), "1.00\u00d7");
  EXPECT_EQ(f.Value("SmoothingValue"), "Default");
  EXPECT_EQ(f.Value("CrosshairValue"), "Red");
  EXPECT_EQ(f.Value("FrameRateValue"), "60 per second");

  f.p.Click(std::string(kPanel) + "CrosshairNext");
  EXPECT_EQ(GameSettings::OnTargetCrosshair(), GameSettings::Crosshair::YellowRing);
  EXPECT_EQ(f.Value("CrosshairValue"), "Yellow ring");
  EXPECT_EQ(f.h.Get<engine::Image>(std::string(kPanel) + "CrosshairPreview").sprite.path(),
            "Images/CrosshairRing");
  // The first click goes back from the yellow ring to red, the first choice; the second steps past
  // that end and lands on the last one, the cyan diamond.
  f.p.Click(std::string(kPanel) + "CrosshairPrevious");
  f.p.Click(std::string(kPanel) + "CrosshairPrevious");
  EXPECT_EQ(GameSettings::OnTargetCrosshair(), GameSettings::Crosshair::CyanDiamond)
      << "wraps round";

  f.p.Click(std::string(kPanel) + "Invert");
  EXPECT_TRUE(GameSettings::InvertLook());
  EXPECT_EQ(f.Value("Invert/Label"), "ON");
  f.p.Click(std::string(kPanel) + "Shake");
  EXPECT_TRUE(GameSettings::ReducedShake());
  // The runtime's own value is read as well as the setting, since a choice that was only stored
  // would not change the running game.
  EXPECT_EQ(f.h.runtime().shakeScale, GameSettings::kReducedShakeScale) << "applied at once";
  // The hunting aids: each off as written, on with one click.
  struct Aid {
    const char* row;
    // A getter rather than a value, so the same table can be read after the click and again once
    // the defaults are restored.
    bool (*on)();
    const char *off, *shown;
  } aids[] = {{"EdgeCue", GameSettings::EdgeCue, "OFF", "ON"},
              {"ScopeLook", GameSettings::ScopeLookScaled, "Fixed", "Scaled to zoom"},
              {"ZoomLabel", GameSettings::ZoomAsMagnification, "Lever value", "4x"}};
  for (const Aid& a : aids) {
    EXPECT_EQ(f.Value(std::string(a.row) + "/Label"), a.off) << a.row;
    f.p.Click(std::string(kPanel) + a.row);
    EXPECT_TRUE(a.on()) << a.row;
    EXPECT_EQ(f.Value(std::string(a.row) + "/Label"), a.shown) << a.row;
  }
  // One step up from 100 percent is 125, which reaches the runtime as a factor of 1.25.
  f.p.Click(std::string(kPanel) + "TextSizeNext");
  EXPECT_EQ(GameSettings::TextSizePercent(), 125);
  EXPECT_EQ(f.h.runtime().textScale, 1.25f);
  // Two steps up from 60 reach the end of the choices, where a stored cap of 0 stands for no
  // limit.
  f.p.Click(std::string(kPanel) + "FrameRateNext");
  f.p.Click(std::string(kPanel) + "FrameRateNext");
  EXPECT_EQ(GameSettings::FpsCap(), 0);
  EXPECT_EQ(f.Value("FrameRateValue"), "Unlimited");

  // A click on the left end of the smoothing track: none.
  const engine::Rect2 track =
      f.h.Get<engine::RectTransform>(std::string(kPanel) + "Smoothing").screenRect();
  // One pixel in from the left edge and halfway up, so the point is on the track itself; the
  // setting must still come out as exactly 0.
  f.p.Tap({track.x + 1, track.y + track.h / 2});
  EXPECT_EQ(GameSettings::LookSmoothing(), 0);
  EXPECT_EQ(f.Value("SmoothingValue"), "none");

  f.p.Click(std::string(kPanel) + "DefaultsButton");
  EXPECT_FALSE(GameSettings::InvertLook());
  EXPECT_FALSE(GameSettings::ReducedShake());
  for (const Aid& a : aids) EXPECT_FALSE(a.on()) << a.row;
  EXPECT_EQ(GameSettings::LookSmoothing(), 1);
  EXPECT_EQ(GameSettings::TextSizePercent(), 100);
  EXPECT_EQ(GameSettings::FpsCap(), 60);
  // The text scale has to fall back from 1.25 too, which shows that the defaults are applied and
  // not just stored.
  EXPECT_EQ(f.h.runtime().textScale, 1.0f);

  f.p.Click(std::string(kPanel) + "CloseButton");
  EXPECT_FALSE(f.panel().isOpen());
  EXPECT_TRUE(f.h.Object("SettingsDialog").activeSelf());
}

// At the largest text size every toggle's longest word still sits inside its button.
TEST(ControlsSettingsPanel, ToggleWordsFitTheirButtonsAtTheLargestTextSize) {
  Fixture f;
  f.p.Click(std::string(kPanel) + "TextSizeNext");
  f.p.Click(std::string(kPanel) + "TextSizeNext");
  // Stops the test if two steps no longer lead to 150, because the widths below would then be
  // measured at the wrong size.
  ASSERT_EQ(GameSettings::TextSizePercent(), 150);
  for (const char* row : {"Invert", "Shake", "EdgeCue", "ScopeLook", "ZoomLabel"}) {
    // Each turn measures the word now showing and then clicks, so both words of a toggle are
    // checked and the second click leaves it as it was found.
    for (int turn = 0; turn < 2; ++turn) {
      f.h.Step();
      const auto& label = f.h.Get<engine::Text>(std::string(kPanel) + row + "/Label");
      const auto where = label.GetComponent<engine::RectTransform>()->placement();
      const engine::TextStyle style = label.StyleAt(where);
      // Measured in the style the label has at its current placement, then compared with the width
      // of the button, not of the label's own rectangle.
      const float wide = engine::Draw2D::MeasureText(label.text, style).x;
      const float room =
          f.h.Get<engine::RectTransform>(std::string(kPanel) + row).screenRect().w;
      EXPECT_LE(wide, room) << row << ": \"" << label.text << "\"";
      f.p.Click(std::string(kPanel) + row);
    }
  }
}

TEST(ControlsSettingsPanel, TheBackKeyClosesItLikeClose) {
  // Escape from the keyboard; a gamepad's B reaches the game as the same key.
  for (const bool gamepad : {false, true}) {
    SCOPED_TRACE(gamepad ? "gamepad B" : "Escape");
    // Built anew for each pass, because the pass before has closed its panel.
    Fixture f;
    ASSERT_TRUE(f.panel().isOpen());
    if (gamepad) {
      // Press and release fall in separate frames so that the press is seen, and the further
      // frames let it take effect before the check.
      engine::Input::Script().PadButtonDown(engine::GamepadButton::B);
      f.h.Step();
      engine::Input::Script().PadButtonUp(engine::GamepadButton::B);
      f.h.Step(3);
    } else {
      f.p.PressKey(engine::Key::Escape);
    }
    EXPECT_FALSE(f.panel().isOpen());
    EXPECT_TRUE(f.h.Object("SettingsDialog").activeSelf()) << "back on the dialog it came from";
  }
}

TEST(ControlsSettingsPanel, TheKeyboardReachesEveryControl) {
  Fixture f;
  engine::FocusNavigator& nav = *engine::FocusNavigator::Current();
  // Each arrow of a pair counts as a target of its own, which makes 16 in all.
  const auto targets = nav.Targets();
  // Three sliders, five toggles, three pairs of arrows, defaults and close.
  EXPECT_EQ(targets.size(), 3u + 5u + 6u + 2u);
  f.p.PressKey(engine::Key::Tab);  // shows the focus on the first control: sensitivity
  ASSERT_NE(nav.focused(), nullptr);
  EXPECT_EQ(nav.focused()->object->name, "Sensitivity");
  f.p.PressKey(engine::Key::Right);
  f.p.PressKey(engine::Key::Right);
  // Each press moves the slider by a tenth of its track, from 0.5 to 0.6 to 0.7. The tolerance
  // allows for rounding in those float steps.
  EXPECT_NEAR(GameSettings::LookSensitivity(), ControlsSettingsPanel::MultiplierOf(0.7f), 1e-4);
  f.p.PressKey(engine::Key::Left);
  f.p.PressKey(engine::Key::Left);
  EXPECT_EQ(GameSettings::LookSensitivity(), 1.0f) << "halfway is the written rate exactly";
  // The first press leaves sensitivity for the control between, the second arrives at the invert
  // toggle.
  f.p.PressKey(engine::Key::Down);
  f.p.PressKey(engine::Key::Down);
  EXPECT_EQ(nav.focused()->object->name, "Invert");
  f.p.PressKey(engine::Key::Return);
  EXPECT_TRUE(GameSettings::InvertLook());
}

}  // namespace
