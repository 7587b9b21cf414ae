#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "app/Window.h"

namespace engine {

// The canvas is laid out by the page (the whole viewport); its pixels are ours to choose: the
// device's pixels at full render scale, fewer (scaled up by the browser) for a lighter frame.
bool FitDrawable(Runtime& runtime) {
  runtime.renderScaleApplies = true;
  double cssWidth = 0, cssHeight = 0;
  if (emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight) != EMSCRIPTEN_RESULT_SUCCESS)
    return false;
  const double ratio = emscripten_get_device_pixel_ratio() * std::clamp(runtime.renderScale, 0.25f, 1.0f);
  const int width = std::max(1, static_cast<int>(std::lround(cssWidth * ratio)));
  const int height = std::max(1, static_cast<int>(std::lround(cssHeight * ratio)));
  int now[2] = {0, 0};
  emscripten_get_canvas_element_size("#canvas", &now[0], &now[1]);
  if (now[0] == width && now[1] == height) return false;
  emscripten_set_canvas_element_size("#canvas", width, height);
  return true;
}

// The canvas's own pixels: SDL's idea of them (its window size times the pixel ratio) does not
// know the render scale.
void DrawableSize(SDL_Window*, int& width, int& height) {
  emscripten_get_canvas_element_size("#canvas", &width, &height);
}

}  // namespace engine
