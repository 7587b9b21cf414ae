/*
 * Keeps hit points for one object and runs its death once. ApplyDamage does the counting;
 * ApplyDamageOp is the same path for callers that have only a number.
 */
#include "targets/VaroCharacterDamage.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/CapsuleCollider.h"

namespace {
const bool registered = engine::Register<VaroCharacterDamage>(
    "VaroCharacterDamage", [](engine::TypeBuilder<VaroCharacterDamage>& t) {
      t.Field("OnDie", &VaroCharacterDamage::OnDie);
      t.Field("hitPoints", &VaroCharacterDamage::hitPoints);
      t.Op("ApplyDamage", &VaroCharacterDamage::ApplyDamageOp);
    });
}  // namespace

void VaroCharacterDamage::Start() {
  const auto capsules = gameObject().GetComponents<engine::CapsuleCollider>();
  // The head is taken to be the second capsule, so the order of the capsules on the object
  // matters.
  if (capsules.size() > 1) headCollider = capsules[1];
}

void VaroCharacterDamage::ApplyDamage(float damage, engine::Vec3, engine::Vec3, engine::GameObject*,
                                      bool, bool, engine::Rigidbody*, float) {
  // Already dead: OnDie is not raised again during the 5 s before removal.
  if (hitPoints <= 0) return;
  engine::Log::Write("health   ", hitPoints);
  engine::Log::Write("Damage    ", damage);
  // From 100, hits of 40 leave 60, then 20; the third would go below 0 and falls through to the
  // death.
  if (hitPoints - damage > 0) {
    hitPoints -= damage;
    engine::Log::Write("working hit points ");
    return;
  }
  hitPoints = 0;
  for (const engine::Binding& b : OnDie) b.Invoke(&gameObject());
  engine::Destroy(&gameObject(), 5);
}

void VaroCharacterDamage::ApplyDamageOp(float damage) {
  ApplyDamage(damage, engine::Vec3(0), engine::Vec3(0), nullptr, false, false, nullptr, 0);
}

bool VaroCharacterDamage::isHeadshot(const engine::Collider& hitCollider) {
  if (!hitCollider.gameObject().CompareTag("Head")) return false;
  // Set here and not cleared by a later hit elsewhere.
  hitHeadShot = true;
  return true;
}
