/*
 * Sets the resume time and frame that Routine::Due tests, and logs an exception that escapes a
 * routine.
 */
#include "core/Routine.h"

#include "core/Log.h"
#include "core/Time.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // A routine that throws ends there; the game goes on.
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    Log::Write("routine ended by an error: ", e.what());
  } catch (...) {
    Log::Line("routine ended by an unknown error");
  }
}

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  h.promise().resumeAt = Time::timeAsDouble() + seconds;
  h.promise().resumeFrame = Time::frameCount() + 1;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  // Clears the time left by an earlier WaitForSeconds, so only the frame number holds the routine
  // back.
  h.promise().resumeAt = 0;
  h.promise().resumeFrame = Time::frameCount() + 1;
}

}  // namespace engine
