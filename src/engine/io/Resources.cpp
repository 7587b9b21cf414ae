/*
 * Finds asset files below a list of root folders and keeps one built template for each prefab
 * path. LoadPrefab wraps PrefabTemplate and turns its LoadError into a log line and nullptr. The
 * scene loader calls PrefabTemplate again for a prefab inside a prefab, so that function is
 * entered anew while an outer load is still running.
 */
#include "io/Resources.h"

#include <map>
#include <memory>
#include <set>

#include "core/Log.h"
#include "core/Scene.h"
#include "io/SceneLoader.h"

namespace engine {
namespace {
struct ResourceState {
  std::vector<std::filesystem::path> roots;
  std::unique_ptr<Scene> templates;
  // A Ref whose object is gone yields null, and PrefabTemplate then builds the prefab again.
  std::map<std::string, Ref<GameObject>, std::less<>> prefabs;
  std::set<std::string> loading;  // refuses a prefab that contains itself
};
ResourceState& State() {
  static ResourceState s;
  return s;
}
}  // namespace

void Resources::SetRoots(std::vector<std::filesystem::path> roots) { State().roots = std::move(roots); }
const std::vector<std::filesystem::path>& Resources::Roots() { return State().roots; }

std::filesystem::path Resources::AssetsDir() {
  const auto& roots = State().roots;
  return roots.empty() ? std::filesystem::path("assets") : roots.front();
}

bool Resources::IsSafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos)
    return false;
  if (path.size() > 1 && path[1] == ':') return false;  // a drive letter
  std::size_t at = 0;
  // The bound includes the end so that a trailing slash is seen: "a/" leaves at = 2 with size 2,
  // the last part is empty and the path is refused.
  while (at <= path.size()) {
    const std::size_t slash = path.find('/', at);
    const std::string_view part =
        path.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) break;
    at = slash + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Resources::Resolve(
    std::string_view path, const std::vector<std::string>& extensions) {
  if (!IsSafePath(path)) return std::nullopt;
  for (const auto& root : State().roots) {
    // Root order outranks extension order: a later extension in the first root beats the first
    // extension in the second.
    for (const std::string& ext : extensions) {
      std::filesystem::path p = root / (std::string(path) + ext);
      std::error_code ec;
      if (std::filesystem::is_regular_file(p, ec)) return p;
    }
  }
  return std::nullopt;
}

GameObject* Resources::LoadPrefab(std::string_view path) {
  try {
    return PrefabTemplate(path);
  } catch (const LoadError& e) {
    Log::Line(e.what());
    return nullptr;
  }
}

GameObject* Resources::PrefabTemplate(std::string_view path) {
  ResourceState& s = State();
  if (auto it = s.prefabs.find(path); it != s.prefabs.end())
    if (GameObject* g = it->second.get()) return g;
  if (!IsSafePath(path))
    throw LoadError("prefab \"" + std::string(path) + "\": refused (only plain relative paths)");
  const std::string key(path);
  // If A holds B and B holds A, the set is {A, B} when A is asked for again.
  if (s.loading.count(key)) throw LoadError("prefab \"" + key + "\" contains itself");
  const std::filesystem::path file = AssetsDir() / "prefabs" / (key + ".json");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw LoadError("prefab \"" + key + "\": no file " + file.string());
  if (!s.templates) s.templates = std::make_unique<Scene>("templates", /*inert=*/true);
  s.loading.insert(key);
  GameObject* g = nullptr;
  try {
    g = SceneLoader::LoadPrefabFile(file, *s.templates);
  } catch (...) {
    // Without this a later attempt would be reported as containing itself.
    s.loading.erase(key);
    throw;
  }
  s.loading.erase(key);
  s.prefabs[key] = g;
  return g;
}

void Resources::UnloadAll() {
  ResourceState& s = State();
  // Templates handed out earlier must not be used after this.
  s.prefabs.clear();
  s.templates.reset();
}

}  // namespace engine
