#pragma once
#include <string>

namespace engine {

// What the running program was built from: the project's version (CMakeLists.txt) and the git
// commit of the source tree at build time (cmake/BuildCommit.cmake), "unknown" for a tree
// without git.
struct BuildInfo {
  static const char* Version();
  static const char* Commit();
  // The --version line: "tallgrass 0.1.0 (commit 0123456789ab)".
  static std::string VersionLine();
};

}  // namespace engine
