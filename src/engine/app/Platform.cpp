/*
 * Fills the application's runtime with its systems, from the window to the renderer. A run with a
 * window opens it first and uses it twice more: for the frame clock, and in InstallRenderer, which
 * draws through its context. A headless run passes a null window along and builds the other
 * systems all the same. The order of the Add calls matters, since it is the order of work within a
 * frame.
 */
#include "app/Platform.h"

#include <memory>

#include "anim/AnimationSystem.h"
#include "audio/AudioSystem.h"
#include "app/Application.h"
#include "app/Window.h"
#include "input/InputSystem.h"
#include "io/Resources.h"
#include "physics/PhysicsWorld.h"
#include "services/AdService.h"
#include "services/Analytics.h"
#include "services/AppInfo.h"
#include "services/MoviePlayer.h"
#include "services/PlatformHelper.h"
#include "services/ScreenshotKey.h"
#include "tween/TweenSystem.h"
#include "ui/EventSystem.h"
#include "ui/FocusNavigator.h"

namespace engine {

bool InstallPlatform(Application& app) {
  Runtime& rt = app.runtime();
  // The window first: its BeginFrame pumps the events that the input devices read after it.
  Window* window = nullptr;
  if (!app.options().headless) {
    auto w = Window::Create(app.options(), rt);
    if (!w) return false;
    window = rt.Add(std::move(w));
    // Set only with a window; a headless run leaves frameClock as the application had it. The
    // lambda keeps a plain pointer, as the runtime now owns the window.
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
  return InstallRenderer(app, window);
}

}  // namespace engine
