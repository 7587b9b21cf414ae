#include "state/PrefKeys.h"

#include "engine/io/Store.h"
#include "state/Saturating.h"

namespace PrefKeys {

std::string weapon(int index) { return "weapon" + std::to_string(index); }

std::string missionButton(int area, int button) {
  return "l" + std::to_string(area) + "m" + std::to_string(button);
}

float SoundVolume() { return engine::Prefs::GetFloat(Sound, volumeDefault); }
float MusicVolume() { return engine::Prefs::GetFloat(Music, volumeDefault); }

void WriteMissionWon(int playedMission, int newCashTotal) {
  using engine::Prefs;
  Prefs::SetInt(rateUsValue, SaturatingAdd(Prefs::GetInt(rateUsValue, 0), 1));
  Prefs::SetInt(totalcash, newCashTotal);
  // The guard reads the key without a default: absent counts as 0.
  if (Prefs::GetInt(unlockedlevels) <= 24) {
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
