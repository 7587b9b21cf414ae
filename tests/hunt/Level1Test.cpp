// The first mission as shipped: its scene, started as the menus would start it.
#include <gtest/gtest.h>

#include "engine/services/AdService.h"
#include "engine/ui/Text.h"
#include "hunt/FPS.h"
#include "hunt/Timer.h"
#include "menus/MissionLaunch.h"
#include "state/GameConstants.h"
#include "support/Harness.h"
#include "support/Player.h"

namespace {

TEST(Level1Test, NobodyShootsAndTheMissionIsLostExactlyAtTheTimeLimit) {
  support::Harness h;
  support::Player p(h);
  engine::AdService::SetShowAds(false);
  MissionLaunch::PrepareMission(1, 0);
  h.LoadScene("Level1");
  h.StepSeconds(2);  // reading the objective does not count
  p.Click("Hunt/Dialogs/ObjectiveDialog/Panel/BeginButton");
  ASSERT_FALSE(GameConstants::isShowingObjective);
  FPS& fps = *FPS::Find();
  // The 60 is only a ceiling for a mission that ends at 45 seconds, so a game over that never
  // comes fails the test instead of hanging it.
  ASSERT_TRUE(h.StepUntil([] { return GameConstants::isGameOver; }, 60));
  // The end can only be seen on a whole frame, so one frame plus a millisecond is allowed: about
  // 44.982 to 45.018 passes.
  EXPECT_NEAR(fps.gameTimer->GetElapsedSeconds(), 45, 1.0 / 60 + 1e-3);
  EXPECT_EQ(p.TextOf("Hunt/Dialogs/GameOverDialog/Panel/FailStuff/Objective"), "Time's Up !");
  EXPECT_EQ(p.TextOf("Hunt/Dialogs/GameOverDialog/Panel/Heading"), "LEVEL FAIL");
  EXPECT_EQ(h.store().GetInt("totalcash"), 0);
  // The ad switch is static, so it is put back for later tests.
  engine::AdService::SetShowAds(true);
}

}  // namespace
