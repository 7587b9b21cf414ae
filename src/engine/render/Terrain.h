#pragma once
#include <memory>
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "render/Mesh.h"

namespace engine {

// Rolling ground: a height field centred on its object, built when the object wakes and handed
// to the MeshRenderer on the same object (its `mesh` should say "terrain"). Heights are seeded
// fractal noise; vertex colours blend `colors` from the lowest to the highest ground, with
// patches from a second noise so a meadow does not look painted with one brush.
class Terrain final : public Component {
 public:
  Vec2 size{200, 200};        // world units along X and Z
  int resolution = 96;        // cells per side
  float heightAmplitude = 6;  // highest ground above the lowest, world units
  float noiseScale = 60;      // width of a hill, world units
  int octaves = 4;
  int seed = 1;
  std::vector<Color> colors;  // low to high; empty: greens
  float colorNoise = 0.35f;   // 0..1: how much patches shift the band
  float textureTileSize = 4;  // world units per repeat of the renderer's texture
  // Ground within this radius of the centre is pulled towards the height there (a clearing
  // for the hunter's stand); 0: none.
  float flatRadius = 0;
  // Hollows pressed into the ground after the flattening (a lake bed, a river): each is
  // (x, z, radius, depth) in object space; the ground sinks by `depth` at the centre and not at
  // all from `radius` on.
  std::vector<Vec4> basins;

  // Height of the ground at a world x, z (of the surface as drawn), in world units; the
  // object's own height when outside.
  float HeightAt(float worldX, float worldZ) const;
  bool Contains(float worldX, float worldZ) const;
  // The terrain under a world point, nullptr when there is none.
  static Terrain* Under(float worldX, float worldZ);

  // The mesh for the current fields (built once per set of values and shared).
  std::shared_ptr<Mesh> BuildMesh() const;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  ~Terrain() override;

 private:
  float RawHeight(float localX, float localZ) const;  // noise only, object space
  // The same with the clearing's height given (it costs as much as a sample).
  float RawHeight(float localX, float localZ, float centre) const;
  float CentreHeight() const;
  // How far a basin presses the ground down at x, z: 1 at its centre, 0 from its rim on.
  static float BasinWeight(const Vec4& basin, float localX, float localZ);
};

// Puts its object on the terrain below it when it starts (trees, rocks and animals placed by
// x and z in a file), `offset` above the ground.
class SnapToTerrain final : public Component {
 public:
  float offset = 0;
  void Start() override;
};

}  // namespace engine
