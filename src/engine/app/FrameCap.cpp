#include "app/FrameCap.h"

#include <thread>

#include "app/Window.h"
#include "core/Runtime.h"
#include "io/Store.h"

namespace engine {

int FrameCap::Stored(const Store& store) {
  if (!store.HasKey(kKey)) return kDefault;
  const int v = store.GetInt(kKey, -1);  // another type reads as -1: not a choice
  return IsChoice(v) ? v : kDefault;
}

void FrameCap::EndFrame(Runtime& runtime, const Store& store) {
  const int cap = fps(store);
  if (cap != applied_) {
    applied_ = cap;
    if (Window* w = runtime.Get<Window>()) w->SetVsync(cap != 0);
    next_ = {};
  }
  if (cap <= 0) return;
  const auto period =
      std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap));
  const Clock::time_point now = Clock::now();
  // More than a frame behind (a stall, a scene load): count again from now rather than rush.
  if (next_ == Clock::time_point{} || now - next_ > period) next_ = now;
  next_ += period;
  if (next_ > now) std::this_thread::sleep_until(next_);
}

}  // namespace engine
