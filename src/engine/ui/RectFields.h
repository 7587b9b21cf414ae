#pragma once
// How scene files spell a screen rectangle: [x, y, width, height] in pixels.
#include "core/FieldTraits.h"
#include "render/Draw2D.h"

namespace engine {

template <>
struct FieldTraits<Rect2> {
  static constexpr bool kHasRefs = false;
  static void Parse(Rect2& out, const nlohmann::json& v, FieldContext& ctx) {
    const Vec4 r = detail::Vector<4>(v, ctx);
    out = {r.x, r.y, r.z, r.w};
  }
};

}  // namespace engine
