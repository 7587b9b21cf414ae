/*
 * Builds a throwaway tree of folders and asks the path finder which data roots it would use for a
 * given executable folder, flag and environment value. Each case compares the whole list of roots,
 * then looks for a text in the error when no root is expected, or in the warning when some are. A
 * separate test asks the same for the running test process, so it depends on the build tree rather
 * than on the throwaway one.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/app/DataPaths.h"
#include "support/Harness.h"

namespace {
namespace fs = std::filesystem;

// Where the executable is, what --assets and TALLGRASS_ASSETS say, and what the game should use.
struct Case {
  const char* name;
  // This and the two paths below are relative to the temporary folder; an empty string stands for
  // a value that was not given.
  const char* exeDir;
  const char* flag;
  const char* env;
  std::vector<const char*> roots;  // empty: an error line that contains `message`
  const char* message;             // part of the error, or of the warning ("" for none)
};

TEST(DataPathsTest, AssetFolderResolution) {
  // installed/: a tree made by cmake --install; bare/: an executable without data;
  // data/: a data folder elsewhere; src/assets: an asset folder without generated files.
  support::TempDir t;
  for (const char* d : {"installed/bin", "installed/share/tallgrass/assets/scenes",
                        "installed/share/tallgrass/generated/Sound", "nogen/bin",
                        "nogen/share/tallgrass/assets/scenes", "bare/bin", "data/assets/scenes",
                        "data/generated/Sound", "src/assets/scenes", "empty"})
    fs::create_directories(t.path() / d);
  // A plain file for the case where the flag names something that exists but is no folder.
  std::ofstream(t.path() / "file") << "not a folder";
  // clang-format off
  const Case cases[] = {
      {"installed tree", "installed/bin", "", "",
       {"installed/share/tallgrass/assets", "installed/share/tallgrass/generated"}, ""},
      {"installed, the executable's folder given with ..", "installed/bin/../bin", "", "",
       {"installed/share/tallgrass/assets", "installed/share/tallgrass/generated"}, ""},
      {"no generated files: a warning", "nogen/bin", "", "", {"nogen/share/tallgrass/assets"},
       "no generated sounds"},
      {"nothing next to the executable", "bare/bin", "", "", {}, "no asset folder at"},
      {"--assets: a data folder", "bare/bin", "data", "", {"data/assets", "data/generated"}, ""},
      {"environment: a data folder", "bare/bin", "", "data", {"data/assets", "data/generated"}, ""},
      {"the flag wins over the environment", "bare/bin", "data", "empty",
       {"data/assets", "data/generated"}, ""},
      {"--assets: an asset folder, generated from the executable's place", "installed/bin",
       "src/assets", "", {"src/assets", "installed/share/tallgrass/generated"}, ""},
      {"--assets: an asset folder and no generated files", "bare/bin", "src/assets", "",
       {"src/assets"}, "no generated sounds"},
      {"--assets: a missing folder", "installed/bin", "missing", "", {}, "does not exist"},
      {"environment: a folder without scenes", "installed/bin", "", "empty", {},
       "(from TALLGRASS_ASSETS) is not an asset folder"},
      {"--assets: a file", "installed/bin", "file", "", {}, "is not a folder"},
      {"--assets given with .. parts", "installed/bin", "installed/share/tallgrass/assets/scenes/../../", "",
       {"installed/share/tallgrass/assets", "installed/share/tallgrass/generated"}, ""},
  };
  // clang-format on
  auto in = [&](const char* p) { return *p ? (t.path() / p).lexically_normal() : fs::path(); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The helper turns "" into an empty path instead of the temporary folder itself, so a value
    // that is not given stays distinct from one that names the root of the tree.
    const engine::DataRoots r = engine::DataPaths::Find({in(c.exeDir), in(c.flag), in(c.env)});
    std::vector<fs::path> expected;
    for (const char* root : c.roots) expected.push_back(in(root));
    // The order counts: the asset folder comes first and the generated one second, so swapped
    // roots fail here too.
    EXPECT_EQ(r.roots, expected);
    if (c.roots.empty()) {
      EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
      EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
    } else {
      EXPECT_TRUE(r.ok()) << r.error;
      // A case without a message demands an empty warning, so an unexpected notice on a good tree
      // fails as well.
      if (*c.message)
        EXPECT_NE(r.warning.find(c.message), std::string::npos) << r.warning;
      else
        EXPECT_EQ(r.warning, "");
    }
  }
}

TEST(DataPathsTest, TheBuildTreeIsLaidOutLikeAnInstalledOne) {
  const engine::DataRoots r = engine::DataPaths::FindForProcess();
  ASSERT_TRUE(r.ok()) << r.error;
  // Stops the test here because the next lines index both roots. With the generated folder absent
  // only one root would come back, and the printed warning tells why.
  ASSERT_EQ(r.roots.size(), 2u) << r.warning;
  EXPECT_TRUE(fs::is_regular_file(r.roots[0] / "scenes" / "Level1.json"));
  EXPECT_TRUE(fs::is_directory(r.roots[1] / "Sound"));
}

}  // namespace
