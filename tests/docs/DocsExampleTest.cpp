// The worked example of docs/architecture.md is the code in docs/examples/, which the tests
// build and run: every block of the page that names one of those files shows it as it is, and
// every file there is shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {
const std::filesystem::path kRoot = std::filesystem::path(TALLGRASS_ASSETS_DIR).parent_path();

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(DocsExample, ShowsTheFilesAsTheyAre) {
  const std::string page = Read(kRoot / "docs" / "architecture.md");
  ASSERT_FALSE(page.empty());
  const std::string open = "```cpp\n// docs/examples/";
  std::set<std::string> shown;
  for (std::size_t at = page.find(open); at != std::string::npos; at = page.find(open, at + 1)) {
    const std::size_t begin = at + std::string("```cpp\n").size();
    const std::size_t end = page.find("```", begin);
    ASSERT_NE(end, std::string::npos);
    const std::string block = page.substr(begin, end - begin);
    const std::string name = block.substr(3, block.find('\n') - 3);
    SCOPED_TRACE(name);
    EXPECT_EQ(block, Read(kRoot / name)) << "docs/architecture.md shows another " << name;
    shown.insert(name);
  }
  for (const auto& f : std::filesystem::directory_iterator(kRoot / "docs" / "examples"))
    EXPECT_TRUE(shown.count("docs/examples/" + f.path().filename().string()))
        << f.path().filename() << " is not shown in docs/architecture.md";
}
}  // namespace
