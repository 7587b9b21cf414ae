/*
 * Strews copies of prefab templates over a sector or a set of rings when the component wakes.
 * Awake draws a candidate point, prefab, size and turn from one seeded generator, asks Free about
 * the point, and instantiates a child if it passes.
 */
#include "io/Scatter.h"

#include <cmath>
#include <random>

#include "core/FieldTraits.h"
#include "core/GameObject.h"
#include "core/Scene.h"
#include "core/Transform.h"
#include "io/Resources.h"

namespace engine {
namespace {
// The names given here are the keys a scene file may use; the loader refuses others as unknown
// fields.
const bool registered = Register<Scatter>("Scatter", [](TypeBuilder<Scatter>& t) {
  t.Field("prefabs", &Scatter::prefabs);
  t.Field("count", &Scatter::count);
  t.Field("seed", &Scatter::seed);
  t.Field("origin", &Scatter::origin);
  t.Field("distance", &Scatter::distance);
  t.Field("bearing", &Scatter::bearing);
  t.Field("rings", &Scatter::rings);
  t.Field("scale", &Scatter::scale);
  t.Field("keepOut", &Scatter::keepOut);
  t.Field("keepOutCircles", &Scatter::keepOutCircles);
});

constexpr float kDegrees = 57.29578f;
}  // namespace

bool Scatter::Free(float x, float z) const {
  // origin.y holds a world z. With dx first in atan2, a point at dx = 10, dz = 0 has bearing 90.
  // Sector edges count as covered, a circle's edge does not.
  const float dx = x - origin.x, dz = z - origin.y;
  const float d = std::sqrt(dx * dx + dz * dz), b = std::atan2(dx, dz) * kDegrees;
  for (const Vec4& k : keepOut)
    if (b >= k.x && b <= k.y && d >= k.z && d <= k.w) return false;
  for (const Vec3& c : keepOutCircles)
    if ((x - c.x) * (x - c.x) + (z - c.y) * (z - c.y) < c.z * c.z) return false;
  return true;
}

void Scatter::Awake() {
  if (prefabs.empty() || count <= 0) return;
  std::vector<GameObject*> templates;
  for (const std::string& p : prefabs)
    if (GameObject* t = Resources::LoadPrefab(p)) templates.push_back(t);
  if (templates.empty()) return;
  std::mt19937 rng(static_cast<std::uint32_t>(seed));
  auto uniform = [&rng](float a, float b) {
    return std::uniform_real_distribution<float>(a, b)(rng);
  };
  Scene& scene = *gameObject().scene();
  // A count of 60 allows 2400 tries, so fewer copies than asked for may result.
  int made = 0;
  // Crowded areas give up rather than loop: a keep-out may cover most of the area.
  for (int tries = 0; made < count && tries < count * 40; ++tries) {
    float x, z;
    if (!rings.empty()) {
      const Vec4& r = rings[std::uniform_int_distribution<std::size_t>(0, rings.size() - 1)(rng)];
      const float a = uniform(0, 6.2831853f), rr = uniform(r.z, r.w);
      x = r.x + rr * std::cos(a);
      z = r.y + rr * std::sin(a);
    } else {
      // Distance is drawn evenly, not area: over 0 to 100, half the points fall within 50, a
      // quarter of the disc.
      const float d = uniform(distance.x, distance.y), b = uniform(bearing.x, bearing.y) / kDegrees;
      x = origin.x + d * std::sin(b);
      z = origin.y + d * std::cos(b);
    }
    // Drawn before the Free test so that a rejected point uses up the same draws, and changing a
    // keep-out does not shift the later candidates.
    const std::size_t pick =
        std::uniform_int_distribution<std::size_t>(0, templates.size() - 1)(rng);
    const float size = uniform(scale.x, scale.y), yaw = uniform(0, 360);
    if (!Free(x, z)) continue;
    GameObject* copy = scene.Instantiate(*templates[pick], &transform());
    copy->name += std::to_string(made);
    copy->transform().SetPosition({x, transform().position().y, z});
    copy->transform().SetEulerAngles({0, yaw, 0});
    copy->transform().SetLocalScale(Vec3(size));
    ++made;
  }
}

}  // namespace engine
