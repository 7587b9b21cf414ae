#pragma once
#include <memory>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "targets/Enemy.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

// What the rifleman and the rocket-launcher man share: both behave alike and pick gun or rocket
// from `areaType` (Area::AreaType). Each declares its own fields and operations under Enemy's
// names, hiding them: a caller holding an Enemy (the spawn area, the hunt's hit handling) reaches
// Enemy's, the engine's callbacks and callers holding the armed class reach these. `Self` is
// the armed class; the rigid bodies and sphere colliders are gathered into Self::components and
// Self::colliders, which the rifleman declares again and the rocket man takes from Enemy.
//
// The spawn area hands its path through Enemy::SetPathPoints, and the hunt's hit handling
// kills through Enemy::HitMe; the armed enemy takes that path as its own when it starts and,
// once Enemy's side is finished, falls the way its own HitMe falls (the kill is counted once,
// by Enemy). Its fire cycle is started by Fire, by name: the model's "Idle" clip calls it.
template <class Self>
class ArmedEnemy : public Enemy {
 public:
  engine::Ref<Area> area;
  engine::Ref<FPS> player;
  engine::Ref<engine::GameObject> weapon;
  bool isStartFiring = false;
  bool isFireNow = false;
  bool isFiring = false;
  engine::Ref<engine::GameObject> enemyWeapon;
  engine::Ref<engine::GameObject> enemyWeaponSpark;
  bool isHit = false;
  float fireRate = 0.1f;
  float nextFire = 0;
  float pathPercentage = 0;
  int pathNo_ = 0;
  std::vector<engine::Vec3> paths;
  engine::Ref<engine::GameObject> timer_template;
  engine::Ref<Timer> shootingTimer;
  std::shared_ptr<engine::AudioClip> sound_helihit;
  std::shared_ptr<engine::AudioClip> sound_rocketLaunch;
  engine::Ref<engine::AudioSource> audio_helihit;
  int health = 5;  // returned by GetHealth, never decreased
  int areaType = 0;
  engine::Ref<engine::GameObject> warningSign;
  bool displayStats = false;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void SetPathPoints(const std::vector<engine::Vec3>& points);
  void Fire();
  void decreaseHealth();
  void HitMe();
  void SetArea(Area* a) { area = a; }
  Area* GetArea() const { return area.get(); }
  void SetType(int t) { areaType = t; }
  int GetType() const { return areaType; }
  void SetPlayer(FPS* p) { player = p; }
  FPS* GetPlayer() const { return player.get(); }
  void SetPathNo(int n) { pathNo_ = n; }
  int GetPathNo() const { return pathNo_; }
  int GetHealth() const { return health; }
  void Pause() {}
  void Resume() {}
  void EnableEnemyCamera();
  Timer* CreateTimer(int delay);

  // The scene fields and the operations by name, for the armed class's registration.
  static void Describe(engine::TypeBuilder<Self>& t);

 private:
  Self& self() { return static_cast<Self&>(*this); }
  engine::GameObject* Model() const;
  void StopModelClips();
  void LogStats();
  void Aim();
  void ShootingTick();
  void Shot();
  void Launch();
  void FollowPath();
  // The ragdoll: the body falls under physics, the hit colliders go, the weapon falls silent.
  void Collapse();

  engine::Ref<engine::AudioSource> gunshot_;  // the root's own source, there before ours
};

class EnemyWithGun;
class EnemyWithBazzuka;
extern template class ArmedEnemy<EnemyWithGun>;
extern template class ArmedEnemy<EnemyWithBazzuka>;
