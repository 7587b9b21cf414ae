/*
 * Opens the game's window and GL context, keeps the runtime's view of them current, and connects
 * the renderer to them. Create picks size, place and full screen from the command line or from
 * what an earlier run stored. After that BeginFrame pumps events: Handle updates the runtime's
 * flags and size and stores changes, then the listeners get the same event. At the end of a drawn
 * frame the renderer's presenter calls Swap. The runtime and its store are shared by reference, so
 * both must outlive the window.
 */
#include "app/Window.h"

#include <optional>

#include "app/Application.h"
#include "app/FirstFrame.h"
#include "core/Log.h"
#include "io/Store.h"
#include "render/GlApi.h"
#include "render/GlDevice.h"
#include "render/Renderer.h"
#include "render/SdlEvents.h"
#include "services/AppInfo.h"

namespace engine {

namespace {
// The window of the last run, as far as the store holds sane values for it; a stored key of
// another type or out of range is ignored.
struct Remembered {
  // Width and height are set together or not at all, and so are x and y; Create tests only the
  // first of each pair before reading both.
  std::optional<int> width, height, x, y;
  std::optional<bool> fullscreen;
};

Remembered Recall(const Store* store) {
  Remembered r;
  if (!store) return r;
  auto get = [store](const char* key, int lo, int hi) -> std::optional<int> {
    if (!store->HasKey(key)) return std::nullopt;
    // The fallback lies just below the range, so a value of another type fails the test that
    // follows: for the width it reads as 319, under the minimum of 320.
    const int v = store->GetInt(key, lo - 1);
    return v >= lo && v <= hi ? std::optional<int>(v) : std::nullopt;
  };
  r.width = get(Window::kWidthKey, 320, 16384);
  r.height = get(Window::kHeightKey, 200, 16384);
  // Half a pair is of no use, so one bad value drops its partner too.
  if (!r.width || !r.height) r.width = r.height = std::nullopt;
  r.x = get(Window::kXKey, -100000, 100000);
  r.y = get(Window::kYKey, -100000, 100000);
  if (!r.x || !r.y) r.x = r.y = std::nullopt;
  if (const auto f = get(Window::kFullscreenKey, 0, 1)) r.fullscreen = *f == 1;
  return r;
}

// A remembered place is used only while its top-left corner still lies on a display (a monitor
// may have gone since).
bool OnSomeDisplay(int x, int y) {
  // The corner must also keep 40 units clear of the right and bottom edges, so that some of the
  // window can be seen and grabbed. On a display 1920 wide at 0, an x of 1879 passes and 1880 does
  // not.
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect b;
    if (SDL_GetDisplayBounds(i, &b) == 0 && x >= b.x && y >= b.y && x < b.x + b.w - 40 &&
        y < b.y + b.h - 40)
      return true;
  }
  return false;
}
}  // namespace

std::unique_ptr<Window> Window::Create(const AppOptions& options, Runtime& runtime) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Write("window: cannot start the video system (", SDL_GetError(),
               "); is a display available? Use --headless to run without a window");
    return nullptr;
  }
  // Made only once the video system is up, because the destructor shuts that down again. Each
  // early return below lets w clean up whatever was opened so far.
  std::unique_ptr<Window> w(new Window(runtime));
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, gl::kContextMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gl::kContextMinor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                      gl::kEs ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  const Remembered last = Recall(runtime.store);
  int width = options.width, height = options.height;
  if (!options.sizeGiven && last.width) {
    width = *last.width;
    height = *last.height;
  }
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  // A size given on the command line also sets aside the remembered place, and the window opens
  // centered.
  if (!options.sizeGiven && last.x && OnSomeDisplay(*last.x, *last.y)) {
    x = *last.x;
    y = *last.y;
  }
  // The command line's choice wins, then the remembered one; with neither, the default in options
  // holds.
  const bool fullscreen =
      options.fullscreenGiven || !last.fullscreen ? options.fullscreen : *last.fullscreen;
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(AppInfo::productName().c_str(), x, y, width, height, flags);
  if (!w->window_) {
    Log::Write("window: cannot open a ", width, " x ", height, " window (",
               SDL_GetError(), ")");
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    Log::Write("window: no ", gl::kContextName, " context (", SDL_GetError(), ")");
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // The swap interval belongs to the current context, so this must follow SDL_GL_MakeCurrent.
  w->SetVsync(true);
  // Fit the drawable before measuring it, or screenSize would hold the size from before the fit.
  FitDrawable(runtime);
  w->UpdateSize();
  float ddpi = 0;
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(w->window_), &ddpi, nullptr, nullptr) == 0 &&
      ddpi > 0)
    runtime.dpi = ddpi;
  runtime.focused = true;
  // Starts the frame clock here, so that the first FrameSeconds does not count from the counter's
  // own zero.
  w->lastTick_ = SDL_GetPerformanceCounter();
  return w;
}

// Goes in the reverse order of creation: the context needs its window, and both need the video
// system. The null checks serve a Create that stopped halfway.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::UpdateSize() {
  int w = 0, h = 0;
  DrawableSize(window_, w, h);
  // An empty drawable keeps the last good size, so code that divides by screenSize is not handed a
  // zero from here.
  if (w > 0 && h > 0) runtime_.screenSize = {static_cast<float>(w), static_cast<float>(h)};
}

bool Window::fullscreen() const {
  return (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) !=
         0;
}

// Measures and stores at once rather than waiting for SDL's size event, so the runtime's size is
// up to date for the rest of this frame.
void Window::SetFullscreen(bool on) {
  SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  UpdateSize();
  Remember();
}

bool Window::SetVsync(bool on) {
  // Adaptive first, so a late frame tears rather than halves the rate.
  if (!on) return SDL_GL_SetSwapInterval(0) == 0;
  return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
}

void Window::Remember() {
  Store* store = runtime_.store;
  if (!store || !window_) return;
  const bool full = fullscreen();
  store->SetInt(kFullscreenKey, full ? 1 : 0);
  if (full) return;  // the windowed size and place stay those from before full screen
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window_, &x, &y);
  SDL_GetWindowSize(window_, &w, &h);
  // The same minimums as in Recall: a smaller size would be refused there, so the last usable one
  // stays stored.
  if (w >= 320 && h >= 200) {
    store->SetInt(kWidthKey, w);
    store->SetInt(kHeightKey, h);
  }
  store->SetInt(kXKey, x);
  store->SetInt(kYKey, y);
}

void Window::Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      runtime_.quitRequested = true;
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          runtime_.focused = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          runtime_.focused = true;
          break;
        // One resize can raise both events; handling it twice just stores the same values again.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
          UpdateSize();
          Remember();
          break;
        case SDL_WINDOWEVENT_MOVED:
          Remember();
          break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
          // What the window showed may be gone: draw the next frame even if nothing changed.
          if (Renderer* r = runtime_.Get<Renderer>()) r->RedrawNext();
          break;
        default:
          break;
      }
      break;
    case SDL_KEYDOWN:
      // Key repeats are skipped, or holding F11 down would flip the mode over and over.
      if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) SetFullscreen(!fullscreen());
      break;
    default:
      break;
  }
}

void Window::BeginFrame() {
  if (FitDrawable(runtime_)) UpdateSize();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    // The window's own handling comes first, so listeners already see the new size, focus and quit
    // flag.
    Handle(e);
    SdlEvents::Dispatch(e);
  }
}

void Window::Swap() {
  SDL_GL_SwapWindow(window_);
  // Composed after the swap returns, since the line states the time at which the frame was shown.
  if (!shown_) Log::Line(FirstFrameLine());
  shown_ = true;
}

float Window::FrameSeconds() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  // The ticks are subtracted as integers before the conversion, which keeps small steps exact. At
  // 10,000,000 ticks a second, 160,000 ticks give 0.016 s.
  const double dt =
      static_cast<double>(now - lastTick_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastTick_ = now;
  return static_cast<float>(dt);
}

int Window::AddEventListener(std::function<void(const SDL_Event&)> listener) {
  return SdlEvents::Add(std::move(listener));
}
void Window::RemoveEventListener(int id) {
  SdlEvents::Remove(id);
}

bool InstallRenderer(Application& app, Window* window) {
  Runtime& rt = app.runtime();
  Renderer* renderer = nullptr;
  if (window) {
    auto device = GlDevice::Create();
    if (!device) {
      Log::Line("window: drawing cannot start (see the line above)");
      return false;
    }
    Log::Write("renderer: ", device->Describe());
    renderer = rt.Add(std::make_unique<Renderer>(std::move(device)));
    // The renderer shows its frames through this callback; the headless one below gets neither a
    // device nor a presenter.
    renderer->SetPresenter([window] { window->Swap(); });
  } else {
    renderer = rt.Add(std::make_unique<Renderer>());
  }
  if (!app.options().screenshot.empty()) {
    renderer->SetCapture(true);
    // A copy of the path, which the exit callback then holds for itself.
    const std::filesystem::path file = app.options().screenshot;
    // The renderer is still alive here: atExit runs before the systems are cleared.
    app.atExit.push_back([renderer, file] {
      if (renderer->WriteScreenshot(file)) Log::Write("screenshot: ", file.string());
    });
  }
  return true;
}

}  // namespace engine
