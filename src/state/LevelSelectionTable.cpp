/*
 * Holds the missions as parallel columns and derives from them the kills needed, the
 * completion-time check and the rifle demanded. The functions index the columns without a bounds
 * check, so a row must lie in 0..24. A new mission needs an entry in each column as well as a
 * larger kMissionCount.
 */
#include "state/LevelSelectionTable.h"

// Text only: no number is parsed from it here. A changed goal must also be changed in the kill
// columns, and a changed rifle in RequiredRifle.
const std::string LevelSelectionTable::missionObjectives[kMissionCount] = {
    "Kill 1 Deer",
    "Kill 2 Deer",
    "Kill 3 Cheetah",
    "Kill 2 Crocodile",
    "Kill 3 Deer",
    "Kill 2 Deer with headshot ",
    "Kill 2 HIPPO",
    "Kill 2 Deer with headshot",
    "Kill 4 Cheetah",
    "Kill 8 Deer",
    "Kill 10 Buffalos",
    "Kill 12 Hippos",
    "Kill 5 Cheetah with Headshot",
    "Kill 7 Deer with Headshot",
    "Kill 15 Deer with Hawk Rifle",
    "Kill 15 Deer with MK11 Rifle",
    "Kill 15 Deer with Mini Rifle",
    "Kill 4 Deer while Jumping",
    "Kill 8 Deer while Jumping",
    "Kill 10 Deer while Jumping",
    "Kill 10 Deer",
    "Kill 10 Deer",
    "Kill 5 Deer with Headshot",
    "Kill 8 Deer with Headshot",
    "Kill 8 Deer with Headshots in a Row",
};

//                                                  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25
const int LevelSelectionTable::minutesToKill[] =   {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const int LevelSelectionTable::secondsToKill[] =   {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 0, 0, 45, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
// Each row has exactly one positive entry across the four kill columns, and that column decides
// which kind of kill the mission is about.
const int LevelSelectionTable::normalKill[] =      {1, 2, 3, 2, 3, 0, 2, 0, 4, 8, 10, 12, 0, 0, 15, 15, 15, 0, 0, 0, 10, 10, 0, 0, 0};
const int LevelSelectionTable::headshotKill[] =    {0, 0, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0, 5, 7, 0, 0, 0, 0, 0, 0, 0, 0, 5, 8, 0};
const int LevelSelectionTable::headshotRowKill[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8};
const int LevelSelectionTable::jumpKill[] =        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 8, 10, 0, 0, 0, 0, 0};
const int LevelSelectionTable::timeMinutes[] =     {0, 0, 0, 0, 2, 1, 0, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 2, 2, 2, 2, 2, 3, 6, 9};
// Added to the minutes times 60, so row 2 with 0 and 75 allows 75 seconds.
const int LevelSelectionTable::timeSeconds[] =     {45, 45, 75, 60, 0, 30, 45, 0, 20, 0, 0, 0, 0, 30, 0, 45, 30, 15, 45, 50, 25, 30, 30, 30, 0};
const int LevelSelectionTable::missionPrice[] =    {100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210, 220,
                                                    230, 240, 250, 260, 270, 280, 290, 300, 310, 320, 330, 340};

int LevelSelectionTable::KillsRequired(int row) {
  for (int v : {normalKill[row], headshotKill[row], headshotRowKill[row], jumpKill[row]})
    if (v > 0) return v;
  // Reached only when no column is positive.
  return jumpKill[row];
}

bool LevelSelectionTable::MissesCompletionTime(int row, int secondsLeft) {
  if (minutesToKill[row] + secondsToKill[row] <= 0) return false;
  // Row 10 allows 120 seconds and asks for completion within 90, so at least 30 must be left: 29
  // fails, 30 passes.
  return secondsLeft < TimeLimitSeconds(row) - (minutesToKill[row] * 60 + secondsToKill[row]);
}

std::string LevelSelectionTable::RequiredRifle(int row) {
  // The cases are mission numbers, one above the row: row 14 is mission 15, the Hawk mission.
  switch (row + 1) {
    case 15: return "Hawk";
    case 16: return "MK11";
    case 17: return "Mini";
    default: return "";
  }
}
