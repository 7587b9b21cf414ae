/*
 * Turns the player's input record into shots, reloads, recoil and zoom. Weapon::Update first
 * advances the timers, then decides whether to call Reload or Fire; Fire spends a bullet, raises
 * the class-wide events and finds its target through Aim and CastShot. A reload ends in EndReload,
 * reached from the timer or from the animation event. IronSights eases the field of view of the
 * camera that Aim casts from, and WeaponSet chooses which rifle object is active.
 */
#include "fps/Weapon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "anim/Animation.h"
#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "core/FieldTraits.h"
#include "core/Runtime.h"
#include "core/Time.h"
#include "fps/FpsInput.h"
#include "fps/FpsPlayer.h"
#include "physics/Physics.h"
#include "render/Camera.h"
#include "render/ParticleSystem.h"

namespace engine {
namespace {

const bool registeredWeapon = Register<Weapon>("Weapon", [](TypeBuilder<Weapon>& t) {
  t.Field("magazineSize", &Weapon::magazineSize);
  t.Field("bulletsLeft", &Weapon::bulletsLeft);
  t.Field("timeBetweenShots", &Weapon::timeBetweenShots);
  t.Field("reloadTime", &Weapon::reloadTime);
  t.Field("range", &Weapon::range);
  t.Field("zoomFov", &Weapon::zoomFov);
  t.Field("zoomSpeed", &Weapon::zoomSpeed);
  t.Field("recoilKick", &Weapon::recoilKick);
  t.Field("shotSound", &Weapon::shotSound);
  t.Field("impactSound", &Weapon::impactSound);
  t.Field("reloadClip", &Weapon::reloadClip);
  t.Field("player", &Weapon::player);
  t.Field("muzzle", &Weapon::muzzle);
  t.Field("muzzleFlash", &Weapon::muzzleFlash);
  t.Field("impactEffect", &Weapon::impactEffect);
  t.Field("model", &Weapon::model);
  t.Op("AnimationEventComplete", &Weapon::AnimationEventComplete);
  t.Op("Reload", &Weapon::Reload);
  t.Op("Fire", &Weapon::Fire);
});

const bool registeredSet = Register<WeaponSet>("WeaponSet", [](TypeBuilder<WeaponSet>& t) {
  t.Field("firstWeapon", &WeaponSet::firstWeapon);
  t.Field("weapons", &WeaponSet::weapons);
  t.Op("Select", &WeaponSet::Select);
});

const bool registeredSights = Register<IronSights>("IronSights", [](TypeBuilder<IronSights>& t) {
  t.Field("defaultFov", &IronSights::defaultFov);
  t.Field("weaponCamera", &IronSights::weaponCamera);
  t.Field("viewCamera", &IronSights::viewCamera);
});

// Same choice as IronSights::LateUpdate, so the ray leaves from the camera being zoomed: the
// sights' own view camera if set, otherwise the main one. May be null.
Camera* ViewCamera(const GameObject& weapon) {
  if (auto* sights = weapon.GetComponent<IronSights>())
    if (Camera* c = sights->viewCamera.get()) return c;
  return Camera::main();
}

}  // namespace

// A configured count of 9 with a magazine of 5 becomes 5. magazineSize must not be negative, since
// std::clamp needs its low bound no higher than its high one.
void Weapon::Start() { bulletsLeft = std::clamp(bulletsLeft, 0, magazineSize); }

// A reload interrupted by disabling the rifle is dropped without refilling; Update starts a new
// one if the magazine is empty. The event is shared by all rifles, so raising it here gives
// listeners this rifle's counts.
void Weapon::OnEnable() {
  reloading_ = false;
  OnBulletsUpdate.Raise(magazineSize, bulletsLeft);
}

void Weapon::Update() {
  GameObject* p = player.get();
  FpsInput* input = p ? p->GetComponent<FpsInput>() : nullptr;
  FpsPlayer* fpsPlayer = p ? p->GetComponent<FpsPlayer>() : nullptr;
  const float dt = Time::deltaTime();
  cooldown_ = std::max(0.0f, cooldown_ - dt);

  // The kick settles back smoothly whatever the frame rate.
  if (kick_ > 0) {
    // Two frames of 0.05 s shrink the kick as much as one of 0.1 s: 2.5 degrees becomes about
    // 0.92. The cut-off below ends a decay that would otherwise only approach zero.
    kick_ *= std::exp(-10.0f * dt);
    if (kick_ < 0.01f) kick_ = 0;
  }
  // This replaces the model's whole local rotation every frame, so a rotation set on it elsewhere
  // does not last.
  if (GameObject* m = model.get()) m->transform().SetLocalEulerAngles({-kick_, 0, 0});

  if (reloading_) {
    reloadLeft_ -= dt;
    if (reloadLeft_ <= 0) EndReload();
  }
  // The timers above have already run, so recoil, cooldown and a running reload go on even when
  // input is missing or ignored.
  if (!input || (fpsPlayer && fpsPlayer->levelRestarting)) return;
  if (fpsPlayer) fpsPlayer->sightRaised = input->zoomHold;

  const bool allowed = !canFire || canFire();
  // Order matters: a reload started here sets reloading_ and so blocks a shot in the same frame.
  // After the last bullet, Fire has just reset cooldown_, so the automatic reload waits until
  // timeBetweenShots has passed.
  if (!reloading_ && allowed && input->reloadPress && bulletsLeft < magazineSize) Reload();
  if (!reloading_ && allowed && input->fireHold && cooldown_ <= 0 && bulletsLeft > 0) Fire();
  if (!reloading_ && allowed && bulletsLeft == 0 && cooldown_ <= 0) Reload();
}

// Checks neither ammunition, cooldown nor canFire; Update does that before calling. Any other
// caller must make sure a bullet is left, because the automatic reload tests for exactly zero.
void Weapon::Fire() {
  --bulletsLeft;
  cooldown_ = timeBetweenShots;
  kick_ += recoilKick * (Runtime::HasCurrent() ? Runtime::Current().shakeScale : 1.0f);
  OnBulletsUpdate.Raise(magazineSize, bulletsLeft);
  OnFireOneShot.Raise();
  if (ParticleSystem* flash = muzzleFlash.get()) flash->Play();
  if (!shotSound.empty())
    if (auto* source = gameObject().GetComponent<AudioSource>()) source->PlayOneShot(AudioClip::Load(shotSound));

  RaycastHit hit;
  // A miss has still used the bullet and raised the two events above; only OnShotHit and the
  // impact need a hit.
  if (!Aim(hit)) return;
  OnShotHit.Raise(hit);
  // The generic impact: a dust puff and a sound where the shot lands.
  if (GameObject* templ = impactEffect.get()) {
    GameObject* puff = Instantiate(*templ, hit.point, LookRotation(hit.normal));
    // Activated explicitly, so the template itself can stay inactive.
    puff->SetActive(true);
    for (auto* ps : puff->GetComponentsInChildren<ParticleSystem>()) ps->Play();
    if (!impactSound.empty())
      if (auto* s = puff->GetComponent<AudioSource>()) s->PlayOneShot(AudioClip::Load(impactSound));
    Destroy(puff, 2.5f);
  }
}

bool Weapon::CastShot(const Vec3& origin, const Vec3& direction, float range, RaycastHit& hit) {
  const std::vector<RaycastHit> hits =
      Physics::RaycastAll(origin, direction, range, Physics::kAllLayers, kShotTriggers, true);
  if (hits.empty()) return false;
  // Relies on the hits being ordered near to far. With foliage at 10, a wall at 30 and foliage at
  // 50, hit starts as the one at 50 and the loop replaces it with the wall. A hit without a game
  // object is passed over like foliage.
  hit = hits.back();
  for (const RaycastHit& h : hits) {
    const GameObject* g = h.gameObject();
    if (g && g->layer() != kSeeThroughLayer) {
      hit = h;
      break;
    }
  }
  return true;
}

bool Weapon::Aim(RaycastHit& hit) const {
  const Camera* cam = ViewCamera(gameObject());
  if (!cam) return false;
  return CastShot(cam->transform().position(), cam->transform().forward(), range, hit);
}

// The flag is set before the event goes out, so a listener that calls Reload again returns at
// once. The timer completes the reload even if there is no Animation to play the clip.
void Weapon::Reload() {
  if (reloading_) return;
  reloading_ = true;
  reloadLeft_ = reloadTime;
  OnReload.Raise(true);
  // The reload clip lives on the rifle's own object, so its end event reaches every component
  // here (this one and the hunt controller).
  if (auto* anim = gameObject().GetComponent<Animation>()) anim->Play(reloadClip);
}

void Weapon::AnimationEventComplete(const std::string& name) {
  if (name == "Reload" && reloading_) EndReload();
}

// Timer and clip event can both arrive for one reload; the first fills the magazine and clears the
// flag, and the second stops at this check.
void Weapon::EndReload() {
  if (!reloading_) return;
  reloading_ = false;
  bulletsLeft = magazineSize;
  OnBulletsUpdate.Raise(magazineSize, bulletsLeft);
  OnReload.Raise(false);
}

void WeaponSet::Start() { Select(firstWeapon); }

// Index 2 activates weapons[1]. An index outside 1 to the list's size, such as 0, deactivates them
// all; empty references are skipped.
void WeaponSet::Select(int index) {
  for (std::size_t i = 0; i < weapons.size(); ++i)
    if (GameObject* w = weapons[i].get()) w->SetActive(static_cast<int>(i) + 1 == index);
}

void IronSights::LateUpdate() {
  auto* weapon = gameObject().GetComponent<Weapon>();
  Camera* cam = viewCamera ? viewCamera.get() : Camera::main();
  if (!weapon || !cam) return;
  GameObject* p = weapon->player.get();
  auto* input = p ? p->GetComponent<FpsInput>() : nullptr;
  const float target = input && input->zoomHold ? weapon->zoomFov : defaultFov;
  // Close on the target exponentially: quick at first, settling without overshoot.
  const float k = 1.0f - std::exp(-weapon->zoomSpeed * Time::unscaledDeltaTime());
  cam->fieldOfView += (target - cam->fieldOfView) * k;
  if (std::abs(cam->fieldOfView - target) < 0.01f) cam->fieldOfView = target;
}

}  // namespace engine
