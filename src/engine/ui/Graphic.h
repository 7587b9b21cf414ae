#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "ui/RectTransform.h"

namespace engine {

// Something a canvas draws in its object's rectangle: an image or a text.
class Graphic : public Component {
 public:
  Color color = Color::White();
  // Whether pointers stop at it. A transparent image that is a raycast target still catches
  // touches (the full-screen drag surface is one).
  bool raycastTarget = true;
  // Multiplies color; a button's press and disabled looks write it. Not saved in files.
  Color tint = Color::White();

  Color drawColor() const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
  }
  // Queues the drawing onto Draw2D at `where` (called by the canvas).
  virtual void Draw(const RectTransform::Placement& where, int order) const = 0;
};

}  // namespace engine
