// The browser's side of a run: the page's frame callback drives Application::Step, saves are
// copied to the browser's storage as they happen, and the page reaches the game through a few
// exported calls (the back gesture, a pause while the phone is held upright).
#include <SDL.h>
#include <emscripten.h>

#include "app/Application.h"
#include "app/MainLoop.h"
#include "core/Log.h"
#include "io/Store.h"

namespace engine {
namespace {
Application* g_app = nullptr;

void Tick() {
  if (g_app->Step()) return;
  emscripten_cancel_main_loop();
  const int code = g_app->Finish();
  delete g_app;
  g_app = nullptr;
  Log::Write("exit: ", code);
  EM_ASM({ if (Module.onGameExit) Module.onGameExit($0); }, code);
}

void PushKey(Uint32 type, SDL_Scancode code) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.scancode = code;
  e.key.keysym.sym = SDL_GetKeyFromScancode(code);
  SDL_PushEvent(&e);
}
}  // namespace

int RunLoop(std::unique_ptr<Application> app) {
  g_app = app.release();
  // The page mounted the data folder from IndexedDB before main; each save is copied back.
  g_app->store().SetSavedHook([] { EM_ASM({ if (Module.syncSave) Module.syncSave(); }); });
  // 0: at the browser's own frame rate (requestAnimationFrame); main returns and the page
  // keeps the application alive.
  emscripten_set_main_loop(Tick, 0, 0);
  return 0;
}

}  // namespace engine

extern "C" {
// The browser's back gesture, or the page's Escape: the game's back key, pressed and released.
EMSCRIPTEN_KEEPALIVE void tallgrass_back() {
  engine::PushKey(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE);
  engine::PushKey(SDL_KEYUP, SDL_SCANCODE_ESCAPE);
}

// Held while the phone is upright (the page shows why): no frames run, so nothing moves.
EMSCRIPTEN_KEEPALIVE void tallgrass_pause(int paused) {
  if (!engine::g_app) return;
  if (paused)
    emscripten_pause_main_loop();
  else
    emscripten_resume_main_loop();
}
}
