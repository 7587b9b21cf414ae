#pragma once
#include "engine/core/Component.h"
#include "engine/ui/GuiTexture.h"

// Moves a legacy GUI texture authored in 800 x 480 design pixels onto the actual screen when
// it starts: its pixel inset (x, y, width, height) becomes (getX(x), getY(y), getX(width),
// getY(height)).
class MultiresolutionObject final : public engine::Component {
 public:
  engine::Ref<engine::GuiTexture> texture;  // default: the one on this object

  void Start() override;
};
