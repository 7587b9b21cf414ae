#include "controls/DemoSlider.h"

#include <cstdio>
#include <string>

#include "controls/SliderController.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "state/GameSettings.h"

namespace {
const bool registered = engine::Register<DemoSlider>("DemoSlider", [](engine::TypeBuilder<DemoSlider>& t) {
  t.Field("sliderValueLabel", &DemoSlider::sliderValueLabel);
  t.Op("sliderValueChange", &DemoSlider::sliderValueChange);
});

// Plain decimals without float noise: 0.5, 0.4375, 1, and 0.72 where the handle's sum of drags
// gives 0.72000003 (the shortest exact text would read "0.7200001").
std::string Plain(float v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6f", static_cast<double>(v));
  std::string s(buf);
  // "0.500000" is cut to "0.5", and "1.000000" to "1." and then "1". Infinity and NaN print
  // without a point and stay as they are.
  if (s.find('.') != std::string::npos) {
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
  }
  // A tiny negative such as -0.0000001 rounds to "-0.000000" and is trimmed to "-0".
  return s == "-0" ? "0" : s;
}
}  // namespace

void DemoSlider::Start() {
  if (const engine::Camera* cam = engine::Camera::main()) unzoomedFov_ = cam->fieldOfView;
  SliderController::onSliderValueChange.Add(this, "sliderValueChange",
                                            [this](float v) { sliderValueChange(v); });
}

// The subscribed lambda holds `this`, so it must be gone before the component is.
void DemoSlider::OnDestroy() { SliderController::onSliderValueChange.Remove(this, "sliderValueChange"); }

void DemoSlider::sliderValueChange(float value) {
  const std::string text = Plain(value);
  engine::Log::Write("DemoSlider onSliderValueChange ", text);
  if (engine::Text* label = sliderValueLabel.get(); label && !GameSettings::ZoomAsMagnification())
    label->text = text;
}

void DemoSlider::Update() {
  // The view closes on the zoom over a few frames: the label follows the picture, not the lever.
  if (!GameSettings::ZoomAsMagnification()) return;
  engine::Text* label = sliderValueLabel.get();
  const engine::Camera* cam = engine::Camera::main();
  if (!label || !cam) return;
  label->text = SliderController::MagnificationLabel(
      SliderController::Magnification(unzoomedFov_, cam->fieldOfView));
}
