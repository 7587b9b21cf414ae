#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// Resources by path ("Sound/Gun Loading1", "Images/Store/star2", "Models/Bullet"). A path is
// looked up in the asset folders only: the checked-in assets (prefabs first) and the generated
// ones; ".." parts and absolute paths are refused.
class Resources {
 public:
  // Asset folders, searched in order. Set by the application from the executable's place.
  static void SetRoots(std::vector<std::filesystem::path> roots);
  static const std::vector<std::filesystem::path>& Roots();
  // The folder with assets/scenes, assets/prefabs and assets/config.
  static std::filesystem::path AssetsDir();

  // True for a relative path of plain parts (no "..", no root, no backslash, not empty).
  static bool IsSafePath(std::string_view path);
  // The file for `path` with one of `extensions` (".wav", ".png", ...), or nothing.
  static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                      const std::vector<std::string>& extensions);

  // A prefab as a template: "Models/Bullet" reads assets/prefabs/Models/Bullet.json. The
  // template lives in an inert scene for the rest of the process and is never updated; copy
  // it with Instantiate. Missing or broken: one log line and nullptr.
  static GameObject* LoadPrefab(std::string_view path);
  // The same, for loaders: throws LoadError naming the prefab file and the fault.
  static GameObject* PrefabTemplate(std::string_view path);
  // Forgets loaded prefab templates (tests).
  static void UnloadAll();
};

}  // namespace engine
