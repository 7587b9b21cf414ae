#pragma once
#include "ui/PointerEvent.h"

namespace engine {

// A component that receives pointer callbacks from the UI event system. Derive from it next to
// Component and say which kinds you take; a kind you do not take goes on to the nearest parent
// that does, so a label inside a button still presses the button.
//
//   class DragSurface : public engine::Component, public engine::PointerHandler {
//     unsigned pointerKinds() const override { return kDrag; }
//     void OnDrag(const engine::PointerEvent& e) override { ... }
//   };
class PointerHandler {
 public:
  enum Kind : unsigned {
    kPress = 1,  // OnPointerDown, OnPointerUp
    kClick = 2,  // OnPointerClick: released over the object it went down on
    kDrag = 4,   // OnBeginDrag, OnDrag, OnEndDrag
    kHover = 8,  // OnPointerEnter, OnPointerExit (a finger while it is down)
  };
  virtual ~PointerHandler() = default;
  virtual unsigned pointerKinds() const = 0;

  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnPointerEnter(const PointerEvent&) {}
  virtual void OnPointerExit(const PointerEvent&) {}
  // A drag begins once the pointer has moved dragThreshold pixels from where it went down;
  // OnBeginDrag reports the press position, each OnDrag the movement since the last one.
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
};

}  // namespace engine
