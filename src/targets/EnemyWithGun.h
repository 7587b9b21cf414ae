#pragma once
#include <vector>

#include "targets/ArmedEnemy.h"

// The rifleman: runs to his post, faces the player, and on Fire shows his warning sign for
// 3 s, then fires a burst of 1 or 2 s in which one shot in ten wounds the player. He keeps his
// own lists of the body's rigid bodies and hit colliders.
class EnemyWithGun : public ArmedEnemy<EnemyWithGun> {
 public:
  std::vector<engine::Ref<engine::Rigidbody>> components;
  std::vector<engine::Ref<engine::SphereCollider>> colliders;
};
