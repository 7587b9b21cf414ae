/*
 * Records 2D quads and texts in one queue shared by the whole program, for whoever reads
 * Commands() and then calls Clear(). Commands stay in call order here; the order value is only
 * stored with them. Text measuring bypasses the queue and asks the font directly.
 */
#include "render/Draw2D.h"

#include <algorithm>

#include "render/Texture.h"

namespace engine {
namespace {
struct Queue {
  std::vector<Draw2D::Command> commands;
  std::vector<Rect2> clips;
};
Queue& Q() {
  static Queue q;
  return q;
}
// A size of -1 by -1 marks a command queued without a clip, which keeps it distinct from a clip of
// zero size.
Rect2 CurrentClip() { return Q().clips.empty() ? Rect2{0, 0, -1, -1} : Q().clips.back(); }
}  // namespace

void Draw2D::Quad(const Rect2& rect, const Color& color, std::shared_ptr<Texture> texture,
                  const Rect2& uv, int order, float rotation) {
  Command c;
  c.kind = Command::kQuad;
  c.rect = rect;
  c.color = color;
  c.texture = std::move(texture);
  c.uv = uv;
  c.order = order;
  c.rotation = rotation;
  // The clip is copied into the command, so later pushes and pops do not affect it.
  c.clip = CurrentClip();
  Q().commands.push_back(std::move(c));
}

void Draw2D::Text(std::string_view utf8, const Rect2& box, const TextStyle& style, int order) {
  Command c;
  c.kind = Command::kText;
  c.rect = box;
  c.color = style.color;
  c.text = std::string(utf8);
  c.style = style;
  c.order = order;
  c.clip = CurrentClip();
  Q().commands.push_back(std::move(c));
}

// A nested clip replaces the outer one until it is popped; the two are not intersected.
void Draw2D::PushClip(const Rect2& rect) { Q().clips.push_back(rect); }
void Draw2D::PopClip() {
  if (!Q().clips.empty()) Q().clips.pop_back();
}

const std::vector<Draw2D::Command>& Draw2D::Commands() { return Q().commands; }
void Draw2D::Clear() {
  Q().commands.clear();
  // Dropping the clips too keeps an unmatched PushClip from reaching later commands.
  Q().clips.clear();
}

}  // namespace engine

#include "render/Font.h"

namespace engine {

Vec2 Draw2D::MeasureText(std::string_view utf8, const TextStyle& style, float maxWidth) {
  const Font& font = style.bold ? Font::Bold() : Font::Regular();
  float w = 0;
  const auto lines = font.Lines(utf8, style.size, maxWidth);
  // The widest line sets the width: lines of 40, 90 and 60 measure 90 wide and three line heights
  // tall.
  for (const std::string& l : lines) w = std::max(w, font.LineWidth(l, style.size));
  return {w, font.LineHeight(style.size) * static_cast<float>(lines.size())};
}

}  // namespace engine
