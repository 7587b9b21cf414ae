#pragma once
#include <string>

#include "ui/Graphic.h"

#include "render/TextAnchor.h"

namespace engine {

// A label in its object's rectangle. fontSize is in canvas units, so text grows with the
// canvas. Not a raycast target unless asked: a label over a drag surface must not block it.
class Text final : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  float fontSize = 24;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;  // wrap at the rectangle's width
  bool bold = false;
  bool outline = false;
  bool shadow = false;
  Color effectColor{0, 0, 0, 0.5f};

  // The style Draw2D gets at a given placement.
  TextStyle StyleAt(const RectTransform::Placement& where) const;
  void Draw(const RectTransform::Placement& where, int order) const override;
};

}  // namespace engine
