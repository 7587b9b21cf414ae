/*
 * Supplies the version text and joins it with the commit for --version, falling back to 0.0.0 when
 * the build defines no version.
 */
#include "engine/app/BuildInfo.h"

#ifndef TALLGRASS_VERSION
#define TALLGRASS_VERSION "0.0.0"
#endif

namespace engine {

const char* BuildInfo::Version() {
  return TALLGRASS_VERSION;
}

std::string BuildInfo::VersionLine() {
  return std::string("tallgrass ") + Version() + " (commit " + Commit() + ")";
}

}  // namespace engine
