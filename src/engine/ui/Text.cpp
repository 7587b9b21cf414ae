#include "ui/Text.h"

#include <algorithm>
#include <cmath>

#include "core/FieldTraits.h"
#include "core/Runtime.h"
#include "render/Draw2D.h"

namespace engine {

namespace {
const bool registered = Register<Text>("Text", [](TypeBuilder<Text>& t) {
  t.Inherit<Graphic>();
  t.Field("text", &Text::text);
  t.Field("fontSize", &Text::fontSize);
  t.Field("alignment", &Text::alignment);
  t.Field("wrap", &Text::wrap);
  t.Field("bold", &Text::bold);
  t.Field("outline", &Text::outline);
  t.Field("shadow", &Text::shadow);
  t.Field("effectColor", &Text::effectColor);
});
}  // namespace

TextStyle Text::StyleAt(const RectTransform::Placement& where) const {
  TextStyle s;
  s.size = fontSize * std::fabs(where.scale.y) *
           (Runtime::HasCurrent() ? Runtime::Current().textScale : 1.0f);
  s.color = drawColor();
  const int a = static_cast<int>(alignment);
  s.align = static_cast<TextAlign>(a % 3);
  s.valign = static_cast<TextVAlign>(a / 3);
  s.bold = bold;
  s.wrap = wrap;
  s.outline = outline;
  s.shadow = shadow;
  s.effectColor = effectColor;
  s.effectColor.a *= tint.a;
  return s;
}

void Text::Draw(const RectTransform::Placement& where, int order) const {
  if (text.empty() || drawColor().a <= 0) return;
  const Rect2 box = where.Screen();
  TextStyle style = StyleAt(where);
  const float scale = Runtime::HasCurrent() ? Runtime::Current().textScale : 1.0f;
  if (scale > 1.0f) {
    // Larger text grows only as far as its box has room: a line that fitted stays one line,
    // and a line is never taller than the box, so no layout breaks; never below the written size.
    const float written = style.size / scale;
    TextStyle one = style;
    one.size = written;
    one.wrap = false;
    const float width = Draw2D::MeasureText(text, one).x;
    float room = scale;
    if (width > 0 && width * scale > box.w) room = std::min(room, box.w / width);
    if (written * scale > box.h && box.h > 0) room = std::min(room, box.h / written);
    style.size = written * std::max(1.0f, room);
  }
  Draw2D::Text(text, box, style, order);
}

}  // namespace engine
