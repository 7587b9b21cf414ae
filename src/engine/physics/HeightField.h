#pragma once
#include <cstdint>
#include <vector>

#include "core/FieldTraits.h"
#include "core/Math.h"

namespace engine {

// A terrain's height samples as the physics reads them. `heights` holds width x depth samples,
// row by row along +Z (index x + z * width), each in 0..1 of `size.y`. The field spans
// size.x along +X and size.z along +Z from the owning object's origin, like a heightmap image
// laid on the ground with its first row at the object's position.
struct HeightField {
  int width = 0;
  int depth = 0;
  Vec3 size{1, 1, 1};
  std::vector<float> heights;

  bool valid() const {
    return width >= 2 && depth >= 2 && heights.size() == static_cast<std::size_t>(width) * depth;
  }
  // World-unit height of one sample.
  float HeightAt(int x, int z) const {
    return heights[static_cast<std::size_t>(z) * width + x] * size.y;
  }
};

// Implemented by a component that owns terrain heights (the renderer's terrain). A
// TerrainCollider on the same object takes its heights from it; bump the version whenever the
// heights change so the collider rebuilds.
class HeightFieldSource {
 public:
  virtual ~HeightFieldSource() = default;
  virtual const HeightField& heightField() const = 0;
  virtual std::uint32_t heightFieldVersion() const = 0;
};

// In a scene file: {"width": 3, "depth": 2, "size": [20, 5, 10], "heights": [0, 0.5, 1, 0, 0, 0]}.
template <>
struct FieldTraits<HeightField> {
  static constexpr bool kHasRefs = false;
  static void Parse(HeightField& out, const nlohmann::json& v, FieldContext& ctx);
};

}  // namespace engine
