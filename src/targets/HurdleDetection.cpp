#include "targets/HurdleDetection.h"

#include "engine/anim/Animation.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "targets/Enemy.h"

namespace {
const bool registered = engine::Register<HurdleDetection>(
    "HurdleDetection", [](engine::TypeBuilder<HurdleDetection>&) {});
}  // namespace

void HurdleDetection::OnCollisionEnter(const engine::Collision& collision) {
  Touched(collision.gameObject());
}

void HurdleDetection::OnTriggerEnter(engine::Collider& other) {
  engine::Rigidbody* body = other.attachedRigidbody();
  Touched(body ? &body->gameObject() : &other.gameObject());
}

void HurdleDetection::Touched(engine::GameObject* other) {
  if (!other) return;
  engine::GameObject& root = other->transform().root()->gameObject();
  if (root.name.find("Deer") == std::string::npos) return;
  // Every hit collider of the model touches the hurdle in turn (head, neck, body, haunch):
  // the jump starts with the first and is not restarted by the others.
  if (auto* anim = other->GetComponent<engine::Animation>(); anim && !anim->IsPlaying("Jump"))
    anim->Play("Jump");
  if (auto* enemy = root.GetComponent<Enemy>()) enemy->animationName = "Jump";
}
