#include "controls/ChangeCrossHair.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/fps/Weapon.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"

namespace {
const bool registered =
    engine::Register<ChangeCrossHair>("ChangeCrossHair", [](engine::TypeBuilder<ChangeCrossHair>& t) {
      t.Field("DetectorLength", &ChangeCrossHair::DetectorLength);
      t.Field("myCamera", &ChangeCrossHair::myCamera);
    });
}  // namespace

float ChangeCrossHair::Length() const {
  // The rifle up in the view sets the length: red must mean its shot would land.
  for (engine::Weapon* w : gameObject().GetComponentsInChildren<engine::Weapon>())
    if (w->isActiveAndEnabled()) return w->range;
  return DetectorLength;
}

bool ChangeCrossHair::Detect() const {
  engine::Camera* cam = myCamera ? myCamera.get() : engine::Camera::main();
  const engine::Vec3 origin =
      cam ? cam->ScreenToWorldPoint({static_cast<float>(engine::Screen::width() / 2),
                                     static_cast<float>(engine::Screen::height() / 2), 0.0f})
          : transform().position();
  // The rifle's own ray: see-through foliage and trigger volumes (a hurdle's, under a leaping
  // deer) stop neither.
  engine::RaycastHit hit;
  if (!engine::Weapon::CastShot(origin, transform().forward(), Length(), hit)) return false;
  const engine::GameObject* g = hit.gameObject();
  return g && g->layer() == engine::Physics::kDefaultLayer && g->CompareTag("DeerCollider");
}

void ChangeCrossHair::LateUpdate() {
  // Judged on the frame as it is drawn, after the animals have moved and their clips have
  // posed them: the picture the player presses fire on is the one the next frame's shot meets.
  // The physics world is brought up to those poses first.
  engine::Physics::SyncTransforms();
  isEnemyDetected = Detect();
  OnChangeCrossHair.Raise(isEnemyDetected);
}
