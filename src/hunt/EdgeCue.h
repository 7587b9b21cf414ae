#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class Enemy;

// With the edge cue on (a setting), a chevron at the edge of the view pointing towards the
// nearest animal once none has been in view for a few seconds, so a hunter who has lost the herd
// in the scope knows which way to turn. Off, the written game: nothing is drawn.
class EdgeCue : public engine::Component {
 public:
  static constexpr float kAfterSeconds = 3;

  // Whether the cue shows, and the way it points on screen (unit length, y up).
  bool showing() const { return showing_; }
  engine::Vec2 direction() const { return direction_; }

  void Update() override;
  void OnGUI() override;

 private:
  std::vector<engine::Ref<Enemy>> animals_;
  int refreshIn_ = 0;
  float unseen_ = 0;  // seconds of play with no animal in view
  bool showing_ = false;
  engine::Vec2 direction_{1, 0};
};
