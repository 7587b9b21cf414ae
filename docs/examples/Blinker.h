// docs/examples/Blinker.h
#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

// Shows and hides `target` every `interval` seconds of game time, until Stop.
class Blinker : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  float interval = 0.5f;

  void Update() override;
  void Stop() { running_ = false; }

 private:
  float sinceToggle_ = 0;
  bool running_ = true;
};
