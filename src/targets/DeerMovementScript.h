#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// A scripted herd: at start walks each animal of `deers` to its point of `movePos`; later,
// on startDeerRunning, every object tagged "Deer" flees to the flee point its Enemy's tag
// names. Travel times are measured from this object's own position, not the animals'.
class DeerMovementScript : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> deers;
  std::vector<engine::Vec3> movePos;
  std::vector<engine::Ref<engine::GameObject>> fleePoint;
  bool doAlert = false;

  void Start() override;
  engine::Routine startMoving(float delay);
  engine::Routine startRunning();
  void startDeerRunning();
  // The flight's completion call; nothing answers it.
  void gameOver() {}
};
