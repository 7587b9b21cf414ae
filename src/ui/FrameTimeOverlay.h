#pragma once
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace engine {
class GameObject;
}

// Puts the frame-time overlay (FPSDisplay) into every scene that loads, at the top's middle
// above every other canvas, and shows or hides it with F3. `shown` is the state at start
// (--show-fps); a toggle carries over into the scenes that follow.
class FrameTimeOverlay final : public engine::System {
 public:
  explicit FrameTimeOverlay(bool shown) : shown_(shown) {}

  void BeginFrame() override;
  void SceneLoaded(engine::Scene& scene) override;

  bool shown() const { return shown_; }
  void SetShown(bool shown);
  // The overlay's object in the loaded scene (its child "Line" carries the text), or null.
  engine::GameObject* overlay() const { return overlay_.get(); }

 private:
  bool shown_;
  engine::Ref<engine::GameObject> overlay_;
};
