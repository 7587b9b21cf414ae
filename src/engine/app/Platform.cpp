#include "engine/app/Platform.h"

#include "engine/app/Application.h"
#include "engine/app/Window.h"

namespace engine {

bool InstallPlatform(Application& app) {
  Runtime& rt = app.runtime();
  // The window first: its BeginFrame pumps the events that the input devices read after it.
  Window* window = nullptr;
  if (!app.options().headless) {
    auto w = Window::Create(app.options(), rt);
    if (!w) return false;
    window = rt.Add(std::move(w));
    app.frameClock = [window] { return window->FrameSeconds(); };
  }
  // Each layer adds its system here, in frame-loop order:
  // input, physics, tweens, animation, audio, services, drawing.
  return InstallRenderer(app, window);
}

}  // namespace engine
