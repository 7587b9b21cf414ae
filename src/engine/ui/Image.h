#pragma once
#include "ui/Graphic.h"
#include "ui/UiTexture.h"

namespace engine {

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical };

// A picture or a plain colour filling its rectangle. Sliced keeps `border` (left, bottom,
// right, top, in texture pixels = canvas units) unstretched and stretches the middle; Filled
// shows the fraction fillAmount of it from fillOrigin (0 left or bottom, 1 right or top).
class Image final : public Graphic {
 public:
  UiTexture sprite;  // none: plain colour
  ImageType imageType = ImageType::Simple;
  Vec4 border{0, 0, 0, 0};
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  float fillAmount = 1;
  bool preserveAspect = false;

  void Draw(const RectTransform::Placement& where, int order) const override;
};

}  // namespace engine
