#include "hunt/EdgeCue.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "state/GameConstants.h"
#include "state/GameSettings.h"
#include "targets/Enemy.h"

namespace {
const bool registered = engine::Register<EdgeCue>("EdgeCue", [](engine::TypeBuilder<EdgeCue>&) {});

// An animal's middle, about a metre above its hooves (the model's origin).
engine::Vec3 MiddleOf(const Enemy& e) {
  return e.transform().position() + engine::Vec3(0, 1, 0);
}

// The chevron: two arms meeting at the tip, dark under light so it reads on sky and on grass.
constexpr float kArm = 46, kThick = 11, kInset = 54, kSpread = 38;  // pixels, degrees
const engine::Color kLight{1.0f, 0.93f, 0.62f, 0.95f};
const engine::Color kDark{0.05f, 0.05f, 0.03f, 0.7f};
constexpr int kOrder = 60;  // over the HUD's canvas
}  // namespace

void EdgeCue::Update() {
  const bool hunting = GameConstants::isGameStarted && !GameConstants::isGameOver &&
                       !GameConstants::isShowingObjective && !GameConstants::isGamePaused;
  engine::Camera* cam = engine::Camera::main();
  if (!GameSettings::EdgeCue() || !hunting || !cam) {
    showing_ = false;
    unseen_ = 0;
    return;
  }
  // Animals come in waves seconds apart: gathering them four times a second is soon enough,
  // and a walk of the scene every frame would cost more than the cue.
  if (--refreshIn_ <= 0) {
    refreshIn_ = 15;
    animals_.clear();
    for (Enemy* e : engine::SceneManager::activeScene().FindObjectsOfType<Enemy>())
      if (!e->isHit) animals_.emplace_back(e);
  }
  const engine::Rect2 px = cam->pixelRect();
  const engine::Vec3 eye = cam->transform().position();
  const engine::Vec3 forward = cam->transform().forward();
  const Enemy* nearest = nullptr;
  float best = -2;
  bool inView = false;
  for (const engine::Ref<Enemy>& ref : animals_) {
    const Enemy* e = ref.get();
    if (!e || e->isHit) continue;
    const engine::Vec3 s = cam->WorldToScreenPoint(MiddleOf(*e));
    if (s.z > 0 && px.Contains({s.x, s.y})) inView = true;
    const float ahead = glm::dot(glm::normalize(MiddleOf(*e) - eye), forward);
    if (ahead > best) {
      best = ahead;
      nearest = e;
    }
  }
  unseen_ = inView || !nearest ? 0 : unseen_ + engine::Time::deltaTime();
  showing_ = unseen_ >= kAfterSeconds;
  if (!showing_) return;
  // The way to turn: the animal's direction across the view, whatever is behind.
  const engine::Vec3 d = MiddleOf(*nearest) - eye;
  const engine::Vec2 across{glm::dot(d, cam->transform().right()),
                            glm::dot(d, cam->transform().up())};
  direction_ = glm::length(across) > 1e-4f ? glm::normalize(across) : engine::Vec2(1, 0);
}

void EdgeCue::OnGUI() {
  if (!showing_) return;
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  const engine::Rect2 px = cam->pixelRect();
  const engine::Vec2 centre = px.center();
  // Where the way out of the centre meets the edge, inset.
  const float rx = std::max(1.0f, px.w / 2 - kInset), ry = std::max(1.0f, px.h / 2 - kInset);
  const float t = std::min(std::abs(direction_.x) > 1e-4f ? rx / std::abs(direction_.x) : 1e9f,
                           std::abs(direction_.y) > 1e-4f ? ry / std::abs(direction_.y) : 1e9f);
  const engine::Vec2 tip = centre + direction_ * t;
  const float back = std::atan2(-direction_.y, -direction_.x);
  for (const bool outline : {true, false})
    for (const float side : {1.0f, -1.0f}) {
      const float a = back + side * glm::radians(kSpread);
      const engine::Vec2 arm{std::cos(a), std::sin(a)};
      const float grow = outline ? 4 : 0;
      const engine::Vec2 mid = tip + arm * (kArm / 2);
      engine::Draw2D::Quad(
          {mid.x - (kArm + grow) / 2, mid.y - (kThick + grow) / 2, kArm + grow, kThick + grow},
          outline ? kDark : kLight, {}, {0, 0, 1, 1}, kOrder, glm::degrees(a));
    }
}
