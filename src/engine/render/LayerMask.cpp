/*
 * Turns a scene file's JSON value into a 32-bit layer mask, branching on the value's JSON type;
 * other types go to ctx.Fail.
 */
#include "render/LayerMask.h"

namespace engine {

void FieldTraits<LayerMask>::Parse(LayerMask& out, const nlohmann::json& v, FieldContext& ctx) {
  if (v.is_string()) {
    if (v == "everything")
      out.bits = 0xFFFFFFFFu;
    else if (v == "nothing")
      out.bits = 0;
    else
      ctx.Fail("expected \"everything\", \"nothing\", a number or a list of layers, got " +
               v.dump());
    return;
  }
  if (v.is_number_integer()) {
    // Read as 64 bits so that both -1 and 4294967295 fit the range check; either casts to all 32
    // bits set.
    std::int64_t n = 0;
    if (!JsonNumberAs(v, n) || n < -1 || n > 0xFFFFFFFFll) ctx.Fail("a layer mask has 32 bits, got " + v.dump());
    out.bits = static_cast<std::uint32_t>(n);  // -1: everything
    return;
  }
  if (v.is_array()) {
    out.bits = 0;
    for (const auto& layer : v) {
      int n = -1;
      if (!layer.is_number_integer() || !JsonNumberAs(layer, n) || n < 0 || n > 31)
        ctx.Fail("layers are 0 to 31, got " + layer.dump());
      // [0, 17] gives 0x20001; a repeated layer changes nothing, and an empty list leaves 0.
      out.bits |= 1u << n;
    }
    return;
  }
  ctx.Fail("expected a layer mask, got " + v.dump());
}

}  // namespace engine
