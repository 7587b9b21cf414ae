#pragma once
#include <cstdint>

namespace engine {

namespace detail {
struct TimeState {
  float delta = 0, unscaledDelta = 0, smoothDelta = 1.0f / 60, timeScale = 1;
  double time = 0, unscaledTime = 0, levelLoadTime = 0, fixedOwed = 0;
  std::int64_t frameCount = 0;
};
}  // namespace detail

// Game time, read by components. Seconds throughout. Only the frame loop advances it.
class Time {
 public:
  static constexpr float kMaxFrame = 0.1f;     // a long stall counts as at most this much
  static constexpr float kFixedDelta = 0.02f;  // one physics step of scaled time

  static float deltaTime() { return s_.delta; }                 // scaled frame time
  static float unscaledDeltaTime() { return s_.unscaledDelta; }  // real frame time, capped
  static float smoothDeltaTime() { return s_.smoothDelta; }      // running average of deltaTime
  static float time() { return static_cast<float>(s_.time); }   // scaled time since start
  static double timeAsDouble() { return s_.time; }
  static float unscaledTime() { return static_cast<float>(s_.unscaledTime); }
  static float timeSinceLevelLoad() { return static_cast<float>(s_.time - s_.levelLoadTime); }
  static float fixedDeltaTime() { return kFixedDelta; }
  static float timeScale() { return s_.timeScale; }
  // 0 stops scaled time and fixed steps; negative values count as 0.
  static void SetTimeScale(float scale) { s_.timeScale = scale < 0 ? 0 : scale; }
  static std::int64_t frameCount() { return s_.frameCount; }

  // Frame loop only.
  static void Reset();
  static void BeginFrame(float realDelta);
  static void MarkLevelLoaded() { s_.levelLoadTime = s_.time; }
  // Scaled time owed to fixed steps; the loop takes one step per kFixedDelta.
  static bool TakeFixedStep();

 private:
  using State = detail::TimeState;
  static inline State s_{};
};

}  // namespace engine
