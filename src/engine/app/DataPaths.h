#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Where the game's read-only data lives. Nothing of the source or build tree is compiled in:
// the data folder is found from the executable's own place, the same way in the build tree and
// in an installed tree:
//
//   <prefix>/bin/tallgrass               (build tree: build/<preset>/src/tallgrass)
//   <prefix>/share/tallgrass/assets/     scenes, prefabs, config (a link to assets/ in a build)
//   <prefix>/share/tallgrass/generated/  Sound/ and Images/ made by tools/ (a link in a build)
//
// so the rule is "<executable's folder>/../share/tallgrass". `--assets DIR` or the environment
// variable TALLGRASS_ASSETS (the flag wins) point elsewhere: DIR is either such a data folder
// (with assets/ in it) or an asset folder itself (with scenes/ in it); in the second case the
// generated files still come from the executable's data folder when it has them.
struct DataSearch {
  std::filesystem::path exeDir;  // folder of the running executable
  std::filesystem::path flag;    // --assets, empty if not given
  std::filesystem::path env;     // $TALLGRASS_ASSETS, empty if not set
};

struct DataRoots {
  std::vector<std::filesystem::path> roots;  // for Resources::SetRoots: the asset folder first
  std::string error;                         // one line when no usable asset folder was found
  std::string warning;                       // one line when the generated files are missing
  bool ok() const { return error.empty(); }
};

class DataPaths {
 public:
  static constexpr const char* kEnvironmentVariable = "TALLGRASS_ASSETS";

  // The folder of the running executable (from /proc/self/exe), empty if it cannot be read.
  static std::filesystem::path ExecutableDir();
  // <exeDir>/../share/tallgrass, normalised.
  static std::filesystem::path DataDirFor(const std::filesystem::path& exeDir);
  // Applies the rules above to the given places; touches only the file system.
  static DataRoots Find(const DataSearch& search);
  // The same for this process: its executable, $TALLGRASS_ASSETS and the given flag.
  static DataRoots FindForProcess(const std::filesystem::path& flag = {});
  // FindForProcess, then Resources::SetRoots. Without an asset folder: the error line on
  // stderr and false (the game exits non-zero).
  static bool Use(const std::filesystem::path& flag);
};

}  // namespace engine
