/*
 * Sizes a camera's view from the window's aspect ratio, keeping the field of view recorded in
 * Awake as the fixed starting point, because Fit overwrites the camera's own value.
 */
#include "ui/CameraFit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"

namespace {
const bool registered =
    engine::Register<CameraFit>("CameraFit", [](engine::TypeBuilder<CameraFit>& t) {
      t.Field("frame", &CameraFit::frame);
      t.Field("contain", &CameraFit::contain);
    });
}  // namespace

float CameraFit::OrthographicSize(engine::Vec2 frame, bool contain, float aspect) {
  // A 0.96 x 0.64 frame at aspect 1.2 gives 0.32 by height and 0.4 by width: contain takes 0.4,
  // covering takes 0.32.
  const float byHeight = frame.y / 2, byWidth = frame.x / 2 / std::max(aspect, 0.01f);
  return contain ? std::max(byHeight, byWidth) : std::min(byHeight, byWidth);
}

void CameraFit::Awake() {
  if (auto* cam = GetComponent<engine::Camera>()) baseFieldOfView_ = cam->fieldOfView;
  Fit();
}

void CameraFit::Fit() {
  auto* cam = GetComponent<engine::Camera>();
  const int w = engine::Screen::width(), h = engine::Screen::height();
  if (!cam || w <= 0 || h <= 0 || frame.y <= 0) return;
  const float size =
      OrthographicSize(frame, contain, static_cast<float>(w) / static_cast<float>(h));
  if (cam->orthographic) {
    cam->orthographicSize = size;
    return;
  }
  const float half = glm::radians(baseFieldOfView_) / 2;
  // The tangent of the half angle grows in step with the view's height, so a size of frame.y / 2
  // returns the base angle.
  cam->fieldOfView = glm::degrees(2 * std::atan(std::tan(half) * size / (frame.y / 2)));
}
