#pragma once
#include <string>

// Starting a mission straight from the command line: the game state is left exactly as the
// menus leave it when the player starts mission `level` with the rifle at `weaponIndex` —
// the cash and rank as the scene switcher loads them, the mission as the level selection sets
// it, the rifle's figures as leaving the store sets them. Nothing is written to the store.
namespace MissionLaunch {

// The mission whose objective and clock the poachers' camp is played with by default: three
// kills in two minutes.
inline constexpr int kOutpostMission = 5;
// The poachers' camp: a hunt like a mission's scene.
inline constexpr const char* kOutpostScene = "Outpost";

// The index of a rifle name in the weapon table, or -1.
int WeaponIndex(const std::string& name);
// Fills the game state; reads the store of the running game.
void PrepareMission(int level, int weaponIndex);

}  // namespace MissionLaunch
