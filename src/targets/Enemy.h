#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "targets/Area.h"

namespace engine {
class GameObject;
class Rigidbody;
class SphereCollider;
class AudioSource;
class Animation;
}  // namespace engine

class FPS;
class Timer;

// The animal actor: follows its path (or idles), loses health to shots, dies with its clip,
// wounded skin and banner, and stays pinned where it fell until its area removes it. Also the
// base of the armed enemies. Every gameplay decision polls the hunt flags of GameConstants.
class Enemy : public engine::Component {
 public:
  // The starting state; its name is also the name of the clip that is played.
  enum class CurrentAnimation {
    RunLoop = 0,
    IdleAnimation1 = 1,
    IdleAnimation2 = 2,
    Eating = 3,
    Walk = 4,
    Idle = 5
  };
  // The name of a state, as the clip is called.
  static const char* NameOf(CurrentAnimation a);

  std::vector<engine::Ref<engine::Rigidbody>> components;
  std::vector<engine::Ref<engine::SphereCollider>> colliders;
  engine::Ref<Area> area;
  engine::Ref<FPS> player;
  std::string skinMeshName = "RedDeer";
  std::string textureName = "deerwounded";
  bool isHeadshotLocked = false;
  bool isHit = false;
  bool isHitInHead = false;
  float pathPercentage = 0;
  int pathNo_ = 0;
  std::vector<engine::Vec3> paths;
  int health = 6;
  Area::AreaType areaType = Area::AreaType::EnemyWithGUN;
  int subPathNum = 0;
  bool wasPaused = false;
  bool isBulletHit = false;
  // The model of the animal whose set-up ran last (one for all animals).
  static inline engine::Ref<engine::GameObject> deer;
  engine::Vec3 deerPos{0};
  float speed = 0.0015f;
  CurrentAnimation currentAnimation_ = CurrentAnimation::RunLoop;
  // Index into the herd mover's flee points (it hides Component::tag(); the object's tag is
  // gameObject().tag).
  int tag = 0;
  std::string animationName;
  engine::Ref<engine::GameObject> sounds;
  engine::Ref<engine::AudioSource> headShotSound;
  engine::Ref<engine::AudioSource> bodyShotSound;
  // The root's audio source, which sounds an animal's death. Taken by Enemy's own set-up only:
  // an armed enemy's root source is his gunshot, and his set-up replaces this one.
  engine::Ref<engine::AudioSource> hitSound;

  void Start() override;
  void Update() override;

  void SetPathPoints(const std::vector<engine::Vec3>& points);
  void SetPathNo(int n) { pathNo_ = n; }
  int GetPathNo() const { return pathNo_; }
  void SetArea(Area* a);
  Area* GetArea() const;
  void SetType(Area::AreaType t) { areaType = t; }
  Area::AreaType GetType() const { return areaType; }
  void SetPlayer(FPS* p);
  FPS* GetPlayer() const;
  int GetHealth() const { return health; }
  void decreaseHealth();
  void HitMe();
  // One more kill in the lifetime count, kept in the game state and both stored keys (saved at
  // once), whatever died: an animal, an armed enemy, or a final target that vanished before
  // the bullet struck it.
  static void CountKill(FPS* player);
  void DeerAnimationEvent(int animIndex);
  static void resumeAnimations();
  void moveDeer();
  void destroyDeer();
  std::string GetAnimation() const;
  void EnableEnemyCamera();
  void Pause() {}
  void Resume() {}
  Timer* CreateTimer(int delay);
  void playSoundAndShowText();

 private:
  // Child 0, the model with the clips, the body and the hit colliders.
  engine::GameObject* Model() const;
  engine::Animation* ModelAnimation() const;
  // What every death starts with: where the model fell, the slow motion ended, the clips stopped.
  void BeginDeath();
  void ApplyWoundedSkin();
  engine::Routine FallAfterStop();
};
