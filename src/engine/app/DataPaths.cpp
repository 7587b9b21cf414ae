/*
 * Finds the folders the game reads its data from and hands them to Resources. FindForProcess
 * gathers three places, the executable's folder, the flag and the environment variable, and Find
 * picks one by looking at the file system only. Problems travel back as text in DataRoots: an
 * error stops Use before the roots are replaced, while a warning about generated files is just
 * logged.
 */
#include "app/DataPaths.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <system_error>

#include "core/Log.h"
#include "io/Resources.h"
#include "services/AppInfo.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

bool IsDir(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

// A folder the game can list and read: the folder itself and its scenes/.
bool Readable(const fs::path& dir) {
  // On a folder X_OK is the right to enter it and R_OK the right to list it; opening the iterator
  // then tries a real listing.
  if (::access(dir.c_str(), R_OK | X_OK) != 0) return false;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  return !ec;
}

// Roots for an asset folder `assets` (has scenes/) with generated files from `generated`.
DataRoots Roots(const fs::path& assets, const fs::path& generated, const std::string& from) {
  DataRoots r;
  if (!Readable(assets) || !Readable(assets / "scenes")) {
    r.error = AppInfo::Identity().fileName + ": cannot read the asset folder " + assets.string() + " (" + from + ")";
    return r;
  }
  r.roots.push_back(assets);
  if (!generated.empty() && IsDir(generated)) {
    r.roots.push_back(generated);
  } else {
    r.warning = "assets: no generated sounds and images" +
                (generated.empty() ? std::string() : " in " + generated.string()) +
                "; they will be missing";
  }
  return r;
}

}  // namespace

fs::path DataPaths::ExecutableDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

fs::path DataPaths::DataDirFor(const fs::path& exeDir) {
  // Works on the text alone: /opt/bin becomes /opt/share/ plus the file name, whether or not that
  // folder exists.
  return (exeDir / ".." / "share" / AppInfo::Identity().fileName).lexically_normal();
}

DataRoots DataPaths::Find(const DataSearch& s) {
  const fs::path home = s.exeDir.empty() ? fs::path() : DataDirFor(s.exeDir);
  const fs::path given = !s.flag.empty() ? s.flag : s.env;
  // A given place is final: if it is unusable, the result is an error and the executable's folder
  // is not tried instead.
  if (!given.empty()) {
    const std::string from =
        !s.flag.empty() ? "from --assets" : std::string("from ") + kEnvironmentVariable;
    const fs::path dir = given.lexically_normal();
    if (!IsDir(dir)) {
      std::error_code ec;
      DataRoots r;
      r.error = "tallgrass: the asset folder " + dir.string() + " (" + from + ") " +
                (fs::exists(dir, ec) ? "is not a folder" : "does not exist");
      return r;
    }
    // Tested first, so a folder holding both assets/scenes/ and scenes/ is taken as a data folder.
    if (IsDir(dir / "assets" / "scenes")) return Roots(dir / "assets", dir / "generated", from);
    if (IsDir(dir / "scenes"))
      return Roots(dir, home.empty() ? fs::path() : home / "generated", from);
    DataRoots r;
    r.error = "tallgrass: " + dir.string() + " (" + from +
              ") is not an asset folder: it has neither scenes/ nor assets/scenes/";
    return r;
  }
  if (home.empty() || !IsDir(home / "assets" / "scenes")) {
    DataRoots r;
    r.error = "tallgrass: no asset folder at " +
              (home.empty() ? std::string("the executable's place") : (home / "assets").string()) +
              "; give one with --assets DIR or " + kEnvironmentVariable + "=DIR";
    return r;
  }
  return Roots(home / "assets", home / "generated", "next to the executable");
}

DataRoots DataPaths::FindForProcess(const fs::path& flag) {
  DataSearch s;
  s.exeDir = ExecutableDir();
  std::error_code ec;
  // Made absolute now, so a later change of the current directory does not move the roots.
  if (!flag.empty()) s.flag = fs::absolute(flag, ec);
  if (const char* env = std::getenv(kEnvironmentVariable); env && *env)
    s.env = fs::absolute(env, ec);
  return Find(s);
}

bool DataPaths::Use(const fs::path& flag) {
  const DataRoots r = FindForProcess(flag);
  if (!r.ok()) {
    std::cerr << r.error << '\n';
    return false;
  }
  if (!r.warning.empty()) Log::Line(r.warning);
  Resources::SetRoots(r.roots);
  return true;
}

}  // namespace engine
