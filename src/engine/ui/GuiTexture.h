#pragma once
#include "core/Component.h"
#include "render/Draw2D.h"
#include "ui/UiTexture.h"

namespace engine {

// A legacy screen picture placed by a pixel inset (x, y, width, height in screen pixels,
// origin bottom left) rather than by a canvas layout. Drawn over the cameras in order of
// `depth`, beneath canvases of the same order.
class GuiTexture final : public Component {
 public:
  UiTexture texture;  // none: plain colour
  Rect2 pixelInset{0, 0, 100, 100};
  Color color = Color::White();
  int depth = 0;

  void Draw() const;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
