#include "controls/ChangeCrossHair.h"

#include <vector>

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

bool ChangeCrossHair::Detect() const {
  engine::Camera* cam = myCamera ? myCamera.get() : engine::Camera::main();
  const engine::Vec3 origin =
      cam ? cam->ScreenToWorldPoint({static_cast<float>(engine::Screen::width() / 2),
                                     static_cast<float>(engine::Screen::height() / 2), 0.0f})
          : transform().position();
  // The aim sees what the rifle's shot would hit: a deer leaping through a hurdle's trigger
  // is a target, not the hurdle.
  const std::vector<engine::RaycastHit> hits =
      engine::Physics::RaycastAll(origin, transform().forward(), DetectorLength,
                                  engine::Physics::kAllLayers, engine::Weapon::kShotTriggers, true);
  if (hits.empty()) return false;

  // Grass and leaves on the see-through layer never hide an animal behind them.
  const engine::RaycastHit* considered = &hits.back();
  for (const engine::RaycastHit& hit : hits) {
    const engine::GameObject* g = hit.gameObject();
    if (g && g->layer() != kSeeThroughLayer) {
      considered = &hit;
      break;
    }
  }
  const engine::GameObject* g = considered->gameObject();
  return g && g->layer() == engine::Physics::kDefaultLayer && g->CompareTag("DeerCollider");
}

void ChangeCrossHair::Update() {
  isEnemyDetected = Detect();
  OnChangeCrossHair.Raise(isEnemyDetected);
}
