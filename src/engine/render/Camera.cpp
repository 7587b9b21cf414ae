/*
 * Keeps the list of enabled cameras and converts between world, camera, viewport and pixel
 * coordinates. The conversions all start from pixelRect, which follows the current screen size,
 * and from the object's position and rotation without its scale. Nothing is cached, so a change to
 * a field or the Transform shows in the next call. CameraPoint is the shared inverse of the
 * projection behind both screen-to-world methods.
 */
#include "render/Camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "core/FieldTraits.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "render/RenderList.h"

namespace engine {
namespace {
const bool registered = Register<Camera>("Camera", [](TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView);
  t.Field("nearClipPlane", &Camera::nearClipPlane);
  t.Field("farClipPlane", &Camera::farClipPlane);
  t.Field("depth", &Camera::depth);
  t.Field("clearFlags", &Camera::clearFlags);
  t.Field("backgroundColor", &Camera::backgroundColor);
  t.Field("cullingMask", &Camera::cullingMask);
  t.Field("rect", &Camera::rect);
  t.Field("orthographic", &Camera::orthographic);
  t.Field("orthographicSize", &Camera::orthographicSize);
});

Vec2 ScreenSize() {
  return Runtime::HasCurrent() ? Runtime::Current().screenSize : Vec2{1280, 720};
}
}  // namespace

void Camera::OnEnable() {
  static std::uint64_t counter = 0;
  // Numbers start at 1 and are never reused, so a camera that is enabled again moves behind others
  // of equal depth.
  enableOrder_ = ++counter;
  RenderList<Camera>::Add(this);
}
void Camera::OnDisable() {
  RenderList<Camera>::Remove(this);
}
Camera::~Camera() {
  // Repeats the removal from OnDisable so that the list keeps no pointer to a destroyed camera.
  RenderList<Camera>::Remove(this);
}

Camera* Camera::main() {
  Camera* best = nullptr;
  for (Camera* c : RenderList<Camera>::All()) {
    if (!c->gameObject().CompareTag("MainCamera")) continue;
    // Several tagged cameras: the one drawn first wins, as the scene's primary view.
    if (!best || c->depth < best->depth ||
        (c->depth == best->depth && c->enableOrder_ < best->enableOrder_))
      best = c;
  }
  return best;
}

std::vector<Camera*> Camera::allCameras() {
  // Sorts a copy, which leaves the shared list in its own order. Unique enable numbers settle
  // every depth tie, so the unstable sort still gives a repeatable result.
  std::vector<Camera*> out = RenderList<Camera>::All();
  std::sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
    return a->depth != b->depth ? a->depth < b->depth : a->enableOrder_ < b->enableOrder_;
  });
  return out;
}

// Clamps the edges rather than the size, so a viewport hanging off the screen is cut, not shifted:
// rect (-0.25, 0, 1, 1) on 1280 x 720 becomes 960 x 720 at x 0. A negative width or height ends up
// as zero.
Rect2 Camera::pixelRect() const {
  const Vec2 s = ScreenSize();
  const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  const float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f),
              y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
  return {x0 * s.x, y0 * s.y, std::max(0.0f, x1 - x0) * s.x, std::max(0.0f, y1 - y0) * s.y};
}

float Camera::aspect() const {
  const Rect2 r = pixelRect();
  return r.h > 0 ? r.w / r.h : 1.0f;
}

Mat4 Camera::worldToCameraMatrix() const {
  // The inverse of the camera's pose, ignoring scale: a scaled camera object still sees the
  // world at its true size.
  const Transform& t = transform();
  const Mat4 rot = glm::mat4_cast(glm::inverse(t.rotation()));
  // Translating on the right of the rotation means a point is first moved relative to the camera
  // and then turned.
  return glm::translate(rot, -t.position());
}

Mat4 Camera::projectionMatrix() const {
  // A near plane of zero or a far plane equal to it would make the projection divide by zero. Near
  // 0.3 with far 0.1 uses 0.301 as far.
  const float n = std::max(nearClipPlane, 1e-4f);
  const float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, n, f);
  }
  const float fov = std::clamp(fieldOfView, 0.01f, 179.0f);
  return glm::perspectiveLH_NO(glm::radians(fov), aspect(), n, f);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
  const Vec4 view = worldToCameraMatrix() * Vec4(world, 1);
  const Vec4 clip = projectionMatrix() * view;
  // In perspective w is the distance along forward, which is zero in the camera's own plane; the
  // tiny substitute avoids dividing by zero there.
  const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
  const Vec2 ndc{clip.x / w, clip.y / w};
  const Rect2 r = pixelRect();
  return {r.x + (ndc.x * 0.5f + 0.5f) * r.w, r.y + (ndc.y * 0.5f + 0.5f) * r.h, view.z};
}

// Maps a pixel to -1..1 across the viewport, then widens it by the view's half size at that
// distance. On a full 1280 x 720 viewport with a 60 degree view, pixel (1280, 360) at distance 10
// gives nx 1 and ny 0, so about (10.26, 0, 10). An empty viewport counts as its centre.
Vec3 Camera::CameraPoint(const Vec2& screen, float distance) const {
  const Rect2 r = pixelRect();
  const float nx = r.w > 0 ? (screen.x - r.x) / r.w * 2 - 1 : 0;
  const float ny = r.h > 0 ? (screen.y - r.y) / r.h * 2 - 1 : 0;
  if (orthographic) return {nx * orthographicSize * aspect(), ny * orthographicSize, distance};
  const float tanHalf = std::tan(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)) * 0.5f);
  return {nx * tanHalf * aspect() * distance, ny * tanHalf * distance, distance};
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  const Transform& t = transform();
  return t.position() + t.rotation() * CameraPoint({screen.x, screen.y}, screen.z);
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  const Transform& t = transform();
  const Vec3 nearPoint = CameraPoint(screen, nearClipPlane);
  Ray ray;
  ray.origin = t.position() + t.rotation() * nearPoint;
  // Orthographic rays are parallel and differ only in origin; perspective rays spread out from the
  // camera's position.
  ray.direction = orthographic ? t.forward() : glm::normalize(t.rotation() * nearPoint);
  return ray;
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
  const Rect2 r = pixelRect();
  return {r.x + v.x * r.w, r.y + v.y * r.h, v.z};
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
  const Rect2 r = pixelRect();
  return {r.w > 0 ? (s.x - r.x) / r.w : 0, r.h > 0 ? (s.y - r.y) / r.h : 0, s.z};
}

}  // namespace engine
