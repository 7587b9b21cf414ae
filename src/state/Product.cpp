// The game's name for the engine: the window's title, --help and --version, and the names of
// its files and folders (~/.local/share/tallgrass, tallgrass.log, share/tallgrass).
#include "engine/services/AppInfo.h"

namespace {
const bool registered = [] {
  engine::AppInfo::SetIdentity({.productName = "Tallgrass",
                                .fileName = "tallgrass",
                                .identifier = "com.tallgrass.hunt",
                                .summary = "a first-person hunting game"});
  return true;
}();
}  // namespace
