// The game flow as a player taps through it from a fresh save: the loading scene, the main menu
// (with the first-run movie), the level selection, mission 1 played by the automatic player,
// and the panel the menu opens on the way back.
#include <gtest/gtest.h>

#include <memory>

#include "MenuRig.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Runtime.h"
#include "engine/io/Resources.h"
#include "engine/io/Store.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/services/MoviePlayer.h"
#include "hunt/AutoPlayer.h"
#include "menus/LevelSelection.h"
#include "menus/MissionLaunch.h"
#include "state/LevelSelectionTable.h"
#include "state/PrefKeys.h"
#include "support/Player.h"
#include "ui/Button.h"
#include "ui/DialogButton.h"

namespace {
using menus::kLevels;
using menus::kMain;
using menus::kStrip;

std::string Level(int n) {
  return std::string(kStrip) + "Level" + std::to_string(n);
}

bool Open(menus::MenuRig& m, int n) {
  return m.Child(Level(n), 1).activeSelf() && !m.Child(Level(n), 2).activeSelf();
}

bool Highlighted(menus::MenuRig& m, int n) {
  auto& level = m.Get<LevelSelection>("Menu/LevelSelection");
  const auto& sprite = m.Get<engine::SpriteRenderer>(Level(n)).sprite;
  return level.selectedLevel.get() == &m.h.Object(Level(n)) && sprite.texture &&
         sprite.texture->name().find("star2") != std::string::npos &&
         m.Child(Level(n), 0).activeSelf();
}

// The automatic player wins mission 1 and taps NEXT; back in the menu scene.
void WinMissionOne(menus::MenuRig& m) {
  AutoPlayer* player = m.h.runtime().Add(std::make_unique<AutoPlayer>());
  player->quitWhenLeft = false;
  ASSERT_TRUE(m.h.StepUntil(
      [&] { return engine::SceneManager::activeSceneName() == "MainMenu" && player->done(); }, 90))
      << player->result();
  EXPECT_EQ(player->result().rfind("Level1: won", 0), 0u) << player->result();
  m.h.Step(3);
}

TEST(MenuFlowTest, FromTheLoadingSceneToMissionOneAndBackToTheNextMission) {
  menus::MenuRig m;
  m.h.LoadScene("Loading");
  m.h.Step(2);
  // The tap control is a sprite button hit-tested on its screen rectangle.
  const engine::Rect2 r = m.Get<Button>("Loading/TapToPlay").createRect();
  m.p.Tap({r.x + r.w / 2, static_cast<float>(engine::Screen::height()) - (r.y + r.h / 2)});
  m.h.Step(1);
  ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
  EXPECT_TRUE(engine::AdService::Instance().initialized() ||
              engine::AdService::Instance().Requests().size() > 0);
  // The movie plays once per process; a tap ends it.
  EXPECT_TRUE(engine::MoviePlayer::IsPlaying());
  EXPECT_FALSE(GameConstants::isFirstTime);
  m.p.Tap({640, 360});
  m.h.Step(2);
  EXPECT_FALSE(engine::MoviePlayer::IsPlaying());
  EXPECT_EQ(m.Panel(), "main menu");

  m.Tap(std::string(kMain) + "PlayButton");
  ASSERT_EQ(m.Panel(), "level selection");
  EXPECT_TRUE(Open(m, 1));
  EXPECT_TRUE(Highlighted(m, 1));
  for (int n = 2; n <= LevelSelectionTable::kMissionCount; ++n) {
    EXPECT_FALSE(Open(m, n)) << n;
    EXPECT_TRUE(m.Get<DialogButton>(Level(n)).isDisabled()) << n;
  }
  EXPECT_FLOAT_EQ(
      m.h.Object(std::string(kLevels) + "ScrollArea/Strip").transform().localPosition().x, 1893);
  EXPECT_EQ(m.p.TextOf(std::string(kLevels) + "Objective"), "Kill 1 Deer");
  EXPECT_EQ(m.p.TextOf(std::string(kLevels) + "Reward"), "100");

  m.Tap(std::string(kLevels) + "PlayButton");
  m.h.Step(2);
  ASSERT_EQ(engine::SceneManager::activeSceneName(), "Level1");
  EXPECT_EQ(GameConstants::levelNo, 1);
  WinMissionOne(m);
  ASSERT_EQ(m.Panel(), "level selection");
  EXPECT_TRUE(Open(m, 2));
  EXPECT_TRUE(Highlighted(m, 2));
  EXPECT_FALSE(Open(m, 3));
  // The second visit of the process plays no movie.
  EXPECT_FALSE(engine::MoviePlayer::IsPlaying());
}

// Where the menu opens after a mission: NEXT continues to the store from 700 cash, to the level
// selection below it; quitting from the pause dialog goes to the main menu.
TEST(MenuFlowTest, TheMissionsWayBackChoosesThePanelFromTheCash) {
  struct Case {
    int cashBefore;
    const char* panel;
  };
  for (const Case c : {Case{599, "level selection"}, Case{600, "weapon store"}}) {
    SCOPED_TRACE(c.cashBefore);
    menus::MenuRig m;
    m.h.store().SetInt(PrefKeys::totalcash, c.cashBefore);
    GameConstants::isFirstTime = false;
    MissionLaunch::PrepareMission(1, 0);
    m.h.LoadScene("Level1");
    WinMissionOne(m);
    EXPECT_EQ(m.h.store().GetInt(PrefKeys::totalcash), c.cashBefore + 100);
    EXPECT_EQ(m.Panel(), c.panel);
    EXPECT_EQ(GameConstants::Action, 0);
  }
}

TEST(MenuFlowTest, QuittingFromThePauseDialogOpensTheMainMenu) {
  menus::MenuRig m;
  GameConstants::isFirstTime = false;
  MissionLaunch::PrepareMission(1, 0);
  m.h.LoadScene("Level1");
  m.h.Step(45);
  m.p.Click("Hunt/Dialogs/ObjectiveDialog/Panel/BeginButton");
  m.h.Step(5);
  m.p.Click("Hunt/HUD/PauseButton");
  m.h.StepUntil(
      [&] { return engine::AdService::Instance().overlay() == engine::AdService::Overlay::None; },
      10);
  m.h.Step(5);
  m.p.Click("Hunt/Dialogs/PauseDialog/Panel/QuitButton");
  m.h.Step(3);
  ASSERT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
  EXPECT_EQ(m.Panel(), "main menu");
  EXPECT_TRUE(m.Get<engine::AudioSource>("Menu/Ambience").isPlaying());
}

TEST(MenuFlowTest, AMissingMovieIsOneLineAndTheMenuShowsAtOnce) {
  menus::MenuRig m;
  const auto roots = engine::Resources::Roots();
  // Only the authored assets: the generated movie is not there.
  engine::Resources::SetRoots({TALLGRASS_ASSETS_DIR});
  m.Open(/*movie=*/true);
  engine::Resources::SetRoots(roots);
  EXPECT_FALSE(engine::MoviePlayer::IsPlaying());
  EXPECT_FALSE(GameConstants::isFirstTime);
  EXPECT_EQ(m.Panel(), "main menu");
  m.Tap(std::string(kMain) + "PlayButton");
  EXPECT_EQ(m.Panel(), "level selection");
}

}  // namespace
