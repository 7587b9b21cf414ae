#pragma once
#include <string>

#include "state/Saturating.h"  // how cash and counters add

// The game's process-wide state: class-wide fields that every scene's components read and
// write directly. Created with these values when the process starts; loading a scene does not
// reset it (Reset only clears the four hunt flags below).
class GameConstants {
 public:
  GameConstants() = delete;

  static inline bool isFirstTime = true;
  // The hunt flags: every gameplay component tests them each frame.
  static inline bool isGameOver = false;
  static inline bool isGamePaused = false;
  static inline bool isGameStarted = false;
  static inline bool isFireEnabled = true;
  static inline bool isShowingObjective = false;
  static inline bool isSlowMotionBullet = false;

  static inline int totalKills = 0;
  static inline int totalHeadshots = 0;
  static inline int mm = 0;
  static inline int ss = 20;
  static inline int totalCash = 0;
  static inline int rank = 1;
  // Where the menu scene opens after a hunt: 1 continue, 0 main menu.
  static inline int Action = 0;
  static inline int levelNo = 1;
  static inline int TotalDeerKilled = 0;
  static inline int AdShowTime = 1;
  // Hand-over from the shot to the dying animal: the killing shot struck the head.
  static inline bool wasHeadShot = false;
  static inline std::string SelectedWeaponName = "Rifle";
  static inline int SelectedWeaponPoints = 1;
  static inline int SelectedWeaponKillPower = 5;
  static inline int selectedPrice = 200;
  static inline int currentObjectivePrice = 0;
  static inline std::string currentObjectiveText = "This is the objective to Kill 1 deer with headshots";
  static inline bool isWeaponScreenFirst = true;
  static inline bool isSceneSwitcherScreenFirst = true;
  static inline bool isLevelSelectionScreenFirst = true;

  // Not over, not paused, not started, fire enabled. Leaves everything else, in particular
  // isShowingObjective, isSlowMotionBullet and wasHeadShot.
  static void Reset();
  // 1-based place of SelectedWeaponName among the five rifles (exact, case-sensitive);
  // -1 for any other name.
  static int GetGunIndex();
  // The rifle at `index` of the weapon table (0 to 4) with its figures, as leaving the store
  // with it equipped sets them.
  static void SelectWeapon(int index);
  // Every field back to its value at process start (tests only).
  static void RestoreDefaults();
};
