#pragma once
#include "core/Component.h"
#include "core/Math.h"

namespace engine {

// The sun: a directional light shining along its object's forward (+Z). The scene has one;
// when several are enabled the brightest is used.
class Light final : public Component {
 public:
  Color color{1.0f, 0.96f, 0.88f, 1};
  float intensity = 1;

  // The light the renderer uses, or nullptr (then only ambient light).
  static Light* Main();
  Vec3 direction() const;  // world, unit length: the way the light travels

  void OnEnable() override;
  void OnDisable() override;
  ~Light() override;
};

}  // namespace engine
