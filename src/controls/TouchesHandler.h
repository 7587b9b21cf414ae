#pragma once
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerHandler.h"

// The zoom slider's drag receiver: the UI's begin-drag and drag, passed on untouched.
class TouchesHandler : public engine::Component, public engine::PointerHandler {
 public:
  using TouchDelegate = engine::Event<const engine::PointerEvent&>;
  static inline TouchDelegate THonDrag;
  static inline TouchDelegate THonDragBegin;

  unsigned pointerKinds() const override { return kDrag; }
  void OnBeginDrag(const engine::PointerEvent& data) override;
  void OnDrag(const engine::PointerEvent& data) override;
};
