#include "menus/MissionLaunch.h"

#include "engine/core/Time.h"
#include "engine/io/Store.h"
#include "state/GameConstants.h"
#include "state/LevelSelectionTable.h"
#include "state/PrefKeys.h"
#include "state/WeaponNames.h"

namespace MissionLaunch {

int WeaponIndex(const std::string& name) {
  for (int i = 0; i < kWeaponCount; ++i)
    if (name == kWeaponNames[i]) return i;
  return -1;
}

void PrepareMission(int level, int weaponIndex) {
  using engine::Prefs;
  // The scene switcher's start-up.
  GameConstants::totalCash = Prefs::GetInt(PrefKeys::totalcash, 0);
  GameConstants::rank = Prefs::GetInt(PrefKeys::rank, 0);
  GameConstants::Action = 0;
  // Leaving the store with the rifle equipped.
  GameConstants::SelectWeapon(weaponIndex);
  // The level selection's play button.
  const int r = level - 1;
  GameConstants::levelNo = level;
  GameConstants::currentObjectiveText = LevelSelectionTable::missionObjectives[r];
  GameConstants::currentObjectivePrice = LevelSelectionTable::missionPrice[r];
  GameConstants::mm = LevelSelectionTable::timeMinutes[r];
  GameConstants::ss = LevelSelectionTable::timeSeconds[r];
  // The menu scenes run at normal speed.
  engine::Time::SetTimeScale(1);
}

}  // namespace MissionLaunch
