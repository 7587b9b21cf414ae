/*
 * Points the camera at moving animals in the active hunt and tallies the crosshair colour against
 * what the rifle hits. MeasureAim first changes the rifle, the look components and the hunt's hit
 * handler, and leaves them changed. Two event handlers then fill local flags, which the frame
 * lambda clears before each step, and each sample spends two such frames.
 */
#include "support/AimAgreement.h"

#include <random>
#include <string>

#include "controls/ChangeCrossHair.h"
#include "controls/InputControl.h"
#include "controls/SmoothMouseLook.h"
#include "controls/TouchScriptNavy.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/fps/Weapon.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "hunt/FPS.h"
#include "targets/Enemy.h"

namespace support {
namespace {

// Prefers a tagged collider with "Body" in its name, then the first tagged one. Null means the
// animal has none, and MeasureAim passes it over.
engine::Collider* Body(Enemy& e) {
  engine::Collider* any = nullptr;
  for (engine::Collider* c : e.gameObject().GetComponentsInChildren<engine::Collider>()) {
    if (!c->gameObject().CompareTag("DeerCollider")) continue;
    if (c->gameObject().name.find("Body") != std::string::npos) return c;
    if (!any) any = c;
  }
  return any;
}

}  // namespace

// A red miss or a white hit raises neither redHit nor whiteMiss, so it lowers the agreement.
void AimTally::Add(bool isRed, bool hit) {
  ++samples;
  red += isRed;
  redHit += isRed && hit;
  whiteMiss += !isRed && !hit;
}

AimAgreement MeasureAim(const std::function<void()>& step, const char* motion, int samples,
                        std::uint32_t seed) {
  AimAgreement out;
  engine::Scene& scene = engine::SceneManager::activeScene();
  FPS* fps = FPS::Find();
  engine::Weapon* rifle = nullptr;
  for (engine::Weapon* w : scene.FindObjectsOfType<engine::Weapon>())
    if (w->isActiveAndEnabled()) rifle = w;
  auto* input = scene.FindObjectOfType<InputControl>();
  engine::Camera* cam = engine::Camera::main();
  if (!fps || !rifle || !input || !cam) return out;
  out.ready = true;
  engine::Weapon::OnShotHit.Remove(fps, "HitDeer");
  // No wait between shots and 2^30 rounds: neither the firing rate nor a reload should cost a
  // sample its shot.
  rifle->timeBetweenShots = 0;
  rifle->magazineSize = rifle->bulletsLeft = 1 << 30;
  // The view is turned by hand here, not by the look.
  if (auto* look = cam->gameObject().GetComponent<SmoothMouseLook>()) look->SetEnabled(false);
  if (auto* navy = cam->gameObject().GetComponent<TouchScriptNavy>()) navy->SetEnabled(false);

  bool red = false, hit = false;
  // The handlers capture locals by reference, so both must be removed before the function returns.
  ChangeCrossHair::OnChangeCrossHair.Add(&red, "MeasureAim", [&](bool r) { red = r; });
  engine::Weapon::OnShotHit.Add(&hit, "MeasureAim", [&](const engine::RaycastHit& h) {
    const engine::GameObject* g = h.gameObject();
    hit = g && g->layer() == engine::Physics::kDefaultLayer && g->CompareTag("DeerCollider");
  });
  auto frame = [&] {
    // Without an event in the frame, the crosshair counts as white and the shot as a miss.
    red = hit = false;
    input->fireHoldUI = true;
    step();
  };

  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> offset(-1.0f, 1.0f);
  // The limit is 36000 frames, ten minutes at 60 a second. idle is not set back after a sample, so
  // the waits add up.
  for (int idle = 0; out.nextFrame.samples < samples && idle < 60 * 600;) {
    Enemy* target = nullptr;
    for (Enemy* e : scene.FindObjectsOfType<Enemy>())
      if (!e->isHit && e->animationName == motion && Body(*e)) target = e;
    if (!target) {
      frame();
      ++idle;
      continue;
    }
    const engine::Collider* body = Body(*target);
    const engine::Vec3 eye = cam->transform().position();
    engine::Vec3 point = body->transform().TransformPoint(body->ShapeOffset());
    const engine::Vec3 forward = glm::normalize(point - eye);
    const engine::Vec3 right = glm::normalize(glm::cross(engine::Vec3(0, 1, 0), forward));
    const engine::Vec3 up = glm::cross(forward, right);
    // Each axis has its own offset, so a corner point lies up to about 1.41 m away.
    point += right * offset(rng) + up * offset(rng);
    cam->transform().SetRotation(engine::LookRotation(glm::normalize(point - eye)));
    frame();
    // Kept in a copy, because the second frame clears red.
    const bool seen = red;
    out.sameFrame.Add(seen, hit);
    frame();
    out.nextFrame.Add(seen, hit);
  }
  ChangeCrossHair::OnChangeCrossHair.Remove(&red, "MeasureAim");
  engine::Weapon::OnShotHit.Remove(&hit, "MeasureAim");
  return out;
}

}  // namespace support
