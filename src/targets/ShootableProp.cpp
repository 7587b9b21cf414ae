/*
 * Turns rifle hits into damage on a prop and swaps its look when it breaks. While enabled it
 * listens to the weapon's shot event; ShotLanded keeps the hits on its own hierarchy and TakeShot
 * passes them to the counter on the same object.
 */
#include "targets/ShootableProp.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/fps/Weapon.h"
#include "engine/physics/RaycastHit.h"
#include "targets/OilTank.h"
#include "targets/Vehicle.h"

namespace {
const bool registered =
    engine::Register<ShootableProp>("ShootableProp", [](engine::TypeBuilder<ShootableProp>& t) {
      t.Field("intact", &ShootableProp::intact);
      t.Field("wreck", &ShootableProp::wreck);
      t.Field("blast", &ShootableProp::blast);
      t.Op("TakeShot", &ShootableProp::TakeShot);
    });

constexpr float kBlastLifetime = 4;

// Walks up the parents, so a hit on any child of the prop counts; a null transform gives false.
bool IsWithin(const engine::Transform* t, const engine::Transform& root) {
  for (; t; t = t->parent())
    if (t == &root) return true;
  return false;
}
}  // namespace

void ShootableProp::OnEnable() {
  engine::Weapon::OnShotHit.Add(this, "ShotLanded",
                                [this](const engine::RaycastHit& hit) { ShotLanded(hit); });
}

void ShootableProp::OnDisable() {
  // The owner and name must match those given to Add, or the listener would outlive the component.
  engine::Weapon::OnShotHit.Remove(this, "ShotLanded");
}

void ShootableProp::ShotLanded(const engine::RaycastHit& hit) {
  if (IsWithin(hit.transform(), transform())) TakeShot();
}

bool ShootableProp::TakeShot() {
  // A wreck takes no more hits, so the blast goes off once.
  if (isDestroyed) return false;
  bool gives = false;
  // With both counters present, the tank alone counts.
  if (auto* tank = GetComponent<OilTank>())
    gives = tank->DoDamage();
  else if (auto* vehicle = GetComponent<Vehicle>())
    gives = vehicle->DoDamage();
  if (!gives) return false;
  isDestroyed = true;
  if (intact) intact->SetActive(false);
  if (wreck) wreck->SetActive(true);
  if (engine::GameObject* templ = blast.get()) {
    engine::GameObject* copy =
        engine::Instantiate(*templ, transform().position(), transform().rotation());
    copy->SetActive(true);
    engine::Destroy(copy, kBlastLifetime);
  }
  return true;
}
