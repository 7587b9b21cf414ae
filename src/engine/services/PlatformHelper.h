#pragma once
#include <string>
#include <string_view>

#include "core/Runtime.h"

namespace engine {

// The platform helper: short on-screen notices ("toasts"). One notice at a time, about two
// seconds at the bottom centre in a rounded dark box, fading in and out above everything else,
// ads included. Its clock is real time, so a notice runs out while the game is paused or
// covered.
class PlatformHelper : public System {
 public:
  static constexpr float kToastSeconds = 2.0f;
  static constexpr float kFadeIn = 0.15f;
  static constexpr float kFadeOut = 0.4f;
  static constexpr int kOrder = 30000;

  // Shows `text` now, replacing a notice still on screen, and logs it as "toast: <text>".
  static void showToast(std::string_view text);
  // The latest notice of this run, whether or not it is still on screen ("" when none).
  static std::string LastToast();
  static PlatformHelper* Instance();

  bool toastVisible() const { return !text_.empty() && age_ < kToastSeconds; }
  // 0..1: how opaque the notice is now (0 when none is up).
  float toastAlpha() const;

  void Animate(float) override;
  void Suspended(float realDelta) override;
  void Present() override;

 private:
  void Show(std::string_view text);

  std::string text_;
  std::string last_;
  float age_ = 0;
  bool fresh_ = false;  // shown this frame: it has not been on screen yet, so it does not age
};

}  // namespace engine
