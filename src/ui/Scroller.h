#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "state/MissionTableRows.h"

namespace engine {
class Camera;
}

// A strip the player drags sideways, held between two world x limits. A drag starts where the
// nearest collider under the pointer is the strip's or one of the buttons on it; once the
// finger has moved a few pixels the press of that button is taken back, so a drag never clicks
// the button it began on (which moves along under the finger). The mouse wheel scrolls it too.
class Scroller : public engine::Component {
 public:
  engine::Ref<engine::Camera> cam;
  engine::Vec3 scanPos{0};
  engine::Vec3 screenPoint{0};
  engine::Vec3 offset{0};

  // The level strip's ends and button step, which the table of missions sets by their count.
  static constexpr float kMinX = MissionTableRows::kStripMinX;
  static constexpr float kMaxX = MissionTableRows::kStripMaxX;
  static constexpr float kTapSlop = 12;        // pixels a press may wander and still be a tap
  static constexpr float kWheelStep = MissionTableRows::kStripStep;  // a wheel notch: one button

  // The pointer went down on the strip: take the anchor.
  void OnMouseDown();
  // The pointer moved while held after such a press.
  void OnMouseDrag();

  void Update() override;

 private:
  void Anchor();
  bool PressedOnMe() const;
  void CancelButtonPresses();
  bool dragging_ = false;
  bool sliding_ = false;
  engine::Vec2 pressedAt_{0, 0};
};
