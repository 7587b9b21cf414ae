// The frame-time overlay as the game installs it in every scene.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "support/Harness.h"
#include "support/Player.h"
#include "ui/FPSDisplay.h"
#include "ui/FrameTimeOverlay.h"

namespace {

std::string Line(FrameTimeOverlay& o) {
  return o.overlay()->transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text;
}

TEST(FrameTimeOverlayTest, AveragesTheFrameTimeFromZeroAndTogglesOnF3OverEveryCanvas) {
  support::Harness h;
  support::Player p(h);
  auto* overlay = h.runtime().Add(std::make_unique<FrameTimeOverlay>(true));
  h.LoadScene("Outpost");
  h.app().Frame(1.0f / 60);
  EXPECT_EQ(Line(*overlay), "1.7 ms (600 fps)");
  for (int i = 0; i < 200; ++i) h.app().Frame(1.0f / 30);
  EXPECT_EQ(Line(*overlay), "33.3 ms (30 fps)");
  h.app().Frame(0.1f);  // one slow frame moves it a tenth of the way
  EXPECT_EQ(Line(*overlay), "40.0 ms (25 fps)");

  const int top = overlay->overlay()->GetComponent<engine::Canvas>()->sortOrder;
  for (engine::Canvas* c : h.scene().FindObjectsOfType<engine::Canvas>(true))
    if (&c->gameObject() != overlay->overlay()) {
      EXPECT_LT(c->sortOrder, top) << c->gameObject().name;
    }

  p.PressKey(engine::Key::F3);
  EXPECT_FALSE(overlay->overlay()->activeSelf());
  h.LoadScene("Level1");  // a hidden overlay stays hidden in the next scene, and comes back on F3
  EXPECT_FALSE(overlay->overlay()->activeSelf());
  p.PressKey(engine::Key::F3);
  EXPECT_TRUE(overlay->overlay()->activeSelf());
}

}  // namespace
