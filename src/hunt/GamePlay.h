#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// Activates the rifle object named like the selected rifle when the gameplay scene starts,
// which brings its hunt controller to life.
class GamePlay : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> playerWeaponsArray;
  void Start() override;
};
