#include "hunt/FPS.h"

void FPS::SetTotalKills(int kills) { totalKillsSeen = kills; }
void FPS::enableHeadShot() { ++headShots; }
void FPS::enableBodyShot() { ++bodyShots; }
