#pragma once
#include "engine/core/Component.h"

// On the animal model: the "Jump" clip's event that brings the animal back to running.
class PlayAnim : public engine::Component {
 public:
  // A running death is left alone; any other state, "Death" included, goes back to "RunLoop".
  void PlayRunAnim();
};
