/*
 * Puts one mission and rifle straight into the game state, with no menu opened, and checks the
 * resulting fields, while the store stays as it was saved.
 */
#include <gtest/gtest.h>

#include "engine/io/Store.h"
#include "menus/MissionLaunch.h"
#include "state/GameConstants.h"
#include "state/PrefKeys.h"
#include "support/Harness.h"

namespace {

TEST(MissionLaunchTest, LeavesTheStateAsTheMenusDoAndWritesNothing) {
  support::Harness h;
  h.store().SetInt(PrefKeys::totalcash, 730);
  // Saving the setup first leaves no pending change, so the count of 0 below speaks for
  // PrepareMission alone.
  h.store().Save();
  MissionLaunch::PrepareMission(16, MissionLaunch::WeaponIndex("MK11"));
  EXPECT_EQ(GameConstants::totalCash, 730);
  EXPECT_EQ(GameConstants::levelNo, 16);
  EXPECT_EQ(GameConstants::currentObjectiveText, "Kill 15 Deer with MK11 Rifle");
  EXPECT_EQ(GameConstants::currentObjectivePrice, 250);
  EXPECT_EQ(GameConstants::mm, 1);
  EXPECT_EQ(GameConstants::ss, 45);
  EXPECT_EQ(GameConstants::SelectedWeaponName, "MK11");
  EXPECT_EQ(GameConstants::SelectedWeaponPoints, 3);
  EXPECT_EQ(GameConstants::SelectedWeaponKillPower, 10);
  EXPECT_EQ(h.store().pendingChanges(), 0u);
  EXPECT_FALSE(h.store().HasKey(PrefKeys::weapon(0)));
  // The match is case-sensitive and the index counts from 0, with -1 for an unknown name.
  EXPECT_EQ(MissionLaunch::WeaponIndex("rifle"), -1);
  EXPECT_EQ(MissionLaunch::WeaponIndex("Dragonov"), 1);
}

}  // namespace
