#pragma once
#include "engine/core/Component.h"

namespace engine {
class Text;
}

// Shows the zoom slider's value in a label (a tuning aid on the HUD).
class DemoSlider : public engine::Component {
 public:
  engine::Ref<engine::Text> sliderValueLabel;

  void sliderValueChange(float value);
  void Start() override;
  void OnDestroy() override;
};
