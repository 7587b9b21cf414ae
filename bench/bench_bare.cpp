// The bare program as a process of its own, linked with SDL2 and OpenGL only: it opens its
// window, presents one cleared frame and exits. bench_render times its start-up and its peak
// memory against the game's.
#include "BareWindow.h"

int main() {
  BareWindow w;
  if (!w.Open()) return 1;
  w.Frame();
  return 0;
}
