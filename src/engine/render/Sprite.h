#pragma once
#include <memory>

#include "core/FieldTraits.h"
#include "render/Draw2D.h"
#include "render/Texture.h"

namespace engine {

// A region of a texture shown as a picture in the world. `rect` is in pixels of the texture
// (origin bottom left; w <= 0: the whole texture); `pivot` is the point of the region at the
// object's origin (0..1); `pixelsPerUnit` sets its world size.
//
// In a file: "Images/Store/star2", or
//   {"texture": "Images/UI/Panel", "rect": [0, 0, 64, 32], "pivot": [0.5, 0.5], "pixelsPerUnit":
//   100}
struct Sprite {
  std::shared_ptr<Texture> texture;
  Rect2 rect{0, 0, -1, -1};
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;

  explicit operator bool() const { return texture != nullptr; }
  // The region in pixels, the whole texture when none is set.
  Rect2 pixelRect() const;
  // Texture coordinates of the region (0..1).
  Rect2 uv() const;
  // Size in world units before the object's scale.
  Vec2 worldSize() const;
};

template <>
struct FieldTraits<Sprite> {
  static constexpr bool kHasRefs = false;
  static void Parse(Sprite& out, const nlohmann::json& v, FieldContext& ctx);
};

}  // namespace engine
