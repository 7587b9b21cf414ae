#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "ui/ClickEvent.h"

namespace engine {
class SpriteRenderer;
}

// A simple sprite button hit-tested against a rectangle on the screen: the sprite's size in
// design pixels (800 x 480) centred where the main camera sees the object. It swells while
// pressed and clicks when the pointer is released over it, wherever the press began. Scene
// files call it "SpriteButton" (the UI canvas has its own "Button").
class Button : public engine::Component {
 public:
  engine::Sprite texture1;
  engine::Sprite texture2;
  bool hasTexture = false;
  ClickEvent TouchDown_Click_Event;  // handlers get no sender
  bool isTouchDown = false;
  engine::Ref<engine::SpriteRenderer> render;
  bool isActive = true;
  float px = 0, py = 0;

  static constexpr float kSwell = 0.05f;
  static constexpr float kPressSeconds = 0.4f;

  void SetActive(bool s) { isActive = s; }
  bool GetActive() const { return isActive; }
  // x, y, width, height in screen pixels, origin at the top left.
  engine::Rect2 createRect() const;

  void Start() override;
  void Update() override;

 private:
  void AnimateTo(float x, float y);
  void Show(const engine::Sprite& s);
};
