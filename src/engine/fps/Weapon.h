#pragma once
#include <functional>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Event.h"
#include "core/Math.h"
#include "core/Object.h"
#include "physics/Physics.h"

namespace engine {

class AudioSource;
class Camera;
class FpsInput;
class FpsPlayer;
class GameObject;
class ParticleSystem;
class Transform;
struct RaycastHit;

// A rifle of the first-person controller. It reads the player's input record every frame:
// fires while fireHold is set and shots are allowed, reloads on reloadPress or an empty
// magazine, and raises the sight while zoomHold is set. A shot is a ray from the centre of the
// view along the view.
class Weapon : public Component {
 public:
  int magazineSize = 5;
  int bulletsLeft = 5;
  float timeBetweenShots = 0.6f;  // seconds of scaled time
  float reloadTime = 1.6f;        // seconds; the reload clip's end event also ends it
  float range = 2000;             // world units
  float zoomFov = 45;             // field of view while the sight is raised (written by the game)
  float zoomSpeed = 8;            // how fast the view closes on zoomFov (per second, exponential)
  float recoilKick = 2.5f;        // degrees of upward kick per shot, recovered smoothly
  std::string shotSound;          // resource path of the gunshot
  std::string impactSound;        // resource path of the sound where a shot lands
  std::string reloadClip = "Reload";
  Ref<GameObject> player;          // the object tagged "Player" carrying FpsPlayer and FpsInput
  Ref<Transform> muzzle;           // where the flash appears
  Ref<ParticleSystem> muzzleFlash;
  Ref<GameObject> impactEffect;    // template of the dust puff copied where a shot lands
  Ref<GameObject> model;           // the visible rifle (its Animation plays the reload clip)

  // Class-wide events: bullet count changed (magazine size, bullets left); a shot was fired;
  // a reload began (true) or ended (false).
  static inline Event<int, int> OnBulletsUpdate;
  static inline Event<> OnFireOneShot;
  static inline Event<bool> OnReload;
  // Every collider a shot strikes, before the generic impact. The game routes animal hits on.
  static inline Event<const RaycastHit&> OnShotHit;
  // Whether the game allows a shot now (fire enabled, not paused, not over). Unset: always.
  static inline std::function<bool()> canFire;
  // A shot passes through trigger volumes (a hurdle's, a zone's): only solid colliders stop it.
  static constexpr QueryTriggers kShotTriggers = QueryTriggers::Ignore;
  // Objects on this layer (foliage, grass cards) never stop a shot either.
  static constexpr int kSeeThroughLayer = 17;

  // The one ray of a shot, `range` long from `origin` along `direction`: the nearest collider
  // that is neither a trigger nor on the see-through layer (when the ray meets only see-through
  // ones, the farthest of them). Whatever shows where a shot would land (the crosshair) casts
  // this very ray, so that what it shows is what the shot meets. False when nothing is met.
  static bool CastShot(const Vec3& origin, const Vec3& direction, float range, RaycastHit& hit);
  // This rifle's shot if it fired now: from the centre of its view along the view.
  bool Aim(RaycastHit& hit) const;

  bool reloading() const { return reloading_; }
  void Start() override;
  void Update() override;
  void OnEnable() override;
  // The reload clip's end event: "AnimationEventComplete" with "Reload".
  void AnimationEventComplete(const std::string& name);
  void Reload();
  void Fire();

 private:
  void EndReload();
  float cooldown_ = 0;
  float reloadLeft_ = 0;
  bool reloading_ = false;
  float kick_ = 0;
};

// The rifles of the player: activates the one whose 1-based index is firstWeapon when it
// starts (1 to 5 in weapon-table order) and deactivates the others.
class WeaponSet : public Component {
 public:
  int firstWeapon = 1;
  std::vector<Ref<GameObject>> weapons;
  void Start() override;
  void Select(int index);
};

// The camera side of the controller: the default field of view, and the camera that draws the
// rifle model (hidden while looking through the scope).
class IronSights : public Component {
 public:
  float defaultFov = 60;
  Ref<Camera> weaponCamera;
  Ref<Camera> viewCamera;  // the main camera the sight zooms
  void LateUpdate() override;
};

}  // namespace engine
