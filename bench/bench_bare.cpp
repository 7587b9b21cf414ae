// The bare program as a process of its own, linked with SDL2 and OpenGL only: it opens its
// window, presents one cleared frame, says when (as the game does) and exits; or, given SECONDS
// and FPS, presents cleared frames at that rate for that long (the floor a menu at rest is
// compared with).
// bench_render times its start-up and its peak memory against the game's.
#include <SDL2/SDL_timer.h>

#include <cstdio>
#include <cstdlib>

#include "BareWindow.h"
#include "engine/app/FirstFrame.h"

int main(int argc, char** argv) {
  BareWindow w;
  if (!w.Open()) return 1;
  w.Frame();
  std::puts(engine::FirstFrameLine().c_str());
  std::fflush(stdout);
  if (argc < 3) return 0;
  const double seconds = std::atof(argv[1]), fps = std::atof(argv[2]);
  const Uint64 hz = SDL_GetPerformanceFrequency(), start = SDL_GetPerformanceCounter();
  for (long frame = 1; SDL_GetPerformanceCounter() - start < seconds * hz; ++frame) {
    w.Frame();
    const double due = static_cast<double>(frame) / fps * static_cast<double>(hz);
    const double now = static_cast<double>(SDL_GetPerformanceCounter() - start);
    if (due > now) SDL_Delay(static_cast<Uint32>((due - now) * 1000 / static_cast<double>(hz)));
  }
  return 0;
}
