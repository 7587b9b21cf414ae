#pragma once
#include "engine/core/Component.h"

namespace engine {
class Text;
}

// Shows the zoom slider's value in a label (a tuning aid on the HUD), or, with the zoom shown as
// a magnification (a setting), how many times larger the picture is right now: "4x".
class DemoSlider : public engine::Component {
 public:
  engine::Ref<engine::Text> sliderValueLabel;

  void sliderValueChange(float value);
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  float unzoomedFov_ = 60;
};
