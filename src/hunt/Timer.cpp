/*
 * Running time is worked out on demand from the start moment and the total of finished pauses, so
 * nothing here runs per frame. StartTimer sets both, pause and resume extend the second, and the
 * getters and Toggle store their result in seconds, which then stands still during a pause.
 */
#include "hunt/Timer.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {
const bool registered = engine::Register<Timer>("Timer", [](engine::TypeBuilder<Timer>& t) {
  t.Field("timeDelay", &Timer::timeDelay);
  t.Op("reset", &Timer::reset);
  t.Op("Stop", &Timer::Stop);
  t.Op("StartTimer", &Timer::StartTimer);
  t.Op("pause", &Timer::pause);
  t.Op("resume", &Timer::resume);
  t.Op("SetTimeDuration", &Timer::SetTimeDuration);
});
}  // namespace

double Timer::Now() { return static_cast<double>(engine::Time::timeSinceLevelLoad()); }

void Timer::reset() {
  isStarted = isPaused = false;
  start_paused_seconds = paused_seconds = 0;
  start = Now();
  startTime = 0;
}

void Timer::StartTimer() {
  // A timer that is paused still counts as started, so this call leaves it paused; resume or reset
  // has to come first.
  if (isStarted) return;
  reset();
  start = Now();
  isStarted = true;
  isPaused = false;
}

void Timer::pause() {
  start_paused_seconds = Now();
  isPaused = true;
}

void Timer::resume() {
  isPaused = false;
  paused_seconds += Now() - start_paused_seconds;
}

int Timer::GetElapsedTime() {
  if (isStarted && !isPaused) seconds = Now() - start - paused_seconds;
  return static_cast<int>(seconds);
}

float Timer::GetElapsedSeconds() {
  if (isStarted && !isPaused) seconds = Now() - start - paused_seconds;
  return static_cast<float>(seconds);
}

bool Timer::Toggle() {
  if (isPaused || !isStarted) return false;
  seconds = Now() - start - paused_seconds;
  // The next interval counts from the moment of this poll, not from the exact due time: with a
  // delay of 2, a poll at 2.3 returns true and the next true comes at 4.3 or later.
  if (seconds - startTime < timeDelay) return false;
  startTime = seconds;
  return true;
}

Timer* CreateTimer(const engine::GameObject& timerTemplate, float delay) {
  engine::GameObject* copy =
      engine::Instantiate(timerTemplate, engine::Vec3(0), engine::Quat(1, 0, 0, 0));
  Timer* t = copy->GetComponent<Timer>();
  if (!t) {
    engine::Log::Write(timerTemplate.name, ": the timer template carries no Timer");
    return nullptr;
  }
  t->SetTimeDuration(delay);
  return t;
}
