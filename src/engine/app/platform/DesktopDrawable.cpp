#include "app/Window.h"

namespace engine {

// The window's drawable is all its pixels (high-DPI aware); there is no render scale.
bool FitDrawable(Runtime&) { return false; }

void DrawableSize(SDL_Window* window, int& width, int& height) {
  SDL_GL_GetDrawableSize(window, &width, &height);
}

}  // namespace engine
