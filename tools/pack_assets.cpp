// Copies the asset folder for installing, with every JSON file rewritten without the
// indentation the content scripts write for review (a third of the scenes' bytes). Keys keep
// their order and numbers their value, so the game reads the same scenes.
//
//   tallgrass_pack_assets ASSETS_DIR OUTPUT_DIR      (OUTPUT_DIR is replaced)

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSETS_DIR OUTPUT_DIR\n", argv[0]);
        return 2;
    }
    const fs::path in(argv[1]), out(argv[2]);
    std::error_code ec;
    fs::remove_all(out, ec);
    int failures = 0;
    for (const auto& e : fs::recursive_directory_iterator(in)) {
        if (!e.is_regular_file()) continue;
        const fs::path to = out / fs::relative(e.path(), in);
        fs::create_directories(to.parent_path());
        if (e.path().extension() != ".json") {
            fs::copy_file(e.path(), to, fs::copy_options::overwrite_existing);
            continue;
        }
        std::ifstream src(e.path());
        const auto doc = nlohmann::ordered_json::parse(src, nullptr, false);
        if (doc.is_discarded()) {
            std::fprintf(stderr, "%s: not valid JSON\n", e.path().c_str());
            ++failures;
            continue;
        }
        std::ofstream(to) << doc.dump() << '\n';
    }
    return failures == 0 ? 0 : 1;
}
