#pragma once
#include <memory>

#include "core/Math.h"
#include "render/Draw2D.h"

namespace engine {

class Texture;

// Soft-edged shapes for the service overlays (notices, house ads), generated once in memory so
// they need no image files.
class ShapeTextures {
 public:
  // A white disc filling the texture, antialiased edge. Stretch it for ellipses.
  static std::shared_ptr<Texture> Disc();
  // A white ring (a disc with a hole of about 80 % of its diameter).
  static std::shared_ptr<Texture> Ring();

  // A box with rounded corners of `radius` pixels: three bands and four corner discs clipped to
  // their corner, so nothing is drawn twice and a translucent box stays even.
  static void RoundedBox(const Rect2& box, float radius, const Color& color, int order);
};

}  // namespace engine
