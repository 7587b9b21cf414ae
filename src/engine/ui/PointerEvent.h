#pragma once
#include "core/Math.h"

namespace engine {

class GameObject;

// One pointer (a finger, or the mouse standing in for one) as the UI event system reports it.
// Passed by reference for the duration of a callback: copy what you need, keep no pointer.
struct PointerEvent {
  int id = 0;                 // the touch's fingerId; each finger has its own
  Vec2 position{0, 0};        // pixels, origin bottom left
  Vec2 delta{0, 0};           // movement since this pointer's previous event
  Vec2 pressPosition{0, 0};   // where it went down
  GameObject* hit = nullptr;  // the topmost raycast target under it now, or null
};

}  // namespace engine
