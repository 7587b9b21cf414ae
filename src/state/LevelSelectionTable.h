#pragma once
#include <array>
#include <string>

#include "state/MissionTableRows.h"

// The mission table: parallel class-wide arrays, row = levelNo - 1. The level selection
// screen's class derives from this, so the arrays read as LevelSelection::normalKill[r]. The
// rows come from the table of missions in tools/content/missions.py (MissionTableRows.h is
// written from it); every array holds exactly one value per mission, which the definitions
// check at compile time.
class LevelSelectionTable {
 public:
  static constexpr int kMissionCount = MissionTableRows::kCount;
  template <class T>
  using Column = std::array<T, kMissionCount>;

  static const Column<std::string> missionObjectives;
  // Completion time; 0 and 0 mean none. The last entry, one past the missions, is never used.
  static const std::array<int, kMissionCount + 1> minutesToKill;
  static const std::array<int, kMissionCount + 1> secondsToKill;
  static const Column<int> normalKill;
  static const Column<int> headshotKill;
  static const Column<int> headshotRowKill;
  static const Column<int> jumpKill;
  static const Column<int> timeMinutes;
  static const Column<int> timeSeconds;  // may be 60 or more
  static const Column<int> missionPrice;

  // The rules of a row, kept here only: the hunt controller runs these very functions.
  // Kills required, as the kill counter shows it: the first positive kill column.
  static int KillsRequired(int row);
  // Time limit in seconds.
  static int TimeLimitSeconds(int row) { return timeMinutes[row] * 60 + timeSeconds[row]; }
  // True when the completion-time rule fails with `secondsLeft` on the clock at the last kill
  // (a row without a completion time never fails it).
  static bool MissesCompletionTime(int row, int secondsLeft);
  // The seconds from the start within which every kill must be made, when the completion time
  // is tighter than the time limit; 0 when it cannot fail a hunt (none set, or not tighter).
  static int BindingCompletionSeconds(int row);
  // The rifle a mission must be won with (its objective names it), or empty when any will do.
  static std::string RequiredRifle(int row);
};
