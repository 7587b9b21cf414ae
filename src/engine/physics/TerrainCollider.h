#pragma once
#include <cstdint>
#include <vector>

#include "physics/Collider.h"
#include "physics/HeightField.h"

namespace engine {

// Ground from a height field. The heights come from a HeightFieldSource component on the same
// object (the renderer's terrain) when there is one, else from `terrainData` (set in a scene
// file or in code).
class TerrainCollider final : public Collider {
 public:
  HeightField terrainData;

  // Replaces the own heights; the shape is rebuilt at the next physics sync.
  void SetHeights(HeightField field);

  ShapeKey Key() const override;
  Vec3 ShapeOffset() const override;
  std::unique_ptr<btCollisionShape> BuildShape(const Vec3& scale) override;
  bool concave() const override { return true; }

 private:
  const HeightField& Source(std::uint32_t* version) const;
  std::uint32_t version_ = 0;
  std::vector<float> samples_;  // world-unit heights the built shape reads; must outlive it
};

}  // namespace engine
