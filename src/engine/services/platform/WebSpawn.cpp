#include <emscripten.h>

#include "services/OpenerSpawn.h"

namespace engine {

// The address travels as a string argument, never as script text; "noopener" keeps the new tab
// from reaching back into the game's page.
bool SpawnOpener(const std::string&, const std::string& url, std::string& error) {
  const int ok = EM_ASM_INT({ return window.open(UTF8ToString($0), '_blank', 'noopener') ? 1 : 0; },
                            url.c_str());
  if (!ok) error = "the browser blocked the new tab";
  return ok != 0;
}

}  // namespace engine
