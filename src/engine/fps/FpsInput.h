#pragma once
#include "core/Component.h"

namespace engine {

// The per-frame input record the first-person controller takes all of its decisions from. The
// game's input component (on the object tagged "Player") derives from it and fills it once per
// frame; the controller only reads it.
class FpsInput : public Component {
 public:
  bool fireHold = false;     // fire this frame
  bool reloadPress = false;  // reload this frame
  bool zoomHold = false;     // keep the sight raised
  float lookX = 0, lookY = 0;
  float moveX = 0, moveY = 0;
  float mouseWheel = 0;
};

}  // namespace engine
