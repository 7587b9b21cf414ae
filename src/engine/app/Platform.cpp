#include "engine/app/Platform.h"

#include "engine/app/Application.h"

namespace engine {

bool InstallPlatform(Application& app) {
  (void)app;
  // Each layer adds its system here, in frame-loop order:
  // input, physics, tweens, animation, audio, services, drawing.
  return true;
}

}  // namespace engine
