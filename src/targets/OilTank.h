#pragma once
#include "engine/core/Component.h"

// A prop that takes three hits: whoever shoots it swaps or removes it when DoDamage says so.
class OilTank : public engine::Component {
 public:
  int damage = 0;  // hits taken

  // Counts a hit; true exactly on the third, false before and after.
  bool DoDamage();
};
