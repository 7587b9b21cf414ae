#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class AudioClip;
}

// A prop flying a loop along the named path "helipath" (a helicopter): it advances a fixed
// fraction per frame while the hunt runs, always faces ahead, and plays its own audio source
// once on its first contact.
class PathMoveTest : public engine::Component {
 public:
  float percentage = 0;
  std::vector<engine::Vec3> path;
  std::shared_ptr<engine::AudioClip> sound_helicopterFallingDown;  // not used
  bool isHeliCollided = false;

  void Start() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;
};
