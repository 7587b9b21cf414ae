#pragma once
// A small animal and the scene around it, built in code: what Enemy and Area expect of their
// scene (the "Sounds" object, a hunt controller, the "Timer" template) and an animal shaped like
// the prefabs (root with Enemy and its hit sound; child 0 the model with clips, a kinematic body,
// a hit collider and the skin; child 1 an inactive camera).
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "hunt/FPS.h"
#include "hunt/Timer.h"
#include "state/GameConstants.h"
#include "support/Harness.h"
#include "targets/DeerAnimationScript.h"
#include "targets/Enemy.h"
#include "targets/PlayAnim.h"

namespace animals {

inline engine::ClipRef Clip(const std::string& name, float length, engine::WrapMode wrap,
                            std::vector<engine::AnimationClip::Event> events = {}) {
  auto c = std::make_shared<engine::AnimationClip>();
  c->name = name;
  c->length = length;
  c->wrapMode = wrap;
  c->events = std::move(events);
  return c;
}

// Presses the objective screen's begin button as soon as the controller shows it, so that
// the animals' tests start in active play.
struct AutoBegin : engine::Component {
  bool done = false;
  void Update() override {
    if (done) return;
    done = true;
    if (FPS* fps = gameObject().GetComponent<FPS>()) fps->BeginButton_OnClick(nullptr);
  }
};

// "Sounds" with its two sources, the hunt controller and the timer template.
inline FPS* AddHuntScenery(engine::Scene& s) {
  engine::GameObject* sounds = s.CreateObject("Sounds");
  s.CreateObject("HeadshotSound", &sounds->transform())->AddComponent<engine::AudioSource>();
  s.CreateObject("BodyshotSound", &sounds->transform())->AddComponent<engine::AudioSource>();
  engine::GameObject* timer = s.CreateObject("Timer");
  timer->tag = "Timer";
  timer->AddComponent<Timer>();
  timer->SetActive(false);
  // The mission with the longest time limit (9 minutes), so that the clock never ends a test.
  GameConstants::levelNo = 25;
  FPS* fps = s.CreateObject("FPS")->AddComponent<FPS>();
  fps->gameObject().AddComponent<AutoBegin>();
  // The banners the controller shows half a second after a kill.
  for (const char* name : {"HeadShotBanner", "BodyShotBanner"}) {
    engine::GameObject* banner = s.CreateObject(name);
    banner->SetActive(false);
    (name[0] == 'H' ? fps->headShot : fps->bodyShot) = banner;
  }
  return fps;
}

// How many of the two banners the controller is showing.
inline int HeadBanners(const FPS& fps) {
  return fps.headShot && fps.headShot->activeSelf() ? 1 : 0;
}
inline int BodyBanners(const FPS& fps) {
  return fps.bodyShot && fps.bodyShot->activeSelf() ? 1 : 0;
}

struct AnimalOptions {
  std::string name = "Deer";
  Enemy::CurrentAnimation state = Enemy::CurrentAnimation::RunLoop;
  float speed = 0.1f;
  engine::Vec3 position{0};
  bool active = true;
};

inline Enemy* AddAnimal(engine::Scene& s, const AnimalOptions& o = {}) {
  using engine::WrapMode;
  engine::GameObject* root = s.CreateObject(o.name);
  root->tag = "Deer";
  root->transform().SetPosition(o.position);
  auto* e = root->AddComponent<Enemy>();
  e->currentAnimation_ = o.state;
  e->speed = o.speed;
  e->skinMeshName = "RedDeer";
  e->textureName = "deerwounded";
  root->AddComponent<engine::AudioSource>();

  engine::GameObject* model = s.CreateObject("Model", &root->transform());
  auto* anim = model->AddComponent<engine::Animation>();
  anim->playAutomatically = false;
  anim->clips = {Clip("RunLoop", 0.6f, WrapMode::Loop),
                 Clip("Walk", 1.2f, WrapMode::Loop),
                 Clip("Jump", 0.8f, WrapMode::Once, {{0.8f, "PlayRunAnim", {}}}),
                 Clip("run_death", 1.0f, WrapMode::Once, {{1.0f, "DeerAnimationEvent", 1}}),
                 Clip("Death", 1.0f, WrapMode::Once),
                 Clip("Idle", 2.0f, WrapMode::Loop),
                 Clip("IdleAnimation1", 2.0f, WrapMode::Loop),
                 Clip("IdleAnimation2", 2.0f, WrapMode::Loop),
                 Clip("Eating", 2.0f, WrapMode::Loop)};
  model->AddComponent<DeerAnimationScript>();
  model->AddComponent<PlayAnim>();
  auto* rb = model->AddComponent<engine::Rigidbody>();
  rb->useGravity = false;
  engine::GameObject* body = s.CreateObject("DeerBodyCollider", &model->transform());
  body->tag = "DeerCollider";
  body->transform().SetLocalPosition({0, 1, 0});
  body->AddComponent<engine::SphereCollider>()->radius = 0.6f;
  engine::GameObject* skin = s.CreateObject("RedDeer", &model->transform());
  skin->AddComponent<engine::MeshRenderer>()->texture = engine::Texture::Load("Images/deerskin");

  engine::GameObject* cam = s.CreateObject("EnemyCamera", &root->transform());
  cam->SetActive(false);
  if (!o.active) root->SetActive(false);
  return e;
}

inline engine::GameObject& ModelOf(Enemy& e) {
  return support::Require(e.transform().GetChild(0), e.gameObject().name + " has no model")
      .gameObject();
}
inline engine::Animation& AnimOf(Enemy& e) {
  return support::Require(ModelOf(e).GetComponent<engine::Animation>(),
                          "the model has no Animation");
}
inline engine::MeshRenderer& SkinOf(Enemy& e) {
  engine::GameObject& skin =
      support::Require(ModelOf(e).transform().Find("RedDeer"), "the model has no RedDeer")
          .gameObject();
  return support::Require(skin.GetComponent<engine::MeshRenderer>(), "RedDeer has no MeshRenderer");
}

// The hunt flags of active play.
inline void ActivePlay() {
  GameConstants::isGameOver = false;
  GameConstants::isGamePaused = false;
  GameConstants::isFireEnabled = true;
  GameConstants::isShowingObjective = false;
  GameConstants::isSlowMotionBullet = false;
}

}  // namespace animals
