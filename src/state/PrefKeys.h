#pragma once
#include <string>

// The keys of the persistent store, letter for letter (they are case-sensitive: "totalkills"
// and "TotalKills" are two keys, and so are "rateus" and "rateUs"), with the defaults their
// readers pass.
namespace PrefKeys {

// Progress and economy.
inline constexpr const char* totalcash = "totalcash";            // int, default 0
inline constexpr const char* unlockedlevels = "unlockedlevels";  // int, default 1
inline constexpr int unlockedlevelsDefault = 1;
inline constexpr const char* nextlevel = "nextlevel";  // int, default 1
inline constexpr int nextlevelDefault = 1;
inline constexpr const char* rank = "rank";                // int, default 0; never written
inline constexpr const char* totalkills = "totalkills";    // int, default 0
inline constexpr const char* TotalKills = "TotalKills";    // int, written at each death only

// Weapons: "weapon0" .. "weapon4" (1 when owned), the equipped index, the legacy gun name.
std::string weapon(int index);
inline constexpr const char* selectedWeapon = "selectedWeapon";  // int, default 0
inline constexpr const char* SelectedGun = "Selected Gun";       // text, default empty

// Leftovers of the main menu's mission buttons.
std::string missionButton(int area, int button);       // "l1m1"
inline constexpr const char* selectedLevel = "selectedLevel";  // text, never read

// Hunt hand-over: 1 when the last qualifying hit struck the head.
inline constexpr const char* isHeadShot = "isHeadShot";  // int, default 0

// Rating prompt.
inline constexpr const char* rateUsValue = "rateUsValue";  // int, default 0
inline constexpr const char* rateUs = "rateUs";            // int, default 0
inline constexpr const char* rateUsNever = "rateUsNever";  // int, default 0
inline constexpr const char* rateus = "rateus";            // int, default 0

// Ad pacing.
inline constexpr const char* AdCountPause = "AdCountPause";  // int, default 0
inline constexpr const char* AdCount = "AdCount";            // int, default 0
inline constexpr const char* ad_flag = "ad_flag";            // int, default 0

// Audio settings, 0 to 1.
inline constexpr const char* Music = "Music";  // float, default 0.6
inline constexpr const char* Sound = "Sound";  // float, default 0.6
inline constexpr float volumeDefault = 0.6f;
// The two volumes as every reader reads them, with the default 0.6, held within 0..1.
float SoundVolume();
float MusicVolume();

// What a won mission writes, in this order: "rateUsValue" + 1; "totalcash" = newCashTotal;
// then, unless every mission is unlocked already, "unlockedlevels" and "nextlevel" by the
// unlocking rule; then a save. The save also happens when nothing is unlocked any more, so
// the cash just won is on disk at once.
void WriteMissionWon(int playedMission, int newCashTotal);

}  // namespace PrefKeys
