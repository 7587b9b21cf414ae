// Written by tools/content/missions.py from its table of missions: change the table and run
// the script, never this file. LevelSelectionTable.cpp takes these as its columns.
#pragma once

namespace MissionTableRows {

inline constexpr int kCount = 25;

inline constexpr const char* missionObjectives[] = {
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
inline constexpr int minutesToKill[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
inline constexpr int secondsToKill[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30, 0, 0, 45, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
inline constexpr int normalKill[] = {1, 2, 3, 2, 3, 0, 2, 0, 4, 8, 10, 12, 0, 0, 15, 15, 15, 0, 0, 0, 10, 10, 0, 0, 0};
inline constexpr int headshotKill[] = {0, 0, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0, 5, 7, 0, 0, 0, 0, 0, 0, 0, 0, 5, 8, 0};
inline constexpr int headshotRowKill[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8};
inline constexpr int jumpKill[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 8, 10, 0, 0, 0, 0, 0};
inline constexpr int timeMinutes[] = {0, 0, 0, 0, 2, 1, 0, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 2, 2, 2, 2, 2, 3, 6, 9};
inline constexpr int timeSeconds[] = {45, 45, 75, 60, 0, 30, 45, 0, 20, 0, 0, 0, 0, 30, 0, 45, 30, 15, 45, 50, 25, 30, 30, 30, 0};
inline constexpr int missionPrice[] = {100, 110, 120, 130, 140, 150, 160, 170, 180, 190, 200, 210, 220, 230, 240, 250, 260, 270, 280, 290, 300, 310, 320, 330, 340};
inline constexpr const char* requiredRifle[] = {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "Hawk", "MK11", "Mini", "", "", "", "", "", "", "", ""};

// The level strip: the scroller's world x range, a mouse-wheel notch (one button), and the
// strip's position in the level selection's units for each five missions.
inline constexpr float kStripMinX = 25.5f;
inline constexpr float kStripMaxX = 29.4f;
inline constexpr float kStripStep = 0.195f;
inline constexpr int kStripMissionsPerPosition = 5;
inline constexpr float kStripPositions[] = {1893.0f, 984.0f, 81.0f, -860.0f, -1880.0f};

}  // namespace MissionTableRows
