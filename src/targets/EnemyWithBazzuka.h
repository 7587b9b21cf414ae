#pragma once
#include "targets/ArmedEnemy.h"

// The rocket-launcher man: runs to his post, faces the player, and on Fire shows his warning
// sign for 8 to 13 s, then launches one homing rocket at the player's rifle. He uses Enemy's
// lists of the body's rigid bodies and hit colliders, and loses his launcher when he dies.
class EnemyWithBazzuka : public ArmedEnemy<EnemyWithBazzuka> {};
