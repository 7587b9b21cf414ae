#pragma once
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Scene;

// Reads scene and prefab files. A file is
//   {"objects": [ <object>, ... ]}
// and an object is
//   {"name": "Clock", "tag": "Untagged", "layer": 0, "active": true,
//    "transform": {"position": [x, y, z], "rotation": [pitch, yaw, roll], "scale": [x, y, z]},
//    "components": [{"type": "Timer", "timeDelay": 4, "enabled": true}, ...],
//    "children": [ <object>, ... ]}
// or an instance of a prefab (assets/prefabs/<path>.json, one root object), whose root takes
// the keys given here and whose insides take "overrides":
//   {"prefab": "Deer", "name": "Deer1", "transform": {...},
//    "overrides": {"Model/Head": {"active": false, "components": {"MeshRenderer": {...}}}}}
// References are scene paths ("HUD/PauseButton"), resolved when the whole file is built; in a
// prefab file they start at the prefab's root. Every fault stops the load with one LoadError
// line naming the file, the object path and the field.
class SceneLoader {
 public:
  // assets/scenes/<name>.json into a new scene, built but not yet brought to life.
  static std::unique_ptr<Scene> LoadScene(const std::string& name);
  // The pictures named in that file (its "sprite" and "texture..." fields), without building it;
  // none when it cannot be read (the load reports that).
  static std::vector<std::string> Pictures(const std::string& name);
  static void LoadFile(const std::filesystem::path& file, Scene& scene);
  static void LoadJson(const nlohmann::json& doc, const std::string& label, Scene& scene);
  // A prefab file's single root object, built into `templates` (an inert scene).
  static GameObject* LoadPrefabFile(const std::filesystem::path& file, Scene& templates);
  // Sets fields of one component from a JSON object (also for config-style set-up in code).
  static void ApplyFields(Component& c, const nlohmann::json& fields, const std::string& label);
};

}  // namespace engine
