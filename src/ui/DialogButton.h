#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "ui/ClickEvent.h"

namespace engine {
class Camera;
class SpriteRenderer;
}  // namespace engine

// The menus' push button: a world-space sprite with a collider, pressed through a ray from the
// menu camera. It shrinks with an elastic bounce and shows its pressed sprite while held, and
// clicks when the press and the release both land on it. `Tagging` tells the buttons of a list
// apart (a level button's mission number).
class DialogButton : public engine::Component {
 public:
  engine::Sprite texture1;  // normal
  engine::Sprite texture2;  // pressed, and the selected entry of a list
  ClickEvent TouchDown_Click_Event;
  bool isTouchDown = false;
  bool hasTexture = false;
  bool isActive = true;   // false: the pointer is ignored altogether
  bool disabled = false;  // true: no press feedback, clicks still arrive
  engine::Ref<engine::SpriteRenderer> render;
  engine::Ref<engine::Camera> cam;
  engine::Ref<engine::GameObject> selected;
  float px = 0, py = 0;
  float offsetX = 0.5f, offsetY = 0.5f;
  int Tagging = 0;
  bool MultiresPosition = true;
  bool MultiresScale = true;
  int DefaultScreenHeight = 640;
  int DefaultScreenWidth = 960;

  static constexpr float kRayLength = 100;
  static constexpr float kPressSeconds = 0.4f;

  void SetActive(bool s) { isActive = s; }
  bool GetActive() const { return isActive; }
  void SetDisable(bool s) { disabled = s; }
  bool isDisabled() const { return disabled; }
  void Normal();
  void Selected();
  void makeMultiresolution(bool multiresScale, bool multiresPosition);
  // Takes back a press that has not been released (a scrolling list under the finger): the
  // button rests again and its release will not click.
  void CancelPress();

  void Start() override;
  void Update() override;

 private:
  bool RayHits(const engine::GameObject* g) const;
  engine::GameObject* RayTarget() const;
  void AnimateTo(float x, float y);
  void Show(const engine::Sprite& s);
};
