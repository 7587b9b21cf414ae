/*
 * Puts an animal back into its run, keeping the clip on this object and the state name on the
 * root's Enemy in step.
 */
#include "targets/PlayAnim.h"

#include "engine/anim/Animation.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "targets/Enemy.h"

namespace {
const bool registered = engine::Register<PlayAnim>(
    "PlayAnim",
    [](engine::TypeBuilder<PlayAnim>& t) { t.Op("PlayRunAnim", &PlayAnim::PlayRunAnim); });
}  // namespace

void PlayAnim::PlayRunAnim() {
  Enemy* enemy = transform().root()->gameObject().GetComponent<Enemy>();
  // Tested before playing, so the dying clip is not cut off by the run.
  if (enemy && enemy->animationName == "run_death") return;
  if (auto* anim = GetComponent<engine::Animation>()) anim->Play("RunLoop");
  if (enemy) enemy->animationName = "RunLoop";
}
