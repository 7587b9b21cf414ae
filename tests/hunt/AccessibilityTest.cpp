// The accessibility choices through the real widgets: the crosshair on target, the size of
// canvas text, and reduced camera shake. The defaults are the written look.
#include <gtest/gtest.h>

#include "controls/ChangeCrossHair.h"
#include "engine/core/Time.h"
#include "engine/render/Draw2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hunt/GamePlayUIManager.h"
#include "state/GameSettings.h"
#include "support/Harness.h"

namespace {

// Holds copies of what was on the image, because the harness that owns the image is gone when the
// helper returns.
struct Seen {
  std::string sprite;
  engine::Color color;
};

// Builds a small HUD, raises the crosshair event and returns the resulting look. A negative choice
// makes no settings call, which leaves the default in force.
Seen CrosshairOnTarget(int choice, bool onTarget = true) {
  support::Harness h;
  if (choice >= 0) {
    EXPECT_TRUE(GameSettings::SetCrosshair(choice));
  }
  h.BuildScene("hud", [](engine::Scene& s) {
    engine::GameObject* canvas = s.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* cross = s.CreateObject("Crosshair", &canvas->transform());
    cross->AddComponent<engine::RectTransform>();
    auto* image = cross->AddComponent<engine::Image>();
    canvas->AddComponent<GamePlayUIManager>()->crossHairImage = image;
  });
  h.Step();
  // The colour and sprite are read straight after this call with no further frame, so the handler
  // has to update the image at once.
  ChangeCrossHair::OnChangeCrossHair.Raise(onTarget);
  const auto& image = h.Get<engine::Image>("Canvas/Crosshair");
  return {image.sprite.path(), image.color};
}

TEST(Accessibility, CrosshairOnTargetIsTheWrittenRedUnlessAnotherIsChosen) {
  const Seen written = CrosshairOnTarget(-1);
  EXPECT_EQ(written.sprite, "Images/CrosshairEnemy");
  EXPECT_EQ(written.color, engine::Color::Red());
  const Seen ring = CrosshairOnTarget(1);
  EXPECT_EQ(ring.sprite, "Images/CrosshairRing");
  // The chosen styles are checked by colour range, a strong yellow here and a blue without red
  // below, so a slight change of shade does not fail the test.
  EXPECT_GT(ring.color.r, 0.9f);
  EXPECT_GT(ring.color.g, 0.7f);
  EXPECT_LT(ring.color.b, 0.2f);
  const Seen diamond = CrosshairOnTarget(2);
  EXPECT_EQ(diamond.sprite, "Images/CrosshairDiamond");
  EXPECT_LT(diamond.color.r, 0.1f);
  EXPECT_GT(diamond.color.b, 0.9f);
  const Seen idle = CrosshairOnTarget(2, false);
  EXPECT_EQ(idle.sprite, "Images/CrosshairNormal") << "off target stays the white crosshair";
  EXPECT_EQ(idle.color, engine::Color::White());
}

// The written size of 24 must become 24, 30 and 36. The expectation has no factor for the canvas,
// so it depends on the harness's default screen giving a scale of 1.
TEST(Accessibility, TextSizeScalesCanvasText) {
  for (int percent : {100, 125, 150}) {
    SCOPED_TRACE(percent);
    support::Harness h;
    EXPECT_TRUE(GameSettings::SetTextSizePercent(percent));
    h.BuildScene("hud", [](engine::Scene& s) {
      engine::GameObject* canvas = s.CreateObject("Canvas");
      canvas->AddComponent<engine::Canvas>();
      engine::GameObject* label = s.CreateObject("Label", &canvas->transform());
      label->AddComponent<engine::RectTransform>()->sizeDelta = {400, 100};
      auto* text = label->AddComponent<engine::Text>();
      text->text = "Time's Up";
      text->fontSize = 24;
    });
    // Drops commands queued earlier, so the size found below comes from this step.
    engine::Draw2D::Clear();
    h.Step();
    // Stays at zero if the label is never drawn, which then fails the comparison.
    float size = 0;
    for (const auto& c : engine::Draw2D::Commands())
      if (c.kind == engine::Draw2D::Command::kText && c.text == "Time's Up") size = c.style.size;
    EXPECT_NEAR(size, 24.0f * static_cast<float>(percent) / 100.0f, 0.01f);
  }
}

// Each run gets its own harness and records the largest sideways offset over 50 frames. The rig is
// never placed anywhere, so its x position is the offset itself.
TEST(Accessibility, ReducedShakeMovesTheViewAFifthAsFar) {
  auto widest = [](bool reduced) {
    support::Harness h;
    GameSettings::SetReducedShake(reduced);
    h.BuildScene("rig", [](engine::Scene& s) { s.CreateObject("Rig"); });
    engine::GameObject& rig = h.Object("Rig");
    engine::TweenArgs a;
    a.x = 1.0f;
    a.y = 0.4f;
    a.time = 1.0f;
    engine::Tween::ShakePosition(rig, a);
    float most = 0;
    for (int i = 0; i < 50; ++i) {
      h.Step();
      most = std::max(most, std::abs(rig.transform().position().x));
    }
    return most;
  };
  const float written = widest(false), reduced = widest(true);
  // The floor keeps the next check from passing on a shake that barely moved. That check compares
  // the peaks of two runs, so it needs both to follow the same pattern. The last one makes sure
  // reduced does not mean switched off.
  EXPECT_GT(written, 0.3f);
  EXPECT_LE(reduced, written * GameSettings::kReducedShakeScale + 1e-4f);
  EXPECT_GT(reduced, 0.0f);
}

}  // namespace
