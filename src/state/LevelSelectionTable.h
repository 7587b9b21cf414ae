#pragma once
#include <string>

// The mission table: parallel class-wide arrays, row = levelNo - 1. The level selection
// screen's class derives from this, so the arrays read as LevelSelection::normalKill[r].
class LevelSelectionTable {
 public:
  static constexpr int kMissionCount = 25;

  static const std::string missionObjectives[kMissionCount];
  // Completion time; 0 and 0 mean none. The 26th entry is never used.
  static const int minutesToKill[kMissionCount + 1];
  static const int secondsToKill[kMissionCount + 1];
  static const int normalKill[kMissionCount];
  static const int headshotKill[kMissionCount];
  static const int headshotRowKill[kMissionCount];
  static const int jumpKill[kMissionCount];
  static const int timeMinutes[kMissionCount];
  static const int timeSeconds[kMissionCount];  // may be 60 or more
  static const int missionPrice[kMissionCount];

  // The rules of a row, kept here only: the hunt controller runs these very functions.
  // Kills required, as the kill counter shows it: the first positive kill column.
  static int KillsRequired(int row);
  // Time limit in seconds.
  static int TimeLimitSeconds(int row) { return timeMinutes[row] * 60 + timeSeconds[row]; }
  // True when the completion-time rule fails with `secondsLeft` on the clock at the last kill
  // (a row without a completion time never fails it).
  static bool MissesCompletionTime(int row, int secondsLeft);
  // The rifle a mission must be won with (its objective names it), or empty when any will do.
  static std::string RequiredRifle(int row);
};
