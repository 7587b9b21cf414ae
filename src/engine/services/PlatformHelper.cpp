/*
 * Keeps one notice at a time and draws it until its time is up. A new text replaces the old one
 * and restarts its age; Animate or Suspended then adds real seconds to that age, and Present draws
 * the box at the matching opacity, or clears the text once it has run out. A second copy of the
 * text stays behind for callers that ask later.
 */
#include "services/PlatformHelper.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Time.h"
#include "render/Draw2D.h"
#include "services/ShapeTextures.h"

namespace engine {

PlatformHelper* PlatformHelper::Instance() {
  return Runtime::HasCurrent() ? Runtime::Current().Get<PlatformHelper>() : nullptr;
}

void PlatformHelper::showToast(std::string_view text) {
  Log::Write("toast: ", text);
  // Without a helper in this run the text still reaches the log.
  if (PlatformHelper* p = Instance()) p->Show(text);
}

std::string PlatformHelper::LastToast() {
  const PlatformHelper* p = Instance();
  return p ? p->last_ : std::string();
}

void PlatformHelper::Show(std::string_view text) {
  text_ = std::string(text);
  last_ = text_;
  age_ = 0;
  fresh_ = true;
}

float PlatformHelper::toastAlpha() const {
  if (!toastVisible()) return 0;
  // The smaller ramp decides: at age 0.075 the fade-in gives 0.5, at age 1.8 the fade-out gives
  // 0.2 / 0.4 = 0.5, and between the ramps both are capped at 1.
  const float in = std::min(1.0f, age_ / kFadeIn);
  const float out = std::min(1.0f, (kToastSeconds - age_) / kFadeOut);
  return std::clamp(std::min(in, out), 0.0f, 1.0f);
}

void PlatformHelper::Animate(float) {
  // Real time, not the game's scaled time: a notice must not hang on a paused screen.
  if (text_.empty()) return;
  if (fresh_) {
    fresh_ = false;
    return;
  }
  age_ += Time::unscaledDeltaTime();
}

void PlatformHelper::Suspended(float realDelta) {
  if (text_.empty()) return;
  if (fresh_) {
    fresh_ = false;
    return;
  }
  age_ += realDelta;
}

void PlatformHelper::Present() {
  if (text_.empty()) return;
  if (!toastVisible()) {
    text_.clear();
    return;
  }
  const float alpha = toastAlpha();
  const Vec2 screen = Runtime::Current().screenSize;
  // On a screen 1080 pixels high this is 1.5, so the text size becomes 33 and the side padding 36.
  const float s = screen.y / 720.0f;
  TextStyle style;
  style.size = 22 * s;
  style.align = TextAlign::Center;
  style.wrap = true;
  style.color = Color(1, 1, 1, alpha);
  const float maxText = screen.x * 0.7f;
  const Vec2 size = Draw2D::MeasureText(text_, style, maxText);
  const float padX = 24 * s, padY = 12 * s;
  const Rect2 box{(screen.x - size.x) * 0.5f - padX, screen.y * 0.1f, size.x + 2 * padX,
                  size.y + 2 * padY};
  ShapeTextures::RoundedBox(box, 14 * s, Color(0.08f, 0.08f, 0.08f, 0.85f * alpha), kOrder);
  // A pixel of slack keeps the box's own width from wrapping the line it was measured from.
  Draw2D::Text(text_, {box.x + padX - 1, box.y + padY, size.x + 2, size.y}, style, kOrder);
}

}  // namespace engine
