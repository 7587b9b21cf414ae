#pragma once
#include <chrono>
#include <optional>

namespace engine {

class Runtime;
class Store;

// The frame rate of a windowed run: vsync where the display offers it, and a cap that sleeps
// until the next frame is due, so a display without vsync (a virtual X server, some drivers)
// does not draw flat out and keep cores busy. The cap is --fps-cap N for the run, else the
// stored "settings.fpsCap" (30, 60, 120, or 0 for unlimited; anything else reads as 60). A
// changed setting takes effect at the next frame. Unlimited also turns vsync off. Headless runs
// have no cap: their frames are simulated time.
class FrameCap {
 public:
  static constexpr const char* kKey = "settings.fpsCap";
  static constexpr int kDefault = 60;
  static constexpr int kMaxFps = 1000;  // --fps-cap takes 0 (unlimited) to this
  // The choices of the settings dialog.
  static bool IsChoice(int fps) { return fps == 0 || fps == 30 || fps == 60 || fps == 120; }
  static int Stored(const Store& store);

  explicit FrameCap(std::optional<int> forRun = std::nullopt) : forRun_(forRun) {}
  // The cap in force now (0: unlimited).
  int fps(const Store& store) const { return forRun_ ? *forRun_ : Stored(store); }

  // After a frame was shown: asks for vsync when the cap changed, then sleeps until the next
  // frame is due.
  void EndFrame(Runtime& runtime, const Store& store);

 private:
  using Clock = std::chrono::steady_clock;
  std::optional<int> forRun_;
  int applied_ = -1;  // the cap the vsync was last set for
  Clock::time_point next_{};
};

}  // namespace engine
