#pragma once
#include <vector>

#include "core/Runtime.h"

namespace engine {

class Animation;

// Steps every enabled Animation once per frame on scaled time (the Animate hook).
class AnimationSystem final : public System {
 public:
  void Animate(float dt) override;
  void Add(Animation& a);
  void Remove(Animation& a);
  std::size_t count() const { return live_; }

 private:
  std::vector<Animation*> list_;  // null where one left during a walk
  std::size_t live_ = 0;
  bool walking_ = false;
};

}  // namespace engine
