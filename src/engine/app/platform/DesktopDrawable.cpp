#include "app/Window.h"

namespace engine {

// The window's drawable is all its pixels (high-DPI aware); there is no render scale.
bool FitDrawable(Runtime&) { return false; }

}  // namespace engine
