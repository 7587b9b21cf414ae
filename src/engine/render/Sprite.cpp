/*
 * Works out which pixels of a texture a sprite shows, and reads sprites from JSON. pixelRect
 * settles what an unset region means, and uv and worldSize both start from its answer.
 */
#include "render/Sprite.h"

#include "render/TextureField.h"

namespace engine {

Rect2 Sprite::pixelRect() const {
  if (!texture) return {0, 0, 0, 0};
  if (rect.w > 0 && rect.h > 0) return rect;
  return {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

Rect2 Sprite::uv() const {
  // Keeps the divisions below from dividing by zero. On a 64 x 32 texture, the region {16, 0, 16,
  // 32} gives {0.25, 0, 0.25, 1}.
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
  const Rect2 r = pixelRect();
  const auto w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  return {r.x / w, r.y / h, r.w / w, r.h / h};
}

Vec2 Sprite::worldSize() const {
  const Rect2 r = pixelRect();
  // Parse reports values of 0 or less, but code can set the field directly. At 100, a region 256
  // pixels wide is 2.56 units.
  const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return {r.w / ppu, r.h / ppu};
}

void FieldTraits<Sprite>::Parse(Sprite& out, const nlohmann::json& v, FieldContext& ctx) {
  if (v.is_null()) {
    out = {};
    return;
  }
  if (v.is_string()) {
    out = {};
    FieldTraits<std::shared_ptr<Texture>>::Parse(out.texture, v, ctx);
    return;
  }
  if (!v.is_object())
    ctx.Fail("expected an image path or {\"texture\": ..., \"rect\": [...]}, got " + v.dump());
  // Starting from the defaults means a key left out does not keep what the sprite held before.
  out = {};
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it.key() == "texture") {
      FieldTraits<std::shared_ptr<Texture>>::Parse(out.texture, it.value(), ctx);
    } else if (it.key() == "rect") {
      const glm::vec4 r = detail::Vector<4>(it.value(), ctx);
      out.rect = {r.x, r.y, r.z, r.w};
    } else if (it.key() == "pivot") {
      out.pivot = detail::Vector<2>(it.value(), ctx);
    } else if (it.key() == "pixelsPerUnit") {
      out.pixelsPerUnit = detail::Number(it.value(), ctx);
      if (out.pixelsPerUnit <= 0) ctx.Fail("pixelsPerUnit must be above 0");
    } else {
      ctx.Fail("a sprite has no \"" + it.key() + "\" (texture, rect, pivot, pixelsPerUnit)");
    }
  }
}

}  // namespace engine
