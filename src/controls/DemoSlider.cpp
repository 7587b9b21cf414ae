#include "controls/DemoSlider.h"

#include <charconv>
#include <string>

#include "controls/SliderController.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

namespace {
const bool registered = engine::Register<DemoSlider>("DemoSlider", [](engine::TypeBuilder<DemoSlider>& t) {
  t.Field("sliderValueLabel", &DemoSlider::sliderValueLabel);
  t.Op("sliderValueChange", &DemoSlider::sliderValueChange);
});

// The shortest text that reads back as the same float: 0.5, 0.4375, 1.
std::string Shortest(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}
}  // namespace

void DemoSlider::Start() {
  SliderController::onSliderValueChange.Add(this, "sliderValueChange",
                                            [this](float v) { sliderValueChange(v); });
}

void DemoSlider::OnDestroy() { SliderController::onSliderValueChange.Remove(this, "sliderValueChange"); }

void DemoSlider::sliderValueChange(float value) {
  const std::string text = Shortest(value);
  engine::Log::Write("DemoSlider onSliderValueChange ", text);
  if (engine::Text* label = sliderValueLabel.get()) label->text = text;
}
