/*
 * Builds the --version line from the program's name, commit and version, which is 0.0.0 unless the
 * build defines TALLGRASS_VERSION.
 */
#include "app/BuildInfo.h"

#include "services/AppInfo.h"

#ifndef TALLGRASS_VERSION
#define TALLGRASS_VERSION "0.0.0"
#endif

namespace engine {

const char* BuildInfo::Version() {
  return TALLGRASS_VERSION;
}

std::string BuildInfo::VersionLine() {
  return AppInfo::Identity().fileName + " " + Version() + " (commit " + Commit() + ")";
}

}  // namespace engine
