/*
 * Start copies the positions of the path object's children into a list, and Update hands that list
 * to the spline every frame to get the next position.
 */
#include "targets/CustomPath.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Spline.h"

namespace {
const bool registered =
    engine::Register<CustomPath>("CustomPath", [](engine::TypeBuilder<CustomPath>& t) {
      t.Field("t", &CustomPath::t);
      t.Field("pathObject", &CustomPath::pathObject);
    });
}  // namespace

void CustomPath::Start() {
  paths.clear();
  // Without a path object the list stays empty, and Update still runs with it.
  engine::GameObject* points = pathObject.get();
  if (!points) {
    engine::Log::Write(engine::Scene::PathOf(gameObject()), ": no path object to follow");
    return;
  }
  for (engine::Transform* child : points->transform().children()) {
    // The position is copied, so moving a child after Start doesn't change the curve. Child order
    // is the order of travel.
    const engine::Vec3 p = child->position();
    paths.push_back(p);
    engine::Log::Write(engine::Scene::PathOf(gameObject()), " path point ", paths.size() - 1, ": ",
                       p.x, " ", p.y, " ", p.z);
  }
}

void CustomPath::Update() {
  engine::Spline::Settings s;
  s.maxSpeed = 40;
  s.smoothness = 100;
  s.ease = engine::EaseType::Linear;
  s.easeIn = false;
  s.easeOut = false;
  transform().SetPosition(
      engine::Spline::NextPosition(paths, transform().position(), t, s, engine::Time::deltaTime()));
}
