/*
 * Runs a press through two shared fields, `selected` and `isTouchDown`: Update sets both in the
 * frame the pointer goes down on the button, and on release raises the click if the ray still
 * meets it, then clears them. Start comes first, because it looks up the camera the rays need and
 * records the resting scale px, py that the press animation returns to. RayTarget decides what the
 * pointer meets for both press and release. CancelPress clears `selected` early, which is what
 * keeps the later release from clicking.
 */
#include "ui/DialogButton.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/Runtime.h"
#include "engine/core/ScreenOrientation.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/EventSystem.h"

namespace {
const bool registered =
    engine::Register<DialogButton>("DialogButton", [](engine::TypeBuilder<DialogButton>& t) {
      t.Field("texture1", &DialogButton::texture1);
      t.Field("texture2", &DialogButton::texture2);
      t.Field("TouchDown_Click_Event", &DialogButton::TouchDown_Click_Event);
      t.Field("hasTexture", &DialogButton::hasTexture);
      t.Field("isActive", &DialogButton::isActive);
      t.Field("disabled", &DialogButton::disabled);
      t.Field("cam", &DialogButton::cam);
      t.Field("offsetX", &DialogButton::offsetX);
      t.Field("offsetY", &DialogButton::offsetY);
      t.Field("Tagging", &DialogButton::Tagging);
      t.Field("MultiresPosition", &DialogButton::MultiresPosition);
      t.Field("MultiresScale", &DialogButton::MultiresScale);
      t.Field("DefaultScreenHeight", &DialogButton::DefaultScreenHeight);
      t.Field("DefaultScreenWidth", &DialogButton::DefaultScreenWidth);
      t.Op("SetActive", &DialogButton::SetActive);
      t.Op("SetDisable", &DialogButton::SetDisable);
      t.Op("Normal", &DialogButton::Normal);
      t.Op("Selected", &DialogButton::Selected);
    });
}  // namespace

void DialogButton::Start() {
  engine::ScreenOrientation::Request(engine::Orientation::LandscapeLeft);
  if (!cam)
    if (engine::GameObject* hud = engine::GameObject::FindWithTag("HUDCamera"))
      cam = hud->GetComponent<engine::Camera>();
  // Must precede the reading of px and py, or the button would spring back to its uncorrected
  // width after a press.
  if (MultiresScale || MultiresPosition) makeMultiresolution(MultiresScale, MultiresPosition);
  const engine::Vec3 s = transform().localScale();
  px = s.x;
  py = s.y;
  render = GetComponent<engine::SpriteRenderer>();
}

void DialogButton::makeMultiresolution(bool multiresScale, bool multiresPosition) {
  // Screen aspect over design aspect: with the defaults, a 1920x1080 screen gives 640 / 960 * 1920
  // / 1080, about 1.19. It multiplies the current x values, so a second call would stretch them
  // again.
  const float f = static_cast<float>(DefaultScreenHeight) / static_cast<float>(DefaultScreenWidth) *
                  static_cast<float>(engine::Screen::width()) /
                  static_cast<float>(engine::Screen::height());
  engine::Transform& t = transform();
  if (multiresScale) {
    engine::Vec3 s = t.localScale();
    s.x *= f;
    t.SetLocalScale(s);
  }
  if (multiresPosition) {
    engine::Vec3 p = t.localPosition();
    p.x *= f;
    t.SetLocalPosition(p);
  }
}

// Null covers three cases: no camera, a pointer over the canvas, and a ray that meets no collider
// within kRayLength.
engine::GameObject* DialogButton::RayTarget() const {
  engine::Camera* c = cam.get();
  if (!c) return nullptr;
  // The UI canvas is drawn over the world: a dialog there takes the pointer first.
  const engine::Vec2 pointer = engine::Input::pointerPosition();
  if (const engine::EventSystem* ui = engine::EventSystem::Current();
      ui && ui->IsPointerOverUI(pointer))
    return nullptr;
  const engine::Ray ray = c->ScreenPointToRay(pointer);
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(ray.origin, ray.direction, kRayLength, engine::Physics::kAllLayers,
                                hit))
    return nullptr;
  return hit.gameObject();
}

bool DialogButton::RayHits(const engine::GameObject* g) const {
  // Without the test of g, a null g would equal a null RayTarget and count as a hit.
  return g && RayTarget() == g;
}

void DialogButton::AnimateTo(float x, float y) {
  engine::Tween::ScaleTo(gameObject(), {.to = engine::Vec3(x, y, transform().localScale().z),
                                        .time = kPressSeconds,
                                        .ease = engine::EaseType::EaseOutElastic});
}

void DialogButton::Show(const engine::Sprite& s) {
  if (hasTexture && render) render->SetSprite(s);
}

void DialogButton::CancelPress() {
  if (!selected) return;
  selected.reset();
  // A disabled button never took the pressed look, so there is nothing to undo on it.
  if (isTouchDown && !disabled) {
    AnimateTo(px, py);
    Show(texture1);
  }
  isTouchDown = false;
}

void DialogButton::Normal() {
  Show(texture1);
}
void DialogButton::Selected() {
  Show(texture2);
}

void DialogButton::Update() {
  if (!isActive) return;
  // A disabled button records the press too, since the release below clicks only when `selected`
  // is set.
  if (engine::Input::pointerDown() && RayHits(&gameObject())) {
    selected = &gameObject();
    isTouchDown = true;
    if (!disabled) {
      Show(texture2);
      AnimateTo(px - offsetX, py - offsetY);
    }
  }
  // Sliding off the button changes nothing here: it keeps its pressed look until the release,
  // which then finds the ray elsewhere and raises no click.
  if (engine::Input::pointerHeld() && selected && !disabled) {
    engine::GameObject* over = RayTarget();
    if (over && over == selected.get()) {
      if (isTouchDown) {
        Show(texture2);
        AnimateTo(px - offsetX, py - offsetY);
      } else {
        AnimateTo(px, py);
      }
      return;  // the release is not looked at in a frame the hold acted in
    }
  }
  if (engine::Input::pointerUp() && selected) {
    if (isTouchDown) {
      isTouchDown = false;
      if (!disabled) {
        AnimateTo(px, py);
        Show(texture1);
      }
    }
    // The ray is cast afresh, so pressing and releasing must both land on this button. `selected`
    // is cleared only after the listeners have run.
    if (RayHits(selected.get()) && TouchDown_Click_Event.HasListeners())
      TouchDown_Click_Event.Raise(&gameObject());
    selected.reset();
  }
}
