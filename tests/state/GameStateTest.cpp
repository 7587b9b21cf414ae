/*
 * Checks the static game state, the mission table and the preference keys without loading a scene.
 * GameConstants is static and outlives a test, so the tests that change it end with
 * RestoreDefaults. The table is read by zero-based row while missions count from one. The key
 * tests run on a Harness with an empty data folder, and the won-mission test reads the result back
 * through a second Store.
 */
#include <gtest/gtest.h>

#include "engine/io/Store.h"
#include "state/GameConstants.h"
#include "state/LevelSelectionTable.h"
#include "state/PrefKeys.h"
#include "support/Harness.h"

namespace {

// The four hunt flags start opposite to what Reset must leave, and the rest hold values it must
// not touch, so a Reset that does too little or too much fails here.
TEST(GameConstantsTest, ResetClearsOnlyTheFourHuntFlags) {
  GameConstants::RestoreDefaults();
  GameConstants::isGameOver = GameConstants::isGamePaused = GameConstants::isGameStarted = true;
  GameConstants::isFireEnabled = false;
  GameConstants::isShowingObjective = GameConstants::isSlowMotionBullet = true;
  GameConstants::wasHeadShot = true;
  GameConstants::totalCash = 500;
  GameConstants::Reset();
  EXPECT_FALSE(GameConstants::isGameOver);
  EXPECT_FALSE(GameConstants::isGamePaused);
  EXPECT_FALSE(GameConstants::isGameStarted);
  EXPECT_TRUE(GameConstants::isFireEnabled);
  EXPECT_TRUE(GameConstants::isShowingObjective);
  EXPECT_TRUE(GameConstants::isSlowMotionBullet);
  EXPECT_TRUE(GameConstants::wasHeadShot);
  EXPECT_EQ(GameConstants::totalCash, 500);
  GameConstants::RestoreDefaults();
}

// The index counts from one and is -1 without an exact match, letter case included. It is one more
// than the store's index: the Dragonov is 2 here but weapon(1) in the preferences.
TEST(GameConstantsTest, GunIndexIsTheExactNameInWeaponTableOrder) {
  const std::pair<const char*, int> cases[] = {{"Rifle", 1}, {"Dragonov", 2}, {"Hawk", 3}, {"MK11", 4},
                                               {"Mini", 5},  {"rifle", -1},   {"", -1},    {"Dragunov", -1}};
  for (auto [name, index] : cases) {
    GameConstants::SelectedWeaponName = name;
    EXPECT_EQ(GameConstants::GetGunIndex(), index) << name;
  }
  // The loop leaves the unknown name "Dragunov" selected, which a later test in this process would
  // otherwise inherit.
  GameConstants::RestoreDefaults();
}

TEST(GameConstantsTest, ProcessStartValues) {
  GameConstants::RestoreDefaults();
  EXPECT_EQ(GameConstants::SelectedWeaponName, "Rifle");
  // This figure holds until a stored choice is applied; WeaponStoreTest then finds 13 for the same
  // Rifle.
  EXPECT_EQ(GameConstants::SelectedWeaponKillPower, 5);
  EXPECT_EQ(GameConstants::levelNo, 1);
  EXPECT_EQ(GameConstants::ss, 20);
  EXPECT_EQ(GameConstants::totalCash, 0);
  EXPECT_TRUE(GameConstants::isFireEnabled);
  EXPECT_EQ(GameConstants::currentObjectiveText, "This is the objective to Kill 1 deer with headshots");
}

TEST(MissionTableTest, RowsByMission) {
  using T = LevelSelectionTable;
  struct Row {
    int mission;
    const char* objective;
    int required, limitSeconds, reward;
  };
  const Row rows[] = {
      {1, "Kill 1 Deer", 1, 45, 100},
      {3, "Kill 3 Cheetah", 3, 75, 120},
      {4, "Kill 2 Crocodile", 2, 60, 130},
      {6, "Kill 2 Deer with headshot ", 2, 90, 150},
      {13, "Kill 5 Cheetah with Headshot", 5, 120, 220},
      {18, "Kill 4 Deer while Jumping", 4, 135, 270},
      {25, "Kill 8 Deer with Headshots in a Row", 8, 540, 340},
  };
  for (const Row& r : rows) {
    // Missions count from one and rows from zero: mission 25 is row 24.
    const int i = r.mission - 1;
    EXPECT_EQ(T::missionObjectives[i], r.objective);
    EXPECT_EQ(T::KillsRequired(i), r.required) << r.mission;
    EXPECT_EQ(T::TimeLimitSeconds(i), r.limitSeconds) << r.mission;
    EXPECT_EQ(T::missionPrice[i], r.reward);
  }
  // The seconds column may exceed 59: mission 3 has its 75 s as 0 minutes and 75 seconds.
  EXPECT_EQ(T::timeMinutes[2], 0);
  EXPECT_EQ(T::timeSeconds[2], 75);
  for (int i = 0; i < T::kMissionCount; ++i) {
    EXPECT_EQ(T::missionPrice[i], 100 + 10 * i);
    // Each comparison adds 0 or 1, so a sum of 1 means that a mission asks for exactly one kind of
    // kill.
    const int positive = (T::normalKill[i] > 0) + (T::headshotKill[i] > 0) +
                         (T::headshotRowKill[i] > 0) + (T::jumpKill[i] > 0);
    EXPECT_EQ(positive, 1) << "mission " << i + 1;
    // Row 24, mission 25, is the only one with kills in a row.
    EXPECT_EQ(T::headshotRowKill[i] > 0, i == 24);
  }
}

TEST(MissionTableTest, CompletionTimeRule) {
  using T = LevelSelectionTable;
  // Mission 11: ten kills within 90 s, so at least 30 s must be left at the last kill.
  EXPECT_TRUE(T::MissesCompletionTime(10, 29));
  // Exactly 30 s left still passes; the rule fails only below it.
  EXPECT_FALSE(T::MissesCompletionTime(10, 30));
  // Missions 12 to 14 cannot fail by it; missions without a completion time have no rule.
  for (int row : {11, 12, 13}) EXPECT_FALSE(T::MissesCompletionTime(row, 0)) << row + 1;
  EXPECT_FALSE(T::MissesCompletionTime(0, 0));
}

TEST(PrefKeysTest, AWonMissionWritesCashUnlocksAndSavesInOrder) {
  struct Case {
    int unlockedBefore;  // -1: absent
    int played;
    int wantUnlocked;    // -1: still absent
    int wantNext;        // -1: absent
  };
  const int last = LevelSelectionTable::kMissionCount;
  // In the replay case, playing mission 3 with 5 unlocked leaves nextlevel at 5, not 4: it follows
  // the newest unlocked mission, not the one played.
  const Case cases[] = {
      {-1, 1, 2, 2},                     // fresh installation
      {5, 3, 5, 5},                      // replaying an earlier mission
      {5, 5, 6, 6},                      // the newest mission
      {last - 1, last - 1, last, last},  // the last mission opens
      {last, last, last, -1},            // all open: only cash is written
  };
  for (const Case& c : cases) {
    support::Harness h;
    // A count of -1 leaves the key out altogether, as on a first run.
    if (c.unlockedBefore >= 0) h.store().SetInt(PrefKeys::unlockedlevels, c.unlockedBefore);
    h.store().SetInt(PrefKeys::rateUsValue, 4);
    // Saving the setup first means that a pending change after the call could only come from
    // WriteMissionWon.
    h.store().Save();
    PrefKeys::WriteMissionWon(c.played, 777);
    EXPECT_EQ(h.store().pendingChanges(), 0u) << "saved at once";
    // A second store on the same folder shows what reached the disk, not what the first one holds
    // in memory.
    engine::Store reopened(h.dataDir());
    EXPECT_EQ(reopened.GetInt(PrefKeys::totalcash), 777);
    // The counter goes from 4 to 5 in every case, also when all missions are open.
    EXPECT_EQ(reopened.GetInt(PrefKeys::rateUsValue), 5);
    // Reading with -1 as the default tells an absent key from a stored number.
    EXPECT_EQ(reopened.GetInt(PrefKeys::unlockedlevels, -1), c.wantUnlocked) << c.played;
    EXPECT_EQ(reopened.GetInt(PrefKeys::nextlevel, -1), c.wantNext) << c.played;
  }
}

TEST(PrefKeysTest, KeyNamesAndReadDefaults) {
  // The new folder holds no save, so these reads return their defaults.
  support::Harness h;
  using engine::Prefs;
  EXPECT_EQ(Prefs::GetInt(PrefKeys::unlockedlevels, PrefKeys::unlockedlevelsDefault), 1);
  EXPECT_EQ(Prefs::GetInt(PrefKeys::nextlevel, PrefKeys::nextlevelDefault), 1);
  EXPECT_EQ(Prefs::GetInt(PrefKeys::totalcash), 0);
  EXPECT_FLOAT_EQ(Prefs::GetFloat(PrefKeys::Sound, PrefKeys::volumeDefault), 0.6f);
  EXPECT_EQ(Prefs::GetString(PrefKeys::SelectedGun), "");
  EXPECT_EQ(PrefKeys::weapon(0), "weapon0");
  EXPECT_EQ(PrefKeys::missionButton(2, 1), "l2m1");
  // These constants differ only in letter case, and so must not share a string, or two values
  // would overwrite each other.
  EXPECT_STRNE(PrefKeys::totalkills, PrefKeys::TotalKills);
  EXPECT_STRNE(PrefKeys::rateus, PrefKeys::rateUs);
}

}  // namespace
