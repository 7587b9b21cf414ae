#include "engine/app/Platform.h"

#include "engine/app/Application.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

bool InstallPlatform(Application& app) {
  // Each layer adds its system here, in frame-loop order:
  // input, physics, tweens, animation, audio, services, drawing.
  Runtime& rt = app.runtime();
  rt.Add(std::make_unique<PhysicsWorld>());
  rt.Add(std::make_unique<TweenSystem>());
  rt.Add(std::make_unique<AnimationSystem>());
  return true;
}

}  // namespace engine
