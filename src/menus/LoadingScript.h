#pragma once
#include "engine/core/Component.h"

// The loading scene's tap-to-play: on to the menu scene, and the ad service starts.
class LoadingScript : public engine::Component {
 public:
  void Tap2play();
  // Initialises the ad service with its three flags, has a rewarded video loaded once it is
  // ready, and builds the banner views. Once per process: the tap does it, and so does a start
  // straight into a mission, which stands in for the menus.
  static void StartAdService();
};
