#pragma once
#include <memory>
#include <string_view>

#include "core/Math.h"
#include "render/Draw2D.h"

namespace engine {

class Texture;

// The immediate-mode overlay: call these from a component's OnGUI every frame you want the
// thing shown. Rectangles in screen pixels, origin bottom left. Drawn above every canvas.
class Gui {
 public:
  // The Draw2D order of the overlay; canvas sort orders stay below it.
  static constexpr int kOrder = 1 << 20;

  static void Label(const Rect2& rect, std::string_view text, const TextStyle& style = {});
  static void Box(const Rect2& rect, const Color& color);
  static void DrawTexture(const Rect2& rect, std::shared_ptr<Texture> texture,
                          const Color& tint = Color::White());
  // By resource path ("Images/UI/Scope"); loaded once and cached by the texture loader.
  static void DrawTexture(const Rect2& rect, std::string_view resourcePath,
                          const Color& tint = Color::White());
};

}  // namespace engine
