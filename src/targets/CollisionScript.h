#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"

// Walks its object forward one unit a frame; while it touches something it is held at the
// last free position instead.
class CollisionScript : public engine::Component {
 public:
  bool isColliding = false;
  engine::Vec3 lastPosition{0};

  void Update() override;
  void OnCollisionEnter(const engine::Collision&) override { isColliding = true; }
  void OnCollisionExit(const engine::Collision&) override { isColliding = false; }
};
