#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "core/Runtime.h"

namespace engine {

struct AppOptions;
class Application;

// The game's window: SDL2 with an OpenGL 3.3 core or ES 3.0 context (GlApi.h), vsync, high-DPI
// aware. As a system it comes first in the frame: BeginFrame pumps SDL's events, keeps the
// runtime's screen size (drawable pixels), focus and quit flags, toggles full screen on F11,
// and hands every event on to SdlEvents' listeners (the input devices).
class Window final : public System {
 public:
  // Opens the window; nullptr, with one log line saying why, when it cannot.
  static std::unique_ptr<Window> Create(const AppOptions& options, Runtime& runtime);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  void BeginFrame() override;
  // Shows the drawn frame.
  void Swap();
  // Wall time since the previous call, in seconds (the frame loop's clock).
  float FrameSeconds();
  void SetFullscreen(bool on);
  bool fullscreen() const;
  // Vsync on (adaptive where offered) or off; false when the driver refused.
  bool SetVsync(bool on);

  // The window remembered between runs (size and position in screen coordinates, full screen),
  // in keys of its own; written as the player moves, resizes or toggles it.
  static constexpr const char* kXKey = "window.x";
  static constexpr const char* kYKey = "window.y";
  static constexpr const char* kWidthKey = "window.width";
  static constexpr const char* kHeightKey = "window.height";
  static constexpr const char* kFullscreenKey = "window.fullscreen";
  SDL_Window* handle() const { return window_; }

  // Listeners of every SDL event (see SdlEvents); returns an id for RemoveEventListener.
  static int AddEventListener(std::function<void(const SDL_Event&)> listener);
  static void RemoveEventListener(int id);

 private:
  Window(Runtime& runtime) : runtime_(runtime) {}
  void UpdateSize();
  void Handle(const SDL_Event& e);
  void Remember();

  Runtime& runtime_;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::uint64_t lastTick_ = 0;
  bool shown_ = false;  // the first frame has been swapped to the screen
};

// The platform's say over the drawable's size, before each frame: in the browser the canvas gets
// its CSS size times the device pixel ratio times Runtime::renderScale (and renderScaleApplies
// is set); on the desktop the drawable is the window's own. True when it changed the size.
bool FitDrawable(Runtime& runtime);
// The drawable's size in pixels now (the GL drawable of the window, or the canvas).
void DrawableSize(SDL_Window* window, int& width, int& height);

// Adds the renderer as the frame's last system: drawn through the window's context, or
// headless when there is no window. Arranges --screenshot. False when drawing cannot start.
bool InstallRenderer(Application& app, Window* window);

}  // namespace engine
