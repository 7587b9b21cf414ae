#include "ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "input/Input.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/FocusProvider.h"
#include "ui/RectTransform.h"
#include "ui/Slider.h"

namespace engine {
namespace {
// A pointer pressing the middle of the control would reach it: nothing (a dialog's dim, another
// control) lies over it.
bool Reachable(const EventSystem& es, const GameObject& g, const Rect2& r) {
  const GameObject* hit = es.Raycast(r.center());
  for (const Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
    if (&t->gameObject() == &g) return true;
  return false;
}

bool KeyOrPad(Key key, GamepadButton pad) {
  return Input::GetKeyDown(key) || Input::GetGamepadButtonDown(pad);
}

bool Vertical(const Slider& s) {
  return s.direction == SliderDirection::BottomToTop || s.direction == SliderDirection::TopToBottom;
}

void Bar(float x, float y, float w, float h, const Color& c) {
  Draw2D::Quad({x, y, w, h}, c, {}, {0, 0, 1, 1}, FocusNavigator::kOrder);
}

// A ring around `r`: a dark edge for contrast on light buttons, a warm bright line inside it.
void Ring(const Rect2& r, float pad, float width, const Color& c) {
  const float x = r.x - pad, y = r.y - pad, w = r.w + 2 * pad, h = r.h + 2 * pad;
  Bar(x, y, w, width, c);
  Bar(x, y + h - width, w, width, c);
  Bar(x, y + width, width, h - 2 * width, c);
  Bar(x + w - width, y + width, width, h - 2 * width, c);
}
}  // namespace

FocusNavigator* FocusNavigator::Current() {
  return Runtime::HasCurrent() ? Runtime::Current().Get<FocusNavigator>() : nullptr;
}

std::vector<FocusNavigator::Target> FocusNavigator::Targets() const {
  std::vector<Target> out;
  if (const EventSystem* es = EventSystem::Current()) {
    for (Canvas* canvas : es->SortedCanvases()) {
      if (!canvas->navigation || !canvas->isActiveAndEnabled()) continue;
      const GameObject& root = canvas->gameObject();
      for (Button* b : root.GetComponentsInChildren<Button>()) {
        const auto* rt = b->GetComponent<RectTransform>();
        if (!b->enabled() || !b->interactable || !rt) continue;
        const Rect2 r = rt->screenRect();
        if (Reachable(*es, b->gameObject(), r)) out.push_back({&b->gameObject(), nullptr, r});
      }
      for (Slider* s : root.GetComponentsInChildren<Slider>()) {
        const auto* rt = s->GetComponent<RectTransform>();
        if (!s->enabled() || !s->interactable || !rt) continue;
        const Rect2 r = rt->screenRect();
        if (Reachable(*es, s->gameObject(), r)) out.push_back({&s->gameObject(), nullptr, r});
      }
    }
  }
  std::vector<FocusProvider::Control> controls;
  for (FocusProvider* p : FocusProvider::All()) {
    controls.clear();
    p->Collect(controls);
    for (const FocusProvider::Control& c : controls) out.push_back({c.object, p, c.rect});
  }
  // Reading order: rows from the top of the screen down, each from the left.
  std::stable_sort(out.begin(), out.end(), [](const Target& a, const Target& b) {
    const Vec2 ca = a.rect.center(), cb = b.rect.center();
    if (std::abs(ca.y - cb.y) > 12) return ca.y > cb.y;
    return ca.x < cb.x;
  });
  return out;
}

bool FocusNavigator::Refresh() {
  valid_ = false;
  if (!focus_.object) return false;
  for (const Target& t : Targets())
    if (t == focus_) {
      focus_.rect = t.rect;
      valid_ = true;
    }
  return valid_;
}

void FocusNavigator::UpdateUI() {
  // A touch or a click: the player is using a pointer, the focus steps aside.
  if (Input::pointerDown()) shown_ = false;
  if (backFrames_ > 0 && --backFrames_ == 0) Input::Script().KeyUp(Key::Escape);

  const bool shift = Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift);
  Move m = Move::None;
  if (KeyOrPad(Key::Up, GamepadButton::DpadUp))
    m = Move::Up;
  else if (KeyOrPad(Key::Down, GamepadButton::DpadDown))
    m = Move::Down;
  else if (KeyOrPad(Key::Left, GamepadButton::DpadLeft))
    m = Move::Left;
  else if (KeyOrPad(Key::Right, GamepadButton::DpadRight))
    m = Move::Right;
  else if (Input::GetKeyDown(Key::Tab))
    m = shift ? Move::Previous : Move::Next;
  const bool press = Input::GetKeyDown(Key::Return) ||
                     Input::GetKeyDown(static_cast<Key>(SDL_SCANCODE_KP_ENTER)) ||
                     Input::GetGamepadButtonDown(GamepadButton::A);
  if (Input::GetGamepadButtonDown(GamepadButton::B)) Back();

  if (m == Move::None && !press) {
    if (shown_) Refresh();
    return;
  }
  const std::vector<Target> all = Targets();
  if (all.empty()) {
    valid_ = false;
    return;
  }
  // The first key only shows where the focus is, so it never presses by surprise; but Enter on a
  // card with a single button can only mean that button.
  if (!shown_ || !Refresh()) {
    Focus(all.front());
    shown_ = valid_ = true;
    if (press && all.size() == 1) Press();
    return;
  }
  if (press) return Press();
  if ((m == Move::Left || m == Move::Right) && Adjust(m == Move::Left ? -1 : 1)) return;
  if ((m == Move::Up || m == Move::Down) && Adjust(m == Move::Down ? -2 : 2)) return;
  Go(m, all);
}

void FocusNavigator::Go(Move m, const std::vector<Target>& all) {
  const auto at = std::find(all.begin(), all.end(), focus_);
  if (at == all.end()) return;
  if (m == Move::Next || m == Move::Previous) {
    const auto n = static_cast<std::ptrdiff_t>(all.size());
    const std::ptrdiff_t i = (at - all.begin() + (m == Move::Next ? 1 : n - 1)) % n;
    Focus(all[static_cast<std::size_t>(i)]);
    return;
  }
  const Vec2 dir = m == Move::Up     ? Vec2{0, 1}
                   : m == Move::Down ? Vec2{0, -1}
                   : m == Move::Left ? Vec2{-1, 0}
                                     : Vec2{1, 0};
  // The nearest control that way in the same row (or column); failing that, up or down goes to
  // the nearest one that way at all, those straight ahead before those off to a side. Left and
  // right keep to the row: a control above or below is reached by up or down, and a side key
  // that climbs to another row leaves the player lost.
  const Vec2 from = focus_.rect.center();
  const bool across = dir.x != 0;
  auto overlaps = [&](const Rect2& r) {
    const Rect2& f = focus_.rect;
    return across ? r.y < f.y + f.h && f.y < r.y + r.h : r.x < f.x + f.w && f.x < r.x + r.w;
  };
  const Target* best = nullptr;
  bool bestInLine = false;
  float bestScore = 0;
  for (const Target& t : all) {
    if (t == focus_) continue;
    const Vec2 v = t.rect.center() - from;
    const float along = glm::dot(v, dir);
    if (along <= 1) continue;
    const float aside = std::abs(v.x * dir.y - v.y * dir.x);
    const bool inLine = overlaps(t.rect);
    if (across && !inLine) continue;
    const float score = inLine ? along : along + 2.5f * aside;
    if (!best || (inLine && !bestInLine) || (inLine == bestInLine && score < bestScore)) {
      best = &t;
      bestInLine = inLine;
      bestScore = score;
    }
  }
  if (best) Focus(*best);
}

void FocusNavigator::Focus(const Target& t) {
  focus_ = t;
  if (GameObject* g = t.object.get(); g && t.provider) t.provider->Reveal(*g);
}

void FocusNavigator::Press() {
  GameObject* g = focus_.object.get();
  if (!g) return;
  if (focus_.provider) return focus_.provider->Press(*g);
  if (Button* b = g->GetComponent<Button>()) b->Click();
}

// dir: -1/+1 along a horizontal slider, -2/+2 along a vertical one (down/up).
bool FocusNavigator::Adjust(int dir) {
  GameObject* g = focus_.object.get();
  if (g && focus_.provider) return std::abs(dir) == 1 && focus_.provider->Adjust(*g, dir);
  Slider* s = g ? g->GetComponent<Slider>() : nullptr;
  if (!s || Vertical(*s) != (std::abs(dir) == 2)) return false;
  float step = dir > 0 ? kSliderStep : -kSliderStep;
  if (s->direction == SliderDirection::RightToLeft || s->direction == SliderDirection::TopToBottom)
    step = -step;
  s->SetValue(s->value + step);
  return true;
}

void FocusNavigator::Back() {
  // The game hears a gamepad's B as its back key, down one frame and up the next.
  Input::Script().KeyDown(Key::Escape);
  backFrames_ = 2;
}

void FocusNavigator::Present() {
  if (!shown_ || !valid_) return;
  const float pulse = 0.75f + 0.25f * std::sin(Time::unscaledTime() * 6.0f);
  Ring(focus_.rect, 9, 3, Color(0.05f, 0.05f, 0.03f, 0.8f));
  Ring(focus_.rect, 6, 4, Color(1.0f, 0.86f, 0.3f, pulse));
}

}  // namespace engine
