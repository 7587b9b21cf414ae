#pragma once
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"

namespace engine {

// Lays `count` copies of prefabs over an area when its object wakes, as its children: trees,
// grass or rocks strewn over a place without spelling each one out in the scene file. A copy
// goes at a random point of the area (or of one of the `rings`) that no keep-out covers, with a
// random turn about the vertical and a random size. The same fields always give the same copies:
// the pick uses a generator of its own seeded by `seed`, not the game's. Prefabs that should
// stand on the ground carry SnapToTerrain. In a file:
//   {"type": "Scatter", "prefabs": ["Nature/OakTree", "Nature/PineTree"], "count": 60, "seed": 3,
//    "origin": [0, -10], "distance": [80, 230], "bearing": [-70, 70], "scale": [0.9, 1.7],
//    "keepOut": [[-36, 36, 20, 60]], "keepOutCircles": [[5, 20, 11]]}
class Scatter final : public Component {
 public:
  std::vector<std::string> prefabs;
  int count = 0;
  int seed = 1;
  Vec2 origin{0, 0};        // world x, z that distances and bearings are measured from
  Vec2 distance{0, 100};    // from the origin, world units
  Vec2 bearing{-180, 180};  // degrees: 0 along +z, positive towards +x
  std::vector<Vec4>
      rings;  // instead of the sector: (x, z, inner radius, outer radius), one picked per copy
  Vec2 scale{1, 1};                  // uniform size, from and to
  std::vector<Vec4> keepOut;         // (bearing from, to, distance from, to) about the origin
  std::vector<Vec3> keepOutCircles;  // (x, z, radius)

  void Awake() override;

  // Whether a world x, z is free of every keep-out.
  bool Free(float x, float z) const;
};

}  // namespace engine
