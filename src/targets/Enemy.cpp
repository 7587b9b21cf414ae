/*
 * Runs an animal from set-up to death and keeps the kill count that armed enemies share. Start
 * finds the model, its clips and the scene's sounds; Update then reads the GameConstants flags
 * each frame to move the animal along its path and to set its clip speeds. HitMe ends that: it
 * counts the kill, records where the model stands, swaps the skin, starts a death clip and
 * schedules the banner. From then on isBulletHit makes Update hold the model at the recorded spot.
 * moveDeer is a separate way of travelling, a chain of tweens from point to point.
 */
#include "targets/Enemy.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/io/Store.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/tween/Tween.h"
#include "hunt/FPS.h"
#include "hunt/Timer.h"
#include "state/GameConstants.h"
#include "state/PrefKeys.h"
#include "targets/Area.h"

namespace engine {
template <>
struct EnumNames<Enemy::CurrentAnimation> {
  // NameOf indexes this table with the enum's value, so the order and the count must follow
  // CurrentAnimation exactly.
  static constexpr const char* kNames[] = {"RunLoop", "IdleAnimation1", "IdleAnimation2",
                                           "Eating",  "Walk",           "Idle"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 6;
};
}  // namespace engine

namespace {

// HitMe's Invoke and moveDeer's onComplete use strings spelled like the names here, so rename them
// together.
const bool registered = engine::Register<Enemy>("Enemy", [](engine::TypeBuilder<Enemy>& t) {
  t.Field("skinMeshName", &Enemy::skinMeshName);
  t.Field("textureName", &Enemy::textureName);
  t.Field("speed", &Enemy::speed);
  t.Field("currentAnimation_", &Enemy::currentAnimation_);
  t.Field("tag", &Enemy::tag);
  t.Op("HitMe", &Enemy::HitMe);
  t.Op("decreaseHealth", &Enemy::decreaseHealth);
  t.Op("DeerAnimationEvent", &Enemy::DeerAnimationEvent);
  t.Op("moveDeer", &Enemy::moveDeer);
  t.Op("destroyDeer", &Enemy::destroyDeer);
  t.Op("EnableEnemyCamera", &Enemy::EnableEnemyCamera);
  t.Op("playSoundAndShowText", &Enemy::playSoundAndShowText);
  t.Op("Pause", &Enemy::Pause);
  t.Op("Resume", &Enemy::Resume);
});

void SetAllSpeeds(engine::Animation* anim, float speed) {
  if (!anim) return;
  for (engine::AnimationState& s : anim->states()) s.speed = speed;
}

// Also false once the animal is hit, so a dead one falls through to Update's later branches, which
// still govern its clip speeds.
bool ActivePlay(const Enemy& e) {
  return !e.isHit && !GameConstants::isGamePaused && !GameConstants::isGameOver &&
         GameConstants::isFireEnabled && !GameConstants::isShowingObjective;
}

// The late scenes have no running death clip of their own: every kill falls with "Death".
bool LateScene() {
  const std::string& name = engine::SceneManager::activeSceneName();
  static const char* const kLate[] = {"Level21", "Level22", "Level23", "Level24", "Level25"};
  return std::any_of(std::begin(kLate), std::end(kLate), [&](const char* n) { return name == n; });
}

// Checks all direct children before descending, so a near match wins over one deeper in an earlier
// branch. The starting transform itself is not tested.
engine::GameObject* FindDescendant(engine::Transform& from, const std::string& name) {
  for (engine::Transform* child : from.children()) {
    if (child->gameObject().name == name) return &child->gameObject();
  }
  for (engine::Transform* child : from.children()) {
    if (engine::GameObject* g = FindDescendant(*child, name)) return g;
  }
  return nullptr;
}

}  // namespace

// A value outside the table, such as 6, falls back to "RunLoop" instead of reading past the end.
const char* Enemy::NameOf(CurrentAnimation a) {
  const int i = static_cast<int>(a);
  return i >= 0 && i < engine::EnumNames<CurrentAnimation>::count
             ? engine::EnumNames<CurrentAnimation>::names[i]
             : "RunLoop";
}

engine::GameObject* Enemy::Model() const {
  engine::Transform* child = transform().GetChild(0);
  return child ? &child->gameObject() : nullptr;
}

engine::Animation* Enemy::ModelAnimation() const {
  engine::GameObject* model = Model();
  return model ? model->GetComponent<engine::Animation>() : nullptr;
}

void Enemy::Start() {
  engine::GameObject* model = Model();
  deer = model;
  // Replaces any player given earlier through SetPlayer.
  player = gameObject().scene()->FindObjectOfType<FPS>();
  hitSound = GetComponent<engine::AudioSource>();

  components.clear();
  for (engine::Rigidbody* rb : gameObject().GetComponentsInChildren<engine::Rigidbody>(true)) {
    rb->isKinematic = true;
    components.emplace_back(rb);
  }
  colliders.clear();
  for (engine::SphereCollider* c :
       gameObject().GetComponentsInChildren<engine::SphereCollider>(true))
    colliders.emplace_back(c);

  engine::Animation* anim = ModelAnimation();
  if (anim) {
    if (currentAnimation_ == CurrentAnimation::RunLoop) anim->SetSpeed("RunLoop", 1);
    if (currentAnimation_ == CurrentAnimation::Walk) anim->SetSpeed("Walk", 0.2f);
    anim->Play(NameOf(currentAnimation_));
  }
  // HitMe chooses the kind of death from this string, so it has to match the clip that was
  // started.
  animationName = NameOf(currentAnimation_);

  sounds = gameObject().scene()->Find("Sounds");
  // The order of the children counts: 0 is the headshot source, 1 the body shot. Without them the
  // banner still shows, but silently.
  if (sounds && sounds->transform().childCount() >= 2) {
    headShotSound =
        sounds->transform().GetChild(0)->gameObject().GetComponent<engine::AudioSource>();
    bodyShotSound =
        sounds->transform().GetChild(1)->gameObject().GetComponent<engine::AudioSource>();
  } else {
    engine::Log::Write(engine::Scene::PathOf(gameObject()),
                       ": no \"Sounds\" object with a headshot and a body-shot source");
  }
}

void Enemy::Update() {
  engine::Animation* anim = ModelAnimation();
  if (ActivePlay(*this)) {
    const bool moving = currentAnimation_ == CurrentAnimation::RunLoop ||
                        currentAnimation_ == CurrentAnimation::Walk;
    if (moving && !paths.empty()) {
      transform().LookAt(engine::Tween::PointOnPath(paths, pathPercentage + 0.1f));
      engine::Tween::PutOnPath(transform(), paths, pathPercentage);
      // pathPercentage is a fraction of the path and speed the fraction covered per second: at the
      // default 0.0015 the whole path takes 1 / 0.0015, about 667 s.
      pathPercentage += speed * engine::Time::deltaTime();
      if (pathPercentage >= 1) {
        pathPercentage = 1;
        // Reaching the end sets the same flag as a kill but counts nothing; HitMe and
        // decreaseHealth then return at once, so an animal that got away can no longer be shot.
        isHit = true;
      }
    }
    // Idle animals stand still, but their clips come back after a pause like everyone's.
    if (wasPaused) {
      wasPaused = false;
      SetAllSpeeds(anim, 1);
    }
  } else if (!GameConstants::isShowingObjective && GameConstants::isFireEnabled &&
             GameConstants::isGamePaused) {
    SetAllSpeeds(anim, 0);
    wasPaused = true;
  } else if (GameConstants::isSlowMotionBullet) {
    SetAllSpeeds(anim, 0.1f);
  } else if (GameConstants::isGameOver) {
    SetAllSpeeds(anim, 0);
  } else if (currentAnimation_ != CurrentAnimation::Walk) {
    SetAllSpeeds(anim, 1);
  }

  // Repeated every frame, paused or not, so neither the clip nor physics can carry the body off.
  // Armed enemies override Update without calling this one, so their ragdolls are not pinned.
  if (isBulletHit) {
    if (engine::GameObject* model = Model()) {
      if (auto* rb = model->GetComponent<engine::Rigidbody>()) {
        rb->detectCollisions = false;
        rb->useGravity = false;
      }
      model->transform().SetPosition(deerPos);
    }
  }
}

void Enemy::SetPathPoints(const std::vector<engine::Vec3>& points) {
  if (isHit) return;
  paths = points;
  gameObject().SetActive(true);
  if (engine::Animation* anim = ModelAnimation()) {
    // Subtracts from the current speed instead of setting it: 1 becomes 0.7, and a second call
    // would make it 0.4.
    if (engine::AnimationState* run = anim->State("RunLoop")) run->speed -= 0.3f;
  }
}

void Enemy::SetArea(Area* a) {
  area = a;
}
Area* Enemy::GetArea() const {
  return area.get();
}
void Enemy::SetPlayer(FPS* p) {
  player = p;
}
FPS* Enemy::GetPlayer() const {
  return player.get();
}

// Only subtracts and never kills; acting on the result is left to the caller. Health may pass
// zero: 6 less two hits of 4 gives -2.
void Enemy::decreaseHealth() {
  if (isHit) return;
  health -= GameConstants::SelectedWeaponKillPower;
}

// Must run before isBulletHit is set, because Update then places the model at deerPos, which is
// recorded here.
void Enemy::BeginDeath() {
  if (engine::GameObject* model = Model()) deerPos = model->transform().position();
  GameConstants::isSlowMotionBullet = false;
  if (engine::Animation* anim = ModelAnimation()) anim->Stop();
}

// The addition stops at the largest value instead of overflowing. A null player only skips the
// update of the display; the kill is still stored.
void Enemy::CountKill(FPS* player) {
  GameConstants::totalKills = SaturatingAdd(GameConstants::totalKills, 1);
  engine::Prefs::SetInt(PrefKeys::TotalKills, GameConstants::totalKills);
  engine::Prefs::Save();
  if (player) player->SetTotalKills(GameConstants::totalKills);
}

void Enemy::HitMe() {
  if (isHit) return;
  isHit = true;
  CountKill(player.get());
  if (hitSound) {
    hitSound->volume = PrefKeys::SoundVolume();
    hitSound->Play();
  }

  engine::Animation* anim = ModelAnimation();
  engine::GameObject* model = Model();
  if (animationName == "RunLoop" || animationName == "Jump") {
    BeginDeath();
    if (model) {
      engine::Vec3 s = model->transform().localScale();
      // Negating x mirrors the model. Doing it twice would turn it back, which the isHit guard
      // above prevents.
      s.x = -s.x;
      model->transform().SetLocalScale(s);
    }
    const char* clip = LateScene() ? "Death" : "run_death";
    if (anim) anim->Play(clip);
    isBulletHit = true;
    animationName = clip;
    ApplyWoundedSkin();
  } else {
    // Standing animals stop first and fall a moment later, when FallAfterStop plays the clip.
    BeginDeath();
    isBulletHit = true;
    ApplyWoundedSkin();
    StartRoutine(FallAfterStop());
  }
  // Delayed half a second, so the sound and text follow the hit instead of coinciding with it.
  Invoke("playSoundAndShowText", 0.5f);
}

engine::Routine Enemy::FallAfterStop() {
  co_await engine::WaitForSeconds{0.1f};
  // The animation is looked up again after the wait, not kept across it, so a model removed
  // meanwhile is simply skipped.
  if (engine::Animation* anim = ModelAnimation()) anim->Play("Death");
  animationName = "death";
}

void Enemy::ApplyWoundedSkin() {
  if (!GameConstants::wasHeadShot) {
    engine::GameObject* model = Model();
    engine::GameObject* skin = model ? FindDescendant(model->transform(), skinMeshName) : nullptr;
    auto* renderer = skin ? skin->GetComponent<engine::MeshRenderer>() : nullptr;
    if (renderer) {
      renderer->SetMainTexture(engine::Texture::Load("Images/" + textureName));
    } else {
      engine::Log::Write(engine::Scene::PathOf(gameObject()), ": no skin \"", skinMeshName,
                         "\" with a renderer on the model");
    }
  }
  // The flag is used up here whichever way the test went, so one headshot does not affect the next
  // kill.
  GameConstants::wasHeadShot = false;
}

void Enemy::playSoundAndShowText() {
  engine::AudioSource* sound = nullptr;
  // Reads the stored value because HitMe has already cleared wasHeadShot by the time this delayed
  // call runs.
  if (engine::Prefs::GetInt("isHeadShot", 0) != 0) {
    if (FPS* p = player.get()) p->enableHeadShot();
    sound = headShotSound.get();
  } else {
    if (FPS* p = player.get()) p->enableBodyShot();
    sound = bodyShotSound.get();
  }
  if (sound) {
    sound->volume = PrefKeys::SoundVolume();
    sound->Play();
  }
}

// Only events 1 and 2 start the fall; other indices are ignored. No kill is counted here.
void Enemy::DeerAnimationEvent(int animIndex) {
  if (animIndex != 1 && animIndex != 2) return;
  BeginDeath();
  if (engine::Animation* anim = ModelAnimation()) anim->Play("Death");
  isBulletHit = true;
}

// Being static, it reaches just the model held in the shared deer reference, not every animal.
void Enemy::resumeAnimations() {
  engine::GameObject* model = deer.get();
  SetAllSpeeds(model ? model->GetComponent<engine::Animation>() : nullptr, 1);
}

void Enemy::moveDeer() {
  engine::Log::Write("path size is ", paths.size());
  if (subPathNum < 0 || static_cast<std::size_t>(subPathNum) >= paths.size()) return;
  const int index = subPathNum;
  const engine::Vec3 point = paths[static_cast<std::size_t>(index)];
  // Advanced before the tween starts, so the completion call finds the next index. The range check
  // above ends the chain.
  subPathNum += 1;
  // With 4 points, indices 0 and 1 chain to moveDeer and index 2 to destroyDeer, so the object is
  // removed on reaching the third point.
  const bool last = index == static_cast<int>(paths.size()) - 2;
  engine::Tween::MoveTo(gameObject(), {.to = point,
                                       .speed = 10.0f,
                                       .ease = engine::EaseType::Linear,
                                       .onComplete = last ? "destroyDeer" : "moveDeer",
                                       .onCompleteTarget = &gameObject()});
}

void Enemy::destroyDeer() {
  engine::Destroy(&gameObject());
}

std::string Enemy::GetAnimation() const {
  engine::Animation* anim = ModelAnimation();
  return anim ? anim->clip : std::string();
}

void Enemy::EnableEnemyCamera() {
  if (engine::Transform* cam = transform().GetChild(1)) cam->gameObject().SetActive(true);
}

Timer* Enemy::CreateTimer(int delay) {
  engine::GameObject* templ = gameObject().scene()->FindWithTag("Timer", true);
  if (!templ) {
    engine::Log::Write(engine::Scene::PathOf(gameObject()), ": no object tagged \"Timer\" to copy");
    return nullptr;
  }
  // The leading :: is needed: inside the class the plain name would find this member instead of
  // the free function.
  return ::CreateTimer(*templ, static_cast<float>(delay));
}
