/*
 * Builds the list of systems that make up a running game and hands them to the application's
 * runtime, which owns them from then on. The order of the Add calls is the order of work within a
 * frame, so moving a line changes which system sees fresh data. A window or renderer that cannot
 * start ends the setup with false.
 */
#include "engine/app/Platform.h"

#include <memory>

#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/app/Application.h"
#include "engine/app/Window.h"
#include "engine/input/InputSystem.h"
#include "engine/io/Resources.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/AdService.h"
#include "engine/services/Analytics.h"
#include "engine/services/AppInfo.h"
#include "engine/services/MoviePlayer.h"
#include "engine/services/PlatformHelper.h"
#include "engine/services/ScreenshotKey.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusNavigator.h"

namespace engine {

bool InstallPlatform(Application& app) {
  Runtime& rt = app.runtime();
  // The window first: its BeginFrame pumps the events that the input devices read after it.
  Window* window = nullptr;
  if (!app.options().headless) {
    auto w = Window::Create(app.options(), rt);
    // Nothing has been added yet at this point, so a failed window leaves the runtime without any
    // of these systems.
    if (!w) return false;
    window = rt.Add(std::move(w));
    // The clock keeps a plain pointer, valid as long as the runtime holds the window. Headless
    // runs leave frameClock unset.
    app.frameClock = [window] { return window->FrameSeconds(); };
  }
  // Then, in frame-loop order: input, physics, tweens, animation, audio, services, drawing.
  rt.Add(std::make_unique<InputSystem>(rt.headless, Resources::AssetsDir() / "config" / "input.json"));
  rt.Add(std::make_unique<EventSystem>());
  rt.Add(std::make_unique<FocusNavigator>());
  rt.Add(std::make_unique<PhysicsWorld>());
  rt.Add(std::make_unique<TweenSystem>());
  rt.Add(std::make_unique<AnimationSystem>());
  rt.Add(std::make_unique<AudioSystem>(rt.headless));
  rt.Add(std::make_unique<Analytics>(rt.dataDir));
  rt.Add(std::make_unique<AdService>(
      AdConfig::Load(Resources::AssetsDir() / "config" / "ads.json", AppInfo::identifier())));
  rt.Add(std::make_unique<MoviePlayer>());
  rt.Add(std::make_unique<PlatformHelper>());
  rt.Add(std::make_unique<ScreenshotKey>());
  // Drawing goes last, after the other systems have done their work; a null window selects the
  // headless renderer.
  return InstallRenderer(app, window);
}

}  // namespace engine
