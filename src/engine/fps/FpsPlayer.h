#pragma once
#include "core/Component.h"

namespace engine {

// The player of the first-person controller, on the object tagged "Player".
class FpsPlayer : public Component {
 public:
  bool sightRaised = false;      // the rifle's sight is up (zoomed)
  bool levelRestarting = false;  // the scene is about to reload: take no input
};

}  // namespace engine
