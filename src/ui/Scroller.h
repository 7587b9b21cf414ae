#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

// A strip the player drags sideways, held between two world x limits. A drag starts where the
// nearest collider under the pointer is the strip's own; the buttons on it are pressed, not
// dragged (a button would otherwise click on release: it moves along under the finger).
class Scroller : public engine::Component {
 public:
  engine::Ref<engine::Camera> cam;
  engine::Vec3 scanPos{0};
  engine::Vec3 screenPoint{0};
  engine::Vec3 offset{0};

  static constexpr float kMinX = 25.5f;
  static constexpr float kMaxX = 29.4f;

  // The pointer went down on the strip: take the anchor.
  void OnMouseDown();
  // The pointer moved while held after such a press.
  void OnMouseDrag();

  void Update() override;

 private:
  void Anchor();
  bool PressedOnMe() const;
  bool dragging_ = false;
};
