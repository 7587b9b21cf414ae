#pragma once
#include "core/Component.h"
#include "core/FieldTraits.h"
#include "core/Math.h"

namespace engine {

enum class FogMode { Off, Linear, Exponential, ExponentialSquared };

template <>
struct EnumNames<FogMode> {
  static constexpr const char* kNames[] = {"off", "linear", "exponential", "exponentialSquared"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 4;
};

// The look of a scene's air and sky: ambient light, distance fog and the sky gradient that
// cameras with ClearFlags::Sky clear to. One per scene; without one the defaults apply.
class RenderSettings final : public Component {
 public:
  Color ambientColor{0.42f, 0.45f, 0.52f, 1};
  FogMode fogMode = FogMode::Off;
  Color fogColor{0.72f, 0.80f, 0.86f, 1};
  float fogStart = 30;       // linear: no fog nearer than this (world units)
  float fogEnd = 300;        // linear: full fog from here
  float fogDensity = 0.01f;  // exponential modes
  Color skyTopColor{0.27f, 0.50f, 0.82f, 1};
  Color skyHorizonColor{0.74f, 0.84f, 0.92f, 1};
  Color skyGroundColor{0.38f, 0.42f, 0.36f, 1};  // below the horizon
  bool sunDisc = true;  // a soft glow in the sky where the light comes from

  // The enabled settings of the loaded scene, else the defaults.
  static const RenderSettings& Current();
  // How much of a surface's own colour is left at `distance` (1: no fog).
  float FogFactor(float distance) const;

  void OnEnable() override;
  void OnDisable() override;
  ~RenderSettings() override;
};

}  // namespace engine
