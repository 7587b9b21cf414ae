/*
 * Registers the air and sky settings by field name, tracks the enabled instances in a shared list
 * from which Current() picks, and turns a distance into the share of surface colour that fog
 * leaves.
 */
#include "render/RenderSettings.h"

#include <algorithm>
#include <cmath>

#include "render/RenderList.h"

namespace engine {
namespace {
const bool registered =
    Register<RenderSettings>("RenderSettings", [](TypeBuilder<RenderSettings>& t) {
      t.Field("ambientColor", &RenderSettings::ambientColor);
      t.Field("fogMode", &RenderSettings::fogMode);
      t.Field("fogColor", &RenderSettings::fogColor);
      t.Field("fogStart", &RenderSettings::fogStart);
      t.Field("fogEnd", &RenderSettings::fogEnd);
      t.Field("fogDensity", &RenderSettings::fogDensity);
      t.Field("skyTopColor", &RenderSettings::skyTopColor);
      t.Field("skyHorizonColor", &RenderSettings::skyHorizonColor);
      t.Field("skyGroundColor", &RenderSettings::skyGroundColor);
      t.Field("sunDisc", &RenderSettings::sunDisc);
    });
}  // namespace

void RenderSettings::OnEnable() {
  RenderList<RenderSettings>::Add(this);
}
void RenderSettings::OnDisable() {
  RenderList<RenderSettings>::Remove(this);
}
// Removing an unlisted pointer does nothing, so this is harmless after OnDisable and otherwise
// prevents a dangling entry.
RenderSettings::~RenderSettings() {
  RenderList<RenderSettings>::Remove(this);
}

const RenderSettings& RenderSettings::Current() {
  const auto& all = RenderList<RenderSettings>::All();
  // With several enabled, removal moves the last into the gap: A, B, C without A makes C current.
  if (!all.empty()) return *all.front();
  // Never destroyed: it outlives the lists it would unregister from at exit.
  static const RenderSettings* defaults = new RenderSettings();
  return *defaults;
}

float RenderSettings::FogFactor(float d) const {
  switch (fogMode) {
    case FogMode::Off:
      return 1;
    case FogMode::Linear:
      // With 30 and 300, distance 165 gives 135 / 270 = 0.5; an empty or reversed range becomes a
      // hard edge at fogEnd, avoiding division by zero.
      return fogEnd > fogStart ? std::clamp((fogEnd - d) / (fogEnd - fogStart), 0.0f, 1.0f)
                               : (d < fogEnd ? 1.f : 0.f);
    case FogMode::Exponential:
      return std::exp(-fogDensity * std::max(d, 0.0f));
    case FogMode::ExponentialSquared: {
      // Density 0.01 at distance 50 gives k = 0.5, leaving about 0.78.
      const float k = fogDensity * std::max(d, 0.0f);
      return std::exp(-k * k);
    }
  }
  return 1;
}

}  // namespace engine
