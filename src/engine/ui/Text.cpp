#include "engine/ui/Text.h"

#include <cmath>

#include "engine/core/FieldTraits.h"
#include "engine/core/Runtime.h"
#include "engine/render/Draw2D.h"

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
  Draw2D::Text(text, where.Screen(), StyleAt(where), order);
}

}  // namespace engine
