/*
 * Update smooths the frame time into `deltaTime`, and OnGUI formats that value into the Text on
 * the same object, if it has one.
 */
#include "ui/FPSDisplay.h"

#include <cmath>
#include <cstdio>

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace {
const bool registered =
    engine::Register<FPSDisplay>("FPSDisplay", [](engine::TypeBuilder<FPSDisplay>&) {});
}  // namespace

// Moves a tenth of the way to each new sample: from 0.010 s, one frame of 0.020 s gives 0.011 s.
void FPSDisplay::Update() {
  // Real frame time: the overlay measures the machine, not the slow-motion clock.
  deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * 0.1f;
}

void FPSDisplay::OnGUI() {
  if (auto* text = GetComponent<engine::Text>()) text->text = Format(deltaTime);
}

std::string FPSDisplay::Format(float seconds) {
  // Zero, the value before the first Update, would otherwise divide by zero.
  const double fps = seconds > 0 ? std::round(1.0 / seconds) : 0.0;
  char line[64];
  std::snprintf(line, sizeof line, "%.1f ms (%.0f fps)", static_cast<double>(seconds) * 1000, fps);
  return line;
}
