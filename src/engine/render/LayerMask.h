#pragma once
#include <cstdint>

#include "core/FieldTraits.h"

namespace engine {

// A set of the 32 object layers (a camera's culling mask). In scene files: a number of bits,
// a list of layer numbers ([0, 17]), or "everything" / "nothing".
struct LayerMask {
  std::uint32_t bits = 0xFFFFFFFFu;
  bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
  bool operator==(const LayerMask&) const = default;
};

template <>
struct FieldTraits<LayerMask> {
  static constexpr bool kHasRefs = false;
  static void Parse(LayerMask& out, const nlohmann::json& v, FieldContext& ctx);
};

}  // namespace engine
