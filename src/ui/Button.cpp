/*
 * Runs a sprite button by polling the pointer each frame instead of waiting for events. Start
 * records the resting scale, createRect works out where the sprite lies on the screen, and Update
 * compares the pointer with that rectangle to choose the texture, the size and the click.
 * isTouchDown remembers that a press began on this button.
 */
#include "ui/Button.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/Runtime.h"
#include "engine/core/ScreenOrientation.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "ui/Utils_new.h"

namespace {
const bool registered =
    engine::Register<Button>("SpriteButton", [](engine::TypeBuilder<Button>& t) {
      t.Field("texture1", &Button::texture1);
      t.Field("texture2", &Button::texture2);
      t.Field("hasTexture", &Button::hasTexture);
      t.Field("TouchDown_Click_Event", &Button::TouchDown_Click_Event);
      t.Field("isActive", &Button::isActive);
      t.Op("SetActive", &Button::SetActive);
    });

bool Inside(const engine::Rect2& r, engine::Vec2 p) {
  return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}
}  // namespace

void Button::Start() {
  engine::ScreenOrientation::Request(engine::Orientation::LandscapeLeft);
  Utils_new::makeMultiresObject(gameObject());
  // Read after the resize above, as px and py are the scale the button returns to.
  const engine::Vec3 s = transform().localScale();
  px = s.x;
  py = s.y;
  render = GetComponent<engine::SpriteRenderer>();
}

engine::Rect2 Button::createRect() const {
  const engine::Camera* main = engine::Camera::main();
  // Without a main camera the rectangle is centred on the screen's bottom left corner.
  const engine::Vec3 s = main ? main->WorldToScreenPoint(transform().position()) : engine::Vec3(0);
  engine::Rect2 size{0, 0, 0, 0};
  if (render && render->sprite) size = render->sprite.pixelRect();
  const float w = Utils_new::getX(size.w), h = Utils_new::getY(size.h);
  // Screen points count y from the bottom and this rectangle from the top. On a screen 480 high, a
  // centre at y 100 with a height of 40 gives a top edge at 480 - 100 - 20 = 360.
  return {s.x - w / 2, static_cast<float>(engine::Screen::height()) - s.y - h / 2, w, h};
}

void Button::AnimateTo(float x, float y) {
  engine::Tween::ScaleTo(gameObject(), {.to = engine::Vec3(x, y, transform().localScale().z),
                                        .time = kPressSeconds,
                                        .ease = engine::EaseType::EaseOutElastic});
}

void Button::Show(const engine::Sprite& s) {
  if (hasTexture && render) render->SetSprite(s);
}

void Button::Update() {
  if (!isActive) return;
  const engine::Vec2 pointer = engine::Input::pointerPosition();
  // Flipped in the same way as the rectangle, so the two can be compared.
  const engine::Vec2 p{pointer.x, static_cast<float>(engine::Screen::height()) - pointer.y};
  const engine::Rect2 rect = createRect();
  if (engine::Input::pointerDown() && Inside(rect, p)) {
    isTouchDown = true;
    Show(texture2);
    AnimateTo(px + kSwell, py + kSwell);
  }
  if (engine::Input::pointerHeld()) {
    // Only a press that began here swells the button; sliding off shrinks it, and sliding back
    // swells it again.
    if (Inside(rect, p) && isTouchDown) {
      Show(texture2);
      AnimateTo(px + kSwell, py + kSwell);
    } else {
      AnimateTo(px, py);
    }
  } else if (engine::Input::pointerUp()) {
    Show(texture1);
    if (isTouchDown) {
      isTouchDown = false;
      AnimateTo(px, py);
    }
    // Tested apart from isTouchDown, so a release over the button clicks even when the press began
    // elsewhere.
    if (Inside(rect, p) && TouchDown_Click_Event.HasListeners())
      TouchDown_Click_Event.Raise(nullptr);
  }
}
