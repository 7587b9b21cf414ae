#include "engine/app/Platform.h"

#include <memory>

#include "engine/app/Application.h"
#include "engine/io/Resources.h"
#include "engine/services/AdService.h"
#include "engine/services/Analytics.h"
#include "engine/services/AppInfo.h"
#include "engine/services/PlatformHelper.h"

namespace engine {

bool InstallPlatform(Application& app) {
  // Each layer adds its system here, in frame-loop order:
  // input, physics, tweens, animation, audio, services, drawing.
  Runtime& rt = app.runtime();
  rt.Add(std::make_unique<Analytics>(rt.dataDir));
  rt.Add(std::make_unique<AdService>(
      AdConfig::Load(Resources::AssetsDir() / "config" / "ads.json", AppInfo::identifier())));
  rt.Add(std::make_unique<PlatformHelper>());
  return true;
}

}  // namespace engine
