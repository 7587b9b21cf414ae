#pragma once
#include <vector>

#include "core/Component.h"
#include "core/Math.h"
#include "core/Ray.h"
#include "render/Draw2D.h"
#include "render/LayerMask.h"

namespace engine {

// What a camera does to its viewport before drawing.
enum class ClearFlags {
  Sky,         // the RenderSettings sky gradient (top, horizon, ground colours)
  SolidColor,  // backgroundColor
  DepthOnly,   // keeps the colour of cameras drawn before (a weapon camera over the world)
  Nothing,
};

// A view into the scene. It looks along its object's +Z with +Y up. Cameras draw in order of
// `depth` (lowest first), each into its viewport `rect` (normalised: 0..1 of the screen, origin
// bottom left), drawing only objects whose layer is in `cullingMask`.
//
// Screen positions are pixels with the origin at the bottom left of the screen; a screen
// point's z is the distance in world units in front of the camera, along its forward.
class Camera final : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;
  ClearFlags clearFlags = ClearFlags::Sky;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  LayerMask cullingMask;
  Vec4 rect{0, 0, 1, 1};  // x, y, width, height
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in world units

  // The enabled camera on the active object tagged "MainCamera"; nullptr when there is none.
  static Camera* main();
  // Enabled cameras on active objects, by depth (then scene order of enabling).
  static std::vector<Camera*> allCameras();

  // Viewport in pixels of the current screen.
  Rect2 pixelRect() const;
  float aspect() const;
  // World to camera space (camera space: +Z forward, +Y up, +X right, left-handed).
  Mat4 worldToCameraMatrix() const;
  // Camera space to GL clip space (depth -1..1). Our forward is +Z; the matrix flips it into
  // GL's right-handed clip space, which mirrors the winding: front faces are clockwise.
  Mat4 projectionMatrix() const;
  Mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // World point to (pixel x, pixel y, distance in front of the camera). Points behind the
  // camera get a negative z (and x, y mirrored, as the projection gives them).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // Pixel x, y and a distance in front of the camera to a world point.
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  // The ray from the near plane through a pixel; its direction is unit length.
  Ray ScreenPointToRay(const Vec2& screen) const;
  // Viewport (0..1 of this camera's rect) to pixels and back.
  Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
  Vec3 ScreenToViewportPoint(const Vec3& screen) const;

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

  // Order in which cameras were enabled, to break depth ties stably.
  std::uint64_t enableOrder() const { return enableOrder_; }

 private:
  Vec3 CameraPoint(const Vec2& screen, float distance) const;
  std::uint64_t enableOrder_ = 0;
};

template <>
struct EnumNames<ClearFlags> {
  static constexpr const char* kNames[] = {"sky", "solidColor", "depthOnly", "nothing"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 4;
};

}  // namespace engine
