/*
 * Changes and looks up the process-wide fields of the running game. SelectWeapon fills the name
 * and its two figures from one row of the weapon table, and GetGunIndex finds that row again from
 * the name alone.
 */
#include "state/GameConstants.h"

#include "state/WeaponNames.h"

void GameConstants::Reset() {
  isGameOver = false;
  isGamePaused = false;
  isGameStarted = false;
  isFireEnabled = true;
}

int GameConstants::GetGunIndex() {
  // The result is one higher than the table index: "Hawk" is found at i = 2 and gives 3, while
  // SelectWeapon takes 2 for it.
  for (int i = 0; i < kWeaponCount; ++i)
    if (SelectedWeaponName == kWeaponNames[i]) return i + 1;
  return -1;
}

// The index is not checked, so the caller must keep it within 0 to 4.
void GameConstants::SelectWeapon(int index) {
  SelectedWeaponName = kWeaponNames[index];
  SelectedWeaponPoints = kWeaponPoints[index];
  SelectedWeaponKillPower = kWeaponKillPower[index];
}

void GameConstants::RestoreDefaults() {
  isFirstTime = true;
  isGameOver = isGamePaused = isGameStarted = false;
  isFireEnabled = true;
  isShowingObjective = isSlowMotionBullet = false;
  totalKills = totalHeadshots = 0;
  mm = 0;
  ss = 20;
  totalCash = 0;
  rank = 1;
  Action = 0;
  levelNo = 1;
  TotalDeerKilled = 0;
  AdShowTime = 1;
  wasHeadShot = false;
  SelectedWeaponName = "Rifle";
  SelectedWeaponPoints = 1;
  SelectedWeaponKillPower = 5;
  selectedPrice = 200;
  currentObjectivePrice = 0;
  currentObjectiveText = "This is the objective to Kill 1 deer with headshots";
  isWeaponScreenFirst = isSceneSwitcherScreenFirst = isLevelSelectionScreenFirst = true;
}
