#include "anim/AnimationSystem.h"

#include <algorithm>

#include "anim/Animation.h"

namespace engine {

void AnimationSystem::Animate(float dt) {
  walking_ = true;
  // Index walk: an animation enabled by a clip event joins at the end, one disabled is nulled.
  for (std::size_t i = 0; i < list_.size(); ++i)
    if (Animation* a = list_[i]) a->Step(dt);
  walking_ = false;
  list_.erase(std::remove(list_.begin(), list_.end(), nullptr), list_.end());
}

void AnimationSystem::Add(Animation& a) {
  list_.push_back(&a);
  ++live_;
}

void AnimationSystem::Remove(Animation& a) {
  auto it = std::find(list_.begin(), list_.end(), &a);
  if (it == list_.end()) return;
  --live_;
  if (walking_)
    *it = nullptr;
  else
    list_.erase(it);
}

}  // namespace engine
