#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"

namespace engine {

class Texture;

// A screen rectangle in pixels, origin at the bottom left.
struct Rect2 {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(const Vec2& p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  // Whether the two share some area (touching edges do not count).
  bool Overlaps(const Rect2& o) const {
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
  float size = 24;  // pixel height of a line
  Color color = Color::White();
  TextAlign align = TextAlign::Left;
  TextVAlign valign = TextVAlign::Middle;
  bool bold = false;
  bool wrap = false;  // wrap at the box's width
  bool outline = false;
  bool shadow = false;
  Color effectColor = Color(0, 0, 0, 0.75f);
};

// Screen-space drawing queued during a frame and drawn by the renderer on top of the cameras:
// UI canvases, the immediate-mode overlay, ad overlays. Commands draw in order of `order`,
// then of submission. Headless runs keep the queue (tests can read it) and draw nothing.
class Draw2D {
 public:
  struct Command {
    enum Kind { kQuad, kText } kind = kQuad;
    Rect2 rect;
    Color color;
    std::shared_ptr<Texture> texture;  // null: plain colour
    Rect2 uv{0, 0, 1, 1};
    float rotation = 0;                // degrees about the rect's centre, counter-clockwise
    std::string text;
    TextStyle style;
    int order = 0;
    Rect2 clip{0, 0, -1, -1};          // w < 0: no clipping
  };

  static void Quad(const Rect2& rect, const Color& color, std::shared_ptr<Texture> texture = {},
                   const Rect2& uv = {0, 0, 1, 1}, int order = 0, float rotation = 0);
  static void Text(std::string_view utf8, const Rect2& box, const TextStyle& style, int order = 0);
  // Size in pixels of the text laid out in one line (or wrapped at maxWidth when > 0).
  static Vec2 MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth = 0);

  // Clipping for the commands that follow (scroll views); PopClip ends it.
  static void PushClip(const Rect2& rect);
  static void PopClip();

  // The renderer's side.
  static const std::vector<Command>& Commands();
  static void Clear();
};

}  // namespace engine
