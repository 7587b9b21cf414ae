#pragma once
#include "engine/core/Time.h"
#include "state/GameConstants.h"

// Seconds of the hunt's own time, which stands still while the hunt is paused: the waits before
// a mission's results (the bullet's hand-over, the delayed failure) count it, so the results
// never open behind the pause dialog.
//
//   HuntSeconds wait(2);
//   do co_await engine::NextFrame{}; while (!wait.Over());
class HuntSeconds {
 public:
  explicit HuntSeconds(double seconds) : left_(seconds) {}
  // Once a frame: counts this frame unless paused; true when the seconds have run out.
  bool Over() {
    if (!GameConstants::isGamePaused) left_ -= engine::Time::deltaTime();
    return left_ <= 1e-6;
  }

 private:
  double left_;
};
