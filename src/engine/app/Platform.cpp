#include "engine/app/Platform.h"

#include <memory>

#include "engine/anim/AnimationSystem.h"
#include "engine/app/Application.h"
#include "engine/io/Resources.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/AdService.h"
#include "engine/services/Analytics.h"
#include "engine/services/AppInfo.h"
#include "engine/services/PlatformHelper.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

bool InstallPlatform(Application& app) {
  // Each layer adds its system here, in frame-loop order:
  // input, physics, tweens, animation, audio, services, drawing.
  Runtime& rt = app.runtime();
  rt.Add(std::make_unique<PhysicsWorld>());
  rt.Add(std::make_unique<TweenSystem>());
  rt.Add(std::make_unique<AnimationSystem>());
  rt.Add(std::make_unique<Analytics>(rt.dataDir));
  rt.Add(std::make_unique<AdService>(
      AdConfig::Load(Resources::AssetsDir() / "config" / "ads.json", AppInfo::identifier())));
  rt.Add(std::make_unique<PlatformHelper>());
  return true;
}

}  // namespace engine
