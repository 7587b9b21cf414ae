#include "engine/app/Platform.h"

#include <memory>

#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Resources.h"
#include "engine/ui/EventSystem.h"

namespace engine {

bool InstallPlatform(Application& app) {
  Runtime& rt = app.runtime();
  // Each layer adds its system here, in frame-loop order:
  // input, physics, tweens, animation, audio, services, drawing.
  const auto bindings = Resources::AssetsDir() / "config" / "input.json";
  rt.Add(std::make_unique<InputSystem>(rt.headless, bindings));
  rt.Add(std::make_unique<EventSystem>());
  rt.Add(std::make_unique<AudioSystem>(rt.headless));
  return true;
}

}  // namespace engine
