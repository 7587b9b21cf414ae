/*
 * Turns a grid of heights into a Bullet height field. Key, ShapeOffset and BuildShape all read
 * their heights through Source, so they agree on whether a component on the object or terrainData
 * supplies them. Changes are noticed through a version number in the key, not by comparing
 * heights.
 */
#include "physics/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "core/FieldTraits.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Scene.h"

namespace engine {
namespace {
const bool registered =
    Register<TerrainCollider>("TerrainCollider", [](TypeBuilder<TerrainCollider>& t) {
      t.Inherit<Collider>();
      t.Field("terrainData", &TerrainCollider::terrainData);
    });

// Needs at least one height, since both iterators are dereferenced; the callers check valid()
// first.
void MinMax(const HeightField& f, float& lo, float& hi) {
  const auto [a, b] = std::minmax_element(f.heights.begin(), f.heights.end());
  lo = *a * f.size.y;
  hi = *b * f.size.y;
  if (lo > hi) std::swap(lo, hi);  // a negative height scale
}
}  // namespace

// Absent keys keep the HeightField defaults. Everything is parsed into a local value and checked
// as a whole, because the number of heights has to match width and depth; out is assigned last.
void FieldTraits<HeightField>::Parse(HeightField& out, const nlohmann::json& v, FieldContext& ctx) {
  if (!v.is_object()) ctx.Fail("expected a height field object, got " + v.dump());
  HeightField f;
  if (v.contains("width")) FieldTraits<int>::Parse(f.width, v["width"], ctx);
  if (v.contains("depth")) FieldTraits<int>::Parse(f.depth, v["depth"], ctx);
  if (v.contains("size")) FieldTraits<Vec3>::Parse(f.size, v["size"], ctx);
  if (v.contains("heights")) FieldTraits<std::vector<float>>::Parse(f.heights, v["heights"], ctx);
  if (!f.valid())
    ctx.Fail("a height field needs width and depth of at least 2 and width x depth heights");
  out = std::move(f);
}

void TerrainCollider::SetHeights(HeightField field) {
  terrainData = std::move(field);
  // The heights are not part of the key, so without a new version a field of the same dimensions
  // would give the same key as the old one.
  ++version_;
  // Leaving and re-entering through the base class registers the collider afresh; a disabled
  // collider just keeps the new data.
  if (isActiveAndEnabled()) {
    Collider::OnDisable();
    Collider::OnEnable();
  }
}

const HeightField& TerrainCollider::Source(std::uint32_t* version) const {
  // The first source in component order wins, and its own version then replaces version_. Callers
  // that need only the heights pass null for version.
  for (const auto& c : gameObject().components()) {
    if (auto* s = dynamic_cast<const HeightFieldSource*>(c.get())) {
      if (version) *version = s->heightFieldVersion();
      return s->heightField();
    }
  }
  if (version) *version = version_;
  return terrainData;
}

ShapeKey TerrainCollider::Key() const {
  std::uint32_t version = 0;
  const HeightField& f = Source(&version);
  return {{static_cast<float>(f.width), static_cast<float>(f.depth), f.size.x, f.size.y, f.size.z},
          version};
}

Vec3 TerrainCollider::ShapeOffset() const {
  // Bullet centres a height field on its bounds; ours starts at the object's origin.
  const HeightField& f = Source(nullptr);
  if (!f.valid()) return Vec3(0);
  // With size (100, 20, 50) and heights from 0.25 to 0.75, lo is 5 and hi is 15, so the offset is
  // (50, 10, 25).
  float lo, hi;
  MinMax(f, lo, hi);
  return {f.size.x * 0.5f, (lo + hi) * 0.5f, f.size.z * 0.5f};
}

std::unique_ptr<btCollisionShape> TerrainCollider::BuildShape(const Vec3& scale) {
  const HeightField& f = Source(nullptr);
  if (!f.valid()) {
    Log::Write(Scene::PathOf(gameObject()),
               ": TerrainCollider has no usable heights; it collides with nothing");
    return nullptr;
  }
  samples_.resize(f.heights.size());
  for (std::size_t i = 0; i < f.heights.size(); ++i) samples_[i] = f.heights[i] * f.size.y;
  float lo, hi;
  MinMax(f, lo, hi);
  // The bounds must be in the same units as the samples and match those in ShapeOffset, or the
  // ground would sit at the wrong height.
  auto shape = std::make_unique<btHeightfieldTerrainShape>(f.width, f.depth, samples_.data(), lo,
                                                           hi, 1, false);
  // Bullet spaces samples one unit apart, so x and z scale by the cell size: 101 samples over 100
  // units give 1. The y axis takes only the object's scale because size.y is already in the
  // samples. valid() keeps the divisors above zero.
  shape->setLocalScaling(btVector3(f.size.x / static_cast<float>(f.width - 1) * scale.x, scale.y,
                                   f.size.z / static_cast<float>(f.depth - 1) * scale.z));
  return shape;
}

}  // namespace engine
