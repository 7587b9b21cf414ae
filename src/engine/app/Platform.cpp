#include "engine/app/Platform.h"

#include "engine/app/Application.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool InstallPlatform(Application& app) {
  // Each layer adds its system here, in frame-loop order:
  // input, physics, tweens, animation, audio, services, drawing.
  Runtime& rt = app.runtime();
  rt.Add(std::make_unique<PhysicsWorld>());
  return true;
}

}  // namespace engine
