/*
 * Forwards labels, boxes and pictures straight to Draw2D at one shared order, keeping no state
 * between calls.
 */
#include "ui/Gui.h"

#include "render/Texture.h"

namespace engine {

void Gui::Label(const Rect2& rect, std::string_view text, const TextStyle& style) {
  if (text.empty()) return;
  Draw2D::Text(text, rect, style, kOrder);
}

void Gui::Box(const Rect2& rect, const Color& color) {
  // No texture is passed, so the rectangle is filled with the plain colour.
  Draw2D::Quad(rect, color, {}, {0, 0, 1, 1}, kOrder);
}

void Gui::DrawTexture(const Rect2& rect, std::shared_ptr<Texture> texture, const Color& tint) {
  Draw2D::Quad(rect, tint, std::move(texture), {0, 0, 1, 1}, kOrder);
}

void Gui::DrawTexture(const Rect2& rect, std::string_view resourcePath, const Color& tint) {
  DrawTexture(rect, Texture::Load(resourcePath), tint);
}

}  // namespace engine
