#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

// The full-screen drag surface: hands the UI's begin-drag, drag and end-drag on to whoever
// listens, with the pointer's screen position (pixels, origin bottom left). The events are
// class-wide so the look and the store's rifle spin never need to find the surface.
class OrvFPSTouchesHandler : public engine::Component, public engine::PointerHandler {
 public:
  using TouchDelegate = engine::Event<engine::Vec2>;
  static inline TouchDelegate onTouchBeginEvent;
  static inline TouchDelegate onTouchMovEvent;
  static inline TouchDelegate onTouchEndEvent;

  unsigned pointerKinds() const override { return kDrag; }
  void OnBeginDrag(const engine::PointerEvent& data) override;
  void OnDrag(const engine::PointerEvent& data) override;
  void OnEndDrag(const engine::PointerEvent& data) override;
};
