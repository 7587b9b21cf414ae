#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {
class FpsPlayer;
}
class SmoothMouseLook;

// Turns finger drags on the drag surface into yaw and pitch for the smoothed look: one degree
// per UnZoomedTouchDrag pixels with the sight lowered, per ZoomedTouchDrag pixels with it
// raised, so the view turns slower the further the scope is zoomed. A gamepad's look stick
// turns the view through the same divisors.
class TouchScriptNavy : public engine::Component {
 public:
  using TouchDelegate = engine::Event<engine::Vec2>;

  float ZoomedTouchDrag = 50;
  float UnZoomedTouchDrag = 5;
  // Pixels of drag the look stick is worth per second at full deflection.
  float gamepadLookSpeed = 600;
  engine::Ref<engine::FpsPlayer> player;
  engine::Ref<SmoothMouseLook> smoothMouseLook;
  float defaultZoomedTouchDrag = 50;
  float sx = 0, sy = 0;
  float unzoomedFov = 60;  // the view's field of view when the hunt began

  static inline TouchDelegate onTouchBeginEvent;
  static inline TouchDelegate onTouchMovEvent;
  static inline TouchDelegate onTouchEndEvent;

  void OnTouchDown(engine::Vec2 position);
  void OnTouchMoved(engine::Vec2 position);
  void OnTouchUp(engine::Vec2 position);
  // v in (0, 1]: the zoom slider's value.
  void updateTouchDragWithSlider(float sliderValue);
  // Pixels per degree right now. With the scope's look scaled to the zoom (a setting), the
  // unzoomed rate times the zoom's magnification, so a drag moves the picture as far at every
  // zoom; else the written ZoomedTouchDrag.
  float CurrentDivisor() const;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
};
