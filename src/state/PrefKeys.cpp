#include "state/PrefKeys.h"

#include <algorithm>

#include "engine/io/Store.h"
#include "state/LevelSelectionTable.h"
#include "state/Saturating.h"

namespace PrefKeys {

std::string weapon(int index) {
  return "weapon" + std::to_string(index);
}

std::string missionButton(int area, int button) {
  return "l" + std::to_string(area) + "m" + std::to_string(button);
}

namespace {
// A hand-edited or damaged save may hold any float; a volume outside 0..1 plays as the nearest
// end of the range (the stored value is left as it is).
float Volume(const char* key) {
  const float v = engine::Prefs::GetFloat(key, volumeDefault);
  if (v != v) return volumeDefault;
  return std::clamp(v, 0.0f, 1.0f);
}
}  // namespace

float SoundVolume() {
  return Volume(Sound);
}
float MusicVolume() {
  return Volume(Music);
}

void WriteMissionWon(int playedMission, int newCashTotal) {
  using engine::Prefs;
  Prefs::SetInt(rateUsValue, SaturatingAdd(Prefs::GetInt(rateUsValue, 0), 1));
  Prefs::SetInt(totalcash, newCashTotal);
  // The guard reads the key without a default: absent counts as 0.
  if (Prefs::GetInt(unlockedlevels) < LevelSelectionTable::kMissionCount) {
    const int u = Prefs::GetInt(unlockedlevels, unlockedlevelsDefault);
    if (playedMission + 1 > u) {
      Prefs::SetInt(unlockedlevels, SaturatingAdd(u, 1));
      Prefs::SetInt(nextlevel, SaturatingAdd(playedMission, 1));
    } else {
      Prefs::SetInt(nextlevel, u);
    }
  }
  Prefs::Save();
}

}  // namespace PrefKeys
