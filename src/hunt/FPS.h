#pragma once
#include "engine/core/Component.h"

// Stand-in for the hunt controller until the real one lands: only what the animals call.
class FPS : public engine::Component {
 public:
  int totalKillsSeen = 0, headShots = 0, bodyShots = 0;
  void SetTotalKills(int);
  void enableHeadShot();
  void enableBodyShot();
};
