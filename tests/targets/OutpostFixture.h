#pragma once
// The poachers' camp as shipped, started as --outpost starts it, with the begin button pressed:
// helpers to wait for a poacher at his post, to shoot him the way the rifle's hit does, and to
// follow what the armed enemies do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"
#include "engine/services/AdService.h"
#include "hunt/FPS.h"
#include "menus/MissionLaunch.h"
#include "state/GameConstants.h"
#include "support/Harness.h"
#include "support/Player.h"
#include "targets/EnemyWithBazzuka.h"
#include "targets/EnemyWithGun.h"

namespace outpost {

class Camp {
 public:
  explicit Camp(std::uint32_t seed = 1, int mission = MissionLaunch::kOutpostMission)
      : h(Options(seed)), p(h) {
    engine::AdService::SetShowAds(false);
    MissionLaunch::PrepareMission(mission, 0);
    h.LoadScene("Outpost");
    h.Step(2);
    p.Click("Hunt/Dialogs/ObjectiveDialog/Panel/BeginButton");
    fps = FPS::Find();
  }
  ~Camp() { engine::AdService::SetShowAds(true); }

  static support::HarnessOptions Options(std::uint32_t seed) {
    support::HarnessOptions o;
    o.seed = seed;
    return o;
  }

  // The first poacher of that kind to reach his post; null when none does in `seconds`.
  template <class T>
  T* AtPost(double seconds = 40) {
    T* found = nullptr;
    h.StepUntil(
        [&] {
          for (T* e : h.scene().FindObjectsOfType<T>())
            if (e->isStartFiring && !e->isHit) found = e;
          return found != nullptr;
        },
        seconds);
    return found;
  }

  // The poachers standing at their posts now.
  std::vector<Enemy*> AllAtPosts() {
    std::vector<Enemy*> out;
    for (EnemyWithGun* e : h.scene().FindObjectsOfType<EnemyWithGun>())
      if (e->isStartFiring && !e->isHit) out.push_back(e);
    for (EnemyWithBazzuka* e : h.scene().FindObjectsOfType<EnemyWithBazzuka>())
      if (e->isStartFiring && !e->isHit) out.push_back(e);
    return out;
  }

  // What the rifle's shot does when it strikes one of the poacher's hit colliders.
  void Shoot(engine::Component& poacher, const std::string& colliderName = "DeerBodyCollider") {
    for (engine::SphereCollider* c :
         poacher.gameObject().GetComponentsInChildren<engine::SphereCollider>(true)) {
      if (c->gameObject().name != colliderName) continue;
      engine::RaycastHit hit;
      hit.collider = c;
      hit.point = c->transform().position();
      fps->HitDeer(hit);
      return;
    }
    ADD_FAILURE() << "no collider " << colliderName;
  }

  support::Harness h;
  support::Player p;
  FPS* fps = nullptr;
};

}  // namespace outpost
