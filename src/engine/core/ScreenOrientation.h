#pragma once

namespace engine {

enum class Orientation {
  Portrait,
  PortraitUpsideDown,
  LandscapeLeft,
  LandscapeRight,
  AutoRotation
};

// The orientation the game asks the device for. A phone would turn its screen; a desktop
// window has no orientation, so the request is only kept (the menus ask for landscape-left and
// tests read it back).
class ScreenOrientation {
 public:
  static void Request(Orientation o) { requested_ = o; }
  static Orientation requested() { return requested_; }

 private:
  static inline Orientation requested_ = Orientation::AutoRotation;
};

}  // namespace engine
