#pragma once
#include <memory>

#include "core/Math.h"
#include "render/Mesh.h"

namespace engine {

class RenderSettings;

// The sky a camera with ClearFlags::Sky sees: a dome of 24 x 16 quads with a colour per corner
// (the gradient of the scene's settings and the sun's glow on it), and the sun itself as a soft
// disc. Both are built once, around the origin at unit radius, as static meshes; they are
// built again only when the settings or the light change. The renderer places them on the
// camera (translate to its position, scale to inside its far plane).
class SkyDome {
 public:
  // What the meshes depend on.
  struct Look {
    Vec3 top{0}, horizon{0}, ground{0};
    Vec3 sunDirection{0, -1, 0};  // the way light travels
    Vec3 sunColor{0};             // zero: no sun disc
    bool operator==(const Look&) const = default;
  };
  static Look LookOf(const RenderSettings& settings, const Vec3& lightDirection,
                     const Vec3& lightColor, bool haveLight);

  // The sky's colour looking along `dir` (unit length).
  static Vec3 Color(const Look& look, const Vec3& dir);

  // Brings the meshes up to date with `look`; true when they were built again.
  bool Update(const Look& look);
  const std::shared_ptr<Mesh>& dome() const { return dome_; }
  // Nullptr when there is no sun disc.
  const std::shared_ptr<Mesh>& sun() const { return sun_; }
  // How many times the meshes were built (tests).
  int builds() const { return builds_; }

  static constexpr int kSegments = 24, kRings = 16;
  // Where the dome sits inside the far plane, and the sun's disc on it.
  static constexpr float kRadiusOfFar = 0.9f, kSunDistance = 0.98f, kSunSize = 0.05f;

 private:
  bool built_ = false;
  Look look_;
  std::shared_ptr<Mesh> dome_, sun_;
  int builds_ = 0;
};

}  // namespace engine
