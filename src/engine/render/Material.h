#pragma once
#include <memory>

#include "core/Math.h"

namespace engine {

class Texture;

// How a surface is shaded. Renderers carry these values as fields; the renderer batches draws
// that share everything but the colour and the texture placement.
struct Material {
  Color color = Color::White();
  std::shared_ptr<Texture> mainTexture;  // null: plain colour
  bool lit = true;                       // false: colour as is, no sun or ambient
  bool transparent = false;              // alpha blended, drawn after opaque, far to near
  bool doubleSided = false;
  Vec2 tiling{1, 1};
  Vec2 offset{0, 0};
};

}  // namespace engine
