// The player's aim settings through the real controls: sensitivity, smoothing, inverted pitch
// and the stick's speed; the defaults are the written behaviour (the look tests run untouched),
// and a stored value of another type or out of range reads as its default.
#include <gtest/gtest.h>

#include "controls/ControlsRig.h"
#include "engine/input/Input.h"
#include "engine/io/Store.h"
#include "state/GameSettings.h"

namespace {

using controlstest::Rig;
using controlstest::YawPitch;
using engine::Vec2;
// An empty constraint list, so that no row limits the angles and the tests can compare them with
// plain arithmetic.
const std::vector<SmoothMouseLook::Constraint> kNoRows;

// Angles after a drag with the sight lowered: 5 pixels a degree as written.
Vec2 AnglesAfter(Vec2 drag, const std::function<void(engine::Store&)>& settings) {
  // The order matters: the Harness brings the store, the settings go into it, and only then is the
  // rig built, so the drag runs under them from its first frame. In the result x is yaw and y is
  // pitch.
  support::Harness h;
  settings(h.store());
  Rig rig(h, kNoRows);
  rig.Swipe(drag);
  return {rig.look().rotationX, rig.look().rotationY};
}

TEST(AimSettings, SensitivityMultipliesTheWrittenAngleOfADrag) {
  for (float k : {0.5f, 1.0f, 2.0f, 3.5f}) {
    SCOPED_TRACE(k);
    // The store argument goes unused because GameSettings itself works on the store of the Harness
    // now alive.
    const Vec2 a = AnglesAfter(
        {50, -40}, [k](engine::Store&) { EXPECT_TRUE(GameSettings::SetLookSensitivity(k)); });
    EXPECT_NEAR(a.x, 10 * k, 1e-3);  // 50 pixels: 10 degrees as written
    // Pitch runs against the drag's y: -40 pixels at 5 a degree give +8. With k = 3.5 the pair is
    // 35 and 28.
    EXPECT_NEAR(a.y, 8 * k, 1e-3);
  }
}

TEST(AimSettings, InvertFlipsPitchOnly) {
  const Vec2 a = AnglesAfter({50, 50}, [](engine::Store&) { GameSettings::SetInvertLook(true); });
  EXPECT_NEAR(a.x, 10, 1e-3);
  EXPECT_NEAR(a.y, 10, 1e-3);  // written: an upward drag raises the view, -10
  support::Harness h;
  GameSettings::SetInvertLook(true);
  Rig rig(h, kNoRows);
  // The stick takes a path of its own, so the inversion is checked there as well; a flip made just
  // for drags would leave this pitch negative.
  engine::Input::Script().PadAxis(engine::GamepadAxis::RightY, 1);
  h.Step(30);
  EXPECT_GT(rig.look().rotationY, 50) << "the stick's pitch flips too";
}

TEST(AimSettings, SmoothingZeroStopsTheViewTheFrameTheFingerStops) {
  // Returns two yaw differences in degrees: how far the view trails its target when the drag ends,
  // and how far it still moves in the ten frames after. With a target of 20, a view at 19 and
  // later at 19.8 would give 1 and 0.8.
  auto lagAfterDrag = [](float smoothing) {
    support::Harness h;
    // Full smoothing is the default, so for 1 nothing is stored and the untouched behaviour is
    // measured.
    if (smoothing < 1) {
      EXPECT_TRUE(GameSettings::SetLookSmoothing(smoothing));
    }
    Rig rig(h, kNoRows);
    rig.Swipe({100, 0});
    // rotationX is the angle the drag asked for; the view's rotation is what the player sees, and
    // smoothing lies between the two.
    const float target = rig.look().rotationX;
    const float seen = YawPitch(rig.view().rotation()).x;
    h.Step(10);
    const float later = YawPitch(rig.view().rotation()).x;
    // At full smoothing the glide may still be up to a degree short after ten frames; lower values
    // must have arrived.
    EXPECT_NEAR(later, target, smoothing == 1 ? 1.0f : 0.05f);
    return std::pair{target - seen, later - seen};
  };
  const auto [noneLag, noneDrift] = lagAfterDrag(0);
  EXPECT_NEAR(noneLag, 0, 0.05) << "on target as the finger stops";
  EXPECT_NEAR(noneDrift, 0, 0.05) << "and not moving after";
  const auto [writtenLag, writtenDrift] = lagAfterDrag(1);
  EXPECT_GT(writtenLag, 0.5) << "as written the view glides after the finger";
  EXPECT_GT(writtenDrift, 0.5);
  const auto [halfLag, halfDrift] = lagAfterDrag(0.5f);
  EXPECT_GT(halfLag, 0.01);
  // Half smoothing must lie strictly between the ends, which a plain on-off switch would fail.
  EXPECT_LT(halfLag, writtenLag);
}

TEST(AimSettings, StickSpeedMultipliesTheWrittenStickRate) {
  support::Harness h;
  EXPECT_TRUE(GameSettings::SetStickSpeed(2));
  Rig rig(h, kNoRows);
  engine::Input::Script().PadAxis(engine::GamepadAxis::RightX, 1);
  h.Step(30);
  // The stick is let go before the angle is read, and two more frames let the release take effect.
  engine::Input::Script().PadAxis(engine::GamepadAxis::RightX, 0);
  h.Step(2);
  // As written 120 degrees a second lowered, so about 60 in half a second; twice that here.
  EXPECT_NEAR(rig.look().rotationX, 120, 9);
}

TEST(AimSettings, ChangesApplyAtOnceMidHunt) {
  support::Harness h;
  Rig rig(h, kNoRows);
  rig.Swipe({50, 0});
  EXPECT_NEAR(rig.look().rotationX, 10, 1e-3);
  GameSettings::SetLookSensitivity(2);
  rig.Swipe({50, 0});
  // The first drag keeps its 10 degrees and the second adds 50 / 5 * 2 = 20. Scaling the whole
  // angle again would give 40.
  EXPECT_NEAR(rig.look().rotationX, 30, 1e-3);
}

TEST(AimSettings, StoredValuesOfAnotherTypeOrOutOfRangeReadAsTheDefaults) {
  // Each entry spoils one key in a fresh store. The integer 2 would be a valid sensitivity as a
  // float, so its type alone rules it out.
  const std::vector<std::function<void(engine::Store&)>> damaged = {
      [](engine::Store& s) { s.SetString(GameSettings::lookSensitivityKey, "fast"); },
      [](engine::Store& s) { s.SetFloat(GameSettings::lookSensitivityKey, 99); },
      [](engine::Store& s) { s.SetFloat(GameSettings::lookSensitivityKey, -2); },
      [](engine::Store& s) { s.SetInt(GameSettings::lookSensitivityKey, 2); },
      [](engine::Store& s) { s.SetFloat(GameSettings::lookSensitivityKey, std::nanf("")); },
      [](engine::Store& s) { s.SetInt(GameSettings::invertLookKey, 7); },
      [](engine::Store& s) { s.SetString(GameSettings::invertLookKey, "yes"); },
      [](engine::Store& s) { s.SetFloat(GameSettings::lookSmoothingKey, -1); },
  };
  for (std::size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    const Vec2 a = AnglesAfter({50, 50}, damaged[i]);
    EXPECT_NEAR(a.x, 10, 1e-3);
    // Defaults give 10 and -10. An accepted sensitivity of 2 would double both, and an accepted
    // inversion would turn the pitch to +10.
    EXPECT_NEAR(a.y, -10, 1e-3);
  }
  support::Harness h;
  // These keys can share one store, as each is read by its own getter. Some values have the wrong
  // type, others, such as a text size of 175 or a cap of 45, are numbers outside the accepted
  // ones.
  h.store().SetFloat(GameSettings::lookSmoothingKey, 3);
  h.store().SetString(GameSettings::stickSpeedKey, "");
  h.store().SetInt(GameSettings::crosshairKey, 9);
  h.store().SetInt(GameSettings::textSizeKey, 175);
  h.store().SetFloat(GameSettings::reducedShakeKey, 1);
  h.store().SetInt("settings.fpsCap", 45);
  h.store().SetInt(GameSettings::renderScaleKey, 30);
  EXPECT_EQ(GameSettings::LookSmoothing(), 1);
  EXPECT_EQ(GameSettings::StickSpeed(), 1);
  EXPECT_EQ(GameSettings::OnTargetCrosshair(), GameSettings::Crosshair::Red);
  EXPECT_EQ(GameSettings::TextSizePercent(), 100);
  EXPECT_FALSE(GameSettings::ReducedShake());
  EXPECT_EQ(GameSettings::FpsCap(), 60);
  EXPECT_EQ(GameSettings::RenderScalePercent(), 100);
  // Falling back happens in the read alone and does not rewrite the store.
  EXPECT_EQ(h.store().GetInt(GameSettings::textSizeKey), 175) << "the stored value is left alone";
  // Setters refuse what the reads would not take, and store nothing.
  EXPECT_FALSE(GameSettings::SetLookSensitivity(0));
  EXPECT_FALSE(GameSettings::SetTextSizePercent(110));
  EXPECT_FALSE(GameSettings::SetCrosshair(3));
  EXPECT_FALSE(GameSettings::SetFpsCap(45));
  EXPECT_FALSE(GameSettings::SetRenderScalePercent(60));
  // Nothing in this Harness has stored a sensitivity, so a missing key proves that the refused 0
  // was not written.
  EXPECT_FALSE(h.store().HasKey(GameSettings::lookSensitivityKey));
  // A taken render scale reaches the engine at once.
  EXPECT_TRUE(GameSettings::SetRenderScalePercent(75));
  EXPECT_FLOAT_EQ(engine::Runtime::Current().renderScale, 0.75f);
}

TEST(AimSettings, SettingsTouchNoWrittenKey) {
  support::Harness h;
  // Every setter that follows writes to a fresh store, so a game key found there afterwards could
  // only have come from them.
  GameSettings::SetLookSensitivity(2);
  GameSettings::SetLookSmoothing(0);
  GameSettings::SetInvertLook(true);
  GameSettings::SetStickSpeed(3);
  GameSettings::SetCrosshair(2);
  GameSettings::SetTextSizePercent(150);
  GameSettings::SetReducedShake(true);
  GameSettings::SetFpsCap(30);
  for (const char* written : {"Music", "Sound", "totalcash", "selectedWeapon", "unlockedlevels"})
    EXPECT_FALSE(h.store().HasKey(written)) << written;
  // Text size and shake are also passed on to the runtime: 150 percent becomes a factor of 1.5.
  EXPECT_EQ(h.runtime().textScale, 1.5f);
  EXPECT_EQ(h.runtime().shakeScale, GameSettings::kReducedShakeScale);
  EXPECT_EQ(GameSettings::FpsCap(), 30);
}

}  // namespace
