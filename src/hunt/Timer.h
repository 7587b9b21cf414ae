#pragma once
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

// The pausable clock every hunt clock is built on. It measures running time since it was
// started, leaving out the time spent paused, on the scene's clock (time since the scene was
// loaded, following the time scale). Timers are copies of a template scene object; see
// CreateTimer.
class Timer : public engine::Component {
 public:
  double start = -1;
  double startTime = -1;
  double seconds = -1;
  double start_paused_seconds = -1;
  double paused_seconds = -1;
  bool isStarted = false;
  bool isPaused = false;
  float timeDelay = 0;

  void reset();
  void Stop() { reset(); }
  void StartTimer();
  // A second pause without a resume moves the pause start to the later moment.
  void pause();
  // Adds the time since the last pause start; callers pair it with an earlier pause.
  void resume();
  void SetTimeDuration(float t) { timeDelay = t; }
  // Running time in whole seconds (toward zero); while paused or not started the last value
  // computed, -1 before the first.
  int GetElapsedTime();
  float GetElapsedSeconds();
  // True once each time a further timeDelay seconds of running time have passed.
  bool Toggle();

 private:
  static double Now();
};

// Copies `timerTemplate` at the origin with no rotation, sets the copy's Timer duration and
// returns that Timer, unstarted. nullptr when the template carries no Timer.
Timer* CreateTimer(const engine::GameObject& timerTemplate, float delay);
