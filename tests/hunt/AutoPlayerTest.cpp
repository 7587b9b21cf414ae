// The automatic player on the real first mission: the Deer prefab running its path with its
// clips playing, aimed at and shot through the player's controls only.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

#include "engine/services/AdService.h"
#include "hunt/AutoPlayer.h"
#include "engine/io/Store.h"
#include "menus/MissionLaunch.h"
#include "state/GameConstants.h"
#include "support/Harness.h"

namespace {

// The prefab keeps its hit colliders deep in the rig (Model/Fall/Frame/Rig/...), not right
// under the model: aiming at the model's origin puts the crosshair on the deer's hooves, where
// no ray ever meets a collider, and the mission runs out of time.
TEST(AutoPlayerTest, WinsTheFirstMissionByShootingTheRunningDeer) {
  support::Harness h;
  engine::AdService::SetShowAds(false);
  MissionLaunch::PrepareMission(1, MissionLaunch::WeaponIndex("Rifle"));
  AutoPlayer* player = h.runtime().Add(std::make_unique<AutoPlayer>());
  h.LoadScene("Level1");
  const bool ended = h.StepUntil([&] { return !player->result().empty(); }, 60);
  engine::AdService::SetShowAds(true);
  ASSERT_TRUE(ended);
  EXPECT_EQ(player->result().rfind("Level1: won", 0), 0u) << player->result();
}

// A win the store cannot write is not reported as one: another connection holds the store's
// file locked from the start of the hunt, so every save of the win fails.
TEST(AutoPlayerTest, AWinThatIsNotOnDiskIsNotReportedAsWon) {
  support::Harness h;
  engine::AdService::SetShowAds(false);
  MissionLaunch::PrepareMission(1, MissionLaunch::WeaponIndex("Rifle"));
  AutoPlayer* player = h.runtime().Add(std::make_unique<AutoPlayer>());
  h.LoadScene("Level1");
  ASSERT_TRUE(h.StepUntil([] { return GameConstants::isGameStarted; }, 10));
  ASSERT_TRUE(h.runtime().store->Save());
  sqlite3* lock = nullptr;
  ASSERT_EQ(sqlite3_open(h.runtime().store->file().c_str(), &lock), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(lock, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  const bool ended = h.StepUntil([&] { return !player->result().empty(); }, 60);
  sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(lock);
  engine::AdService::SetShowAds(true);
  ASSERT_TRUE(ended);
  EXPECT_EQ(player->result().rfind("Level1: not saved (Kill 1 Deer)", 0), 0u) << player->result();
}

}  // namespace
