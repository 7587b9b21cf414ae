/*
 * Settles a list of points once at start, then on each update lets Spline::NextPosition advance t
 * and give the next position. Reaching t = 1 fires the arrival call and either ends the motion or
 * begins another lap. With no points the component stays idle.
 */
#include "tween/SplineMover.h"

#include "core/FieldTraits.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "tween/Tween.h"

namespace engine {
namespace {
const bool registered = Register<SplineMover>("SplineMover", [](TypeBuilder<SplineMover>& t) {
  t.Field("points", &SplineMover::points);
  t.Field("pathName", &SplineMover::pathName);
  t.Field("pathObject", &SplineMover::pathObject);
  t.Field("maxSpeed", &SplineMover::maxSpeed);
  t.Field("smoothness", &SplineMover::smoothness);
  t.Field("ease", &SplineMover::ease);
  t.Field("easeIn", &SplineMover::easeIn);
  t.Field("easeOut", &SplineMover::easeOut);
  t.Field("loop", &SplineMover::loop);
  t.Field("t", &SplineMover::t);
  t.Field("onArrive", &SplineMover::onArrive);
});
}  // namespace

void SplineMover::Start() {
  if (!points.empty()) return;
  if (!pathName.empty()) {
    // An unknown name leaves points empty; pathObject is not tried as a fallback.
    points = Tween::GetPath(pathName);
  } else if (GameObject* p = pathObject.get()) {
    for (const Transform* c : p->transform().children()) points.push_back(c->position());
  }
}

void SplineMover::Update() {
  if (points.empty() || (arrived_ && !loop)) return;
  const Spline::Settings s{maxSpeed, smoothness, ease, easeIn, easeOut};
  transform().SetPosition(
      Spline::NextPosition(points, transform().position(), t, s, Time::deltaTime()));
  if (t < 1) return;
  arrived_ = true;
  if (onArrive.target) onArrive.Invoke(&gameObject());
  if (loop) {
    // The reset comes after the arrival call, so its target still finds t at 1.
    t = 0;
    arrived_ = false;
  }
}

}  // namespace engine
