/*
 * Turns JSON documents into scene objects in two passes: Build creates the objects and applies
 * their fields, then ResolveAll connects the references that were noted on the way. The Loader
 * carries the current object path and field through both passes, and Fail puts them into the one
 * LoadError line. Prefab instances are copied from templates held by Resources, which comes back
 * to LoadPrefabFile for one it has not built yet. Scenes are marked as loading while LoadJson
 * works on them.
 */
#include "io/SceneLoader.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "core/Binding.h"
#include "core/FieldTraits.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/Scene.h"
#include "io/Resources.h"

namespace engine {
namespace {

using json = nlohmann::json;

// Objects inside one another (the shipped files need about 10).
constexpr int kMaxObjectDepth = 64;

nlohmann::json ReadJson(const std::filesystem::path& file) {
  return ReadJsonFile(file, file.string());
}

// One Loader serves one load. Field parsers get it as their FieldContext and call back Fail, Refer
// and Resource. Since Fail reads objectPath_ and field_, a step that can fail must set them first
// and clear or restore them afterwards, or the message names the wrong place.
class Loader final : public FieldContext {
 public:
  Loader(std::string label, Scene& scene) : label_(std::move(label)), scene_(scene) {}

  // One line, however long the names or the offending value are.
  [[noreturn]] void Fail(const std::string& what) override {
    auto cut = [](const std::string& s, std::size_t n) { return Log::OneLine(s, n); };
    // A full message reads like "main.json: HUD/Clock: Timer.timeDelay: unknown field"; an empty
    // path or field is left out.
    std::string where = label_;
    if (!objectPath_.empty()) where += ": " + cut(objectPath_, 160);
    if (!field_.empty()) where += ": " + cut(field_, 80);
    throw LoadError(where + ": " + cut(what, 200));
  }

  void Refer(const std::string& path, std::function<std::string(GameObject*)> assign) override {
    // The place is stored with the reference because the loader has moved on to other objects by
    // the time it is resolved.
    fixups_.push_back({path, std::move(assign), objectPath_, field_});
  }

  std::string Resource(const std::string& path) override {
    // Checks only the form of the path; whether a file exists is not looked at here.
    if (!Resources::IsSafePath(path))
      Fail("resource path \"" + path + "\" is refused (only plain relative paths in the assets)");
    return path;
  }

  // Runs a step of the load; whatever else it throws (a library's type error, no memory)
  // becomes the one LoadError line naming where the loader was.
  template <class F>
  auto Guarded(F&& step) {
    // A LoadError already names its place and passes through unchanged; sending it through Fail
    // would add the place twice.
    try {
      return step();
    } catch (const LoadError&) {
      throw;
    } catch (const std::exception& e) {
      Fail(Log::OneLine(e.what(), 200));
    }
  }

  // Builds every object of the document; `made` gets each root as soon as it exists, so that
  // a load that fails half-way can remove what it built.
  void BuildAll(const json& doc, std::vector<GameObject*>* made) {
    roots_ = made;
    Guarded([&] {
      if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        Fail("expected {\"objects\": [...]}");
      for (const json& o : doc["objects"]) Build(o, nullptr, "", 0);
    });
    roots_ = nullptr;
  }

  // Call after BuildAll, since a reference may point at an object further down the file.
  void ResolveAll(GameObject* prefabRoot) {
    Guarded([&] { ResolveAllUnguarded(prefabRoot); });
  }

  void ApplyComponentFields(Component& c, const json& fields, bool allowType) {
    Guarded([&] { ApplyComponentFieldsUnguarded(c, fields, allowType); });
  }

 private:
  void ResolveAllUnguarded(GameObject* prefabRoot) {
    for (Fixup& f : fixups_) {
      // Brings back the place where the reference was written, so that a failure names the field
      // holding it.
      objectPath_ = f.objectPath;
      field_ = f.field;
      GameObject* g = nullptr;
      if (prefabRoot) {
        // In a prefab file paths start with the root's own name.
        const std::string& rootName = prefabRoot->name;
        // With a root named "Deer", "Deer/Model/Head" is cut after 5 characters and "Model/Head"
        // is looked up below the root. The slash in the test keeps "Deer2/Head" from matching. A
        // path that does not begin at the root leaves g null and fails below.
        if (f.path == rootName) g = prefabRoot;
        else if (f.path.rfind(rootName + "/", 0) == 0)
          if (Transform* t = prefabRoot->transform().Find(f.path.substr(rootName.size() + 1)))
            g = &t->gameObject();
      } else {
        g = scene_.FindPath(f.path);
      }
      if (!g) Fail("no object at \"" + f.path + "\"");
      // The assign function answers with an error text, empty when it accepted the object.
      const std::string err = f.assign(g);
      if (!err.empty()) Fail("\"" + f.path + "\" " + err);
    }
    // Emptied so that another resolve does not assign the same references again.
    fixups_.clear();
    objectPath_.clear();
    field_.clear();
  }

  void ApplyComponentFieldsUnguarded(Component& c, const json& fields, bool allowType) {
    if (!fields.is_object()) Fail("a component is a JSON object");
    // The JSON library keeps object keys sorted, so fields are applied in alphabetical order, not
    // in the order of the file. Fields not named keep their value, which is what lets an override
    // change just one of them.
    for (auto it = fields.begin(); it != fields.end(); ++it) {
      if (allowType && it.key() == "type") continue;
      field_ = c.type().name + "." + it.key();
      // "enabled" belongs to the component itself and is handled ahead of the type's field table.
      if (it.key() == "enabled") {
        if (!it->is_boolean()) Fail("expected true or false");
        c.SetEnabled(it->get<bool>());
        continue;
      }
      const FieldInfo* f = c.type().FindField(it.key());
      if (!f) Fail("unknown field");
      // The parser may call back into this loader, to note a reference for later or to fail with
      // field_ as set above.
      f->parse(c, *it, *this);
    }
    field_.clear();
  }

  struct Fixup {
    std::string path;
    std::function<std::string(GameObject*)> assign;
    std::string objectPath, field;
  };

  static void CheckKeys(Loader& l, const json& o, std::initializer_list<const char*> allowed) {
    // A misspelt key stops the load instead of being ignored; it becomes field_ so that the
    // message shows it.
    for (auto it = o.begin(); it != o.end(); ++it) {
      bool ok = false;
      for (const char* a : allowed) ok = ok || it.key() == a;
      if (!ok) {
        l.field_ = it.key();
        l.Fail("unknown key");
      }
    }
  }

  void ApplyTransform(Transform& t, const json& spec) {
    field_ = "transform";
    if (!spec.is_object()) Fail("expected {\"position\", \"rotation\", \"scale\"}");
    CheckKeys(*this, spec, {"position", "rotation", "scale"});
    // Each part is optional and local to the parent. An absent one keeps what the object has, so a
    // prefab instance given only a position keeps its template's rotation and scale.
    if (spec.contains("position")) {
      field_ = "transform.position";
      t.SetLocalPosition(detail::Vector<3>(spec["position"], *this));
    }
    if (spec.contains("rotation")) {
      field_ = "transform.rotation";
      t.SetLocalEulerAngles(detail::Vector<3>(spec["rotation"], *this));
    }
    if (spec.contains("scale")) {
      field_ = "transform.scale";
      t.SetLocalScale(detail::Vector<3>(spec["scale"], *this));
    }
    field_.clear();
  }

  // Shared by plain objects, prefab roots and override targets; keys that are absent change
  // nothing.
  void ApplyHeader(GameObject& g, const json& o) {
    if (o.contains("tag")) {
      field_ = "tag";
      if (!o["tag"].is_string()) Fail("expected a text");
      g.tag = o["tag"].get<std::string>();
    }
    if (o.contains("layer")) {
      field_ = "layer";
      // The value must be a JSON integer that fits an int: 5 passes, while 5.0, -1 and 32 are
      // refused.
      int layer = -1;
      if (!o["layer"].is_number_integer() || !JsonNumberAs(o["layer"], layer) || layer < 0 ||
          layer > 31)
        Fail("expected a layer from 0 to 31");
      g.SetLayer(layer);
    }
    if (o.contains("active")) {
      field_ = "active";
      if (!o["active"].is_boolean()) Fail("expected true or false");
      g.SetActive(o["active"].get<bool>());
    }
    field_.clear();
    if (o.contains("transform")) ApplyTransform(g.transform(), o["transform"]);
  }

  void AddComponents(GameObject& g, const json& list) {
    field_ = "components";
    if (!list.is_array()) Fail("expected a list of components");
    for (const json& spec : list) {
      // Set again for each entry because ApplyComponentFields clears it.
      field_ = "components";
      if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string())
        Fail("a component needs a \"type\"");
      const std::string typeName = spec["type"].get<std::string>();
      const TypeInfo* type = TypeRegistry::Find(typeName);
      if (!type) Fail("unknown component type \"" + typeName + "\"");
      if (!type->create) Fail("component type \"" + typeName + "\" cannot be created");
      // An object has its Transform from the start, so such an entry sets fields on that one
      // instead of adding another.
      Component* c = typeName == "Transform" ? &g.transform() : g.AddComponent(*type);
      ApplyComponentFields(*c, spec, true);
    }
    field_.clear();
  }

  void ApplyOverrides(GameObject& root, const json& overrides) {
    field_ = "overrides";
    if (!overrides.is_object()) Fail("expected {\"child/path\": {...}}");
    // Kept because objectPath_ is changed for each target and is needed again afterwards. At
    // "Forest/Deer1" the key "Model/Head" gives "Forest/Deer1/Model/Head" in messages.
    const std::string rootPath = objectPath_;
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
      // An empty key means the prefab's root itself.
      GameObject* target = &root;
      if (!it.key().empty()) {
        Transform* t = root.transform().Find(it.key());
        if (!t) {
          field_ = "overrides";
          Fail("the prefab has no child \"" + it.key() + "\"");
        }
        target = &t->gameObject();
      }
      objectPath_ = it.key().empty() ? rootPath : rootPath + "/" + it.key();
      const json& o = *it;
      if (!o.is_object()) Fail("an override is a JSON object");
      CheckKeys(*this, o, {"name", "tag", "layer", "active", "transform", "components", "add"});
      if (o.contains("name")) {
        field_ = "name";
        if (!o["name"].is_string()) Fail("expected a text");
        target->name = o["name"].get<std::string>();
        field_.clear();
      }
      ApplyHeader(*target, o);
      if (o.contains("components")) {
        field_ = "components";
        if (!o["components"].is_object()) Fail("expected {\"Type\": {fields}}");
        for (auto c = o["components"].begin(); c != o["components"].end(); ++c) {
          Component* comp = nullptr;
          // Takes the first component of that type; a second one of the same type on the object
          // cannot be reached by an override.
          for (const auto& have : target->components())
            if (have->type().name == c.key()) {
              comp = have.get();
              break;
            }
          if (!comp) {
            field_ = "components";
            // "components" only edits what the prefab has; new components go under "add".
            Fail("the prefab's object has no " + c.key());
          }
          ApplyComponentFields(*comp, *c, false);
        }
      }
      if (o.contains("add")) AddComponents(*target, o["add"]);
      field_.clear();
    }
    objectPath_ = rootPath;
  }

  GameObject* InstantiatePrefab(const std::string& path, Transform* parent) {
    field_ = "prefab";
    GameObject* templ = nullptr;
    try {
      templ = Resources::PrefabTemplate(path);
    } catch (const LoadError& e) {
      // Wraps the inner fault, so the line names both the object asking for the prefab and what is
      // wrong with it.
      Fail(e.what());
    }
    field_.clear();
    // The template stays as it is for the next instance; the changes from this file go to the
    // copy.
    return scene_.Instantiate(*templ, parent);
  }

  GameObject* Build(const json& o, Transform* parent, const std::string& parentPath, int depth) {
    if (!o.is_object()) Fail("an object is a JSON object");
    // Roots have depth 0, so 64 levels are accepted and the 65th fails. The inside of a prefab
    // does not add to this depth, as its file is read by a Loader of its own.
    if (depth >= kMaxObjectDepth) {
      field_ = "children";
      Fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    }
    std::string name = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "";
    // Set before any check that can fail; for a prefab without a name here it is worked out again
    // once the template's name is known.
    objectPath_ = parentPath.empty() ? name : parentPath + "/" + name;
    GameObject* g;
    if (o.contains("prefab")) {
      CheckKeys(*this, o, {"prefab", "name", "tag", "layer", "active", "transform", "components",
                           "children", "overrides"});
      if (!o["prefab"].is_string()) {
        field_ = "prefab";
        Fail("expected a prefab path");
      }
      g = InstantiatePrefab(o["prefab"].get<std::string>(), parent);
      // Recorded before the next step that can throw, so that the caller can still destroy the
      // object. Only roots are listed, children being reached through them.
      if (!parent && roots_) roots_->push_back(g);
      if (name.empty()) name = g->name;
      g->name = name;
      objectPath_ = parentPath.empty() ? name : parentPath + "/" + name;
      ApplyHeader(*g, o);
      // Comes before "components", so overrides see the components of the prefab and not those
      // this instance adds.
      if (o.contains("overrides")) ApplyOverrides(*g, o["overrides"]);
    } else {
      CheckKeys(*this, o, {"name", "tag", "layer", "active", "transform", "components", "children"});
      if (name.empty()) {
        field_ = "name";
        Fail("an object needs a name");
      }
      g = scene_.CreateObject(name, parent);
      if (!parent && roots_) roots_->push_back(g);
      ApplyHeader(*g, o);
    }
    if (o.contains("components")) AddComponents(*g, o["components"]);
    if (o.contains("children")) {
      field_ = "children";
      if (!o["children"].is_array()) Fail("expected a list of objects");
      // Building a child overwrites objectPath_, so the parent's path is kept for the siblings and
      // put back afterwards.
      const std::string myPath = objectPath_;
      for (const json& c : o["children"]) Build(c, &g->transform(), myPath, depth + 1);
      objectPath_ = myPath;
    }
    field_.clear();
    return g;
  }

  std::string label_;
  Scene& scene_;
  std::string objectPath_;
  std::string field_;
  std::vector<Fixup> fixups_;
  std::vector<GameObject*>* roots_ = nullptr;
};

}  // namespace

std::unique_ptr<Scene> SceneLoader::LoadScene(const std::string& name) {
  if (!Resources::IsSafePath(name)) throw LoadError("scene \"" + name + "\": not a scene name");
  const std::filesystem::path file = Resources::AssetsDir() / "scenes" / (name + ".json");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw LoadError("scene \"" + name + "\": no file " + file.string());
  // If the load throws, the half-built scene goes with this pointer.
  auto scene = std::make_unique<Scene>(name);
  LoadFile(file, *scene);
  return scene;
}

namespace {
void CollectPictures(const json& v, std::vector<std::string>& out) {
  if (v.is_array()) {
    for (const json& e : v) CollectPictures(e, out);
  } else if (v.is_object()) {
    for (const auto& [key, e] : v.items()) {
      // Only a text directly under such a key counts; other values are searched further down.
      if (e.is_string() && (key == "sprite" || key.starts_with("texture")))
        out.push_back(e.get<std::string>());
      else
        CollectPictures(e, out);
    }
  }
}
}  // namespace

std::vector<std::string> SceneLoader::Pictures(const std::string& name) {
  // A refused name, a missing file and bad JSON all give an empty list. Prefab files that the
  // scene refers to are not opened, so their pictures are not in the result.
  std::vector<std::string> out;
  if (!Resources::IsSafePath(name)) return out;
  json doc;
  try {
    doc = ReadJson(Resources::AssetsDir() / "scenes" / (name + ".json"));
  } catch (const std::exception&) {
    return out;
  }
  CollectPictures(doc, out);
  // Sorting comes first because unique drops only neighbouring duplicates.
  std::sort(out.begin(), out.end());
  out.erase(std::unique(out.begin(), out.end()), out.end());
  return out;
}

void SceneLoader::LoadFile(const std::filesystem::path& file, Scene& scene) {
  LoadJson(ReadJson(file), file.string(), scene);
}

void SceneLoader::LoadJson(const json& doc, const std::string& label, Scene& scene) {
  // The flag is cleared on both ways out. After a failure the objects already built remain in the
  // scene, so the caller should discard it, as LoadScene does.
  scene.SetLoading(true);
  try {
    Loader l(label, scene);
    std::vector<GameObject*> made;
    l.BuildAll(doc, &made);
    l.ResolveAll(nullptr);
  } catch (...) {
    scene.SetLoading(false);
    throw;
  }
  scene.SetLoading(false);
}

GameObject* SceneLoader::LoadPrefabFile(const std::filesystem::path& file, Scene& templates) {
  const json doc = ReadJson(file);
  Loader l(file.string(), templates);
  // A prefab that fails half-built leaves nothing in the templates.
  std::vector<GameObject*> made;
  try {
    l.BuildAll(doc, &made);
  } catch (...) {
    for (GameObject* g : made) templates.DestroyImmediate(*g);
    throw;
  }
  // Also catches an empty "objects" list, which builds without a fault but leaves no root to
  // return.
  if (made.size() != 1) {
    for (GameObject* g : made) templates.DestroyImmediate(*g);
    throw LoadError(file.string() + ": a prefab has exactly one root object");
  }
  try {
    l.ResolveAll(made.front());
  } catch (...) {
    // The scene is shared by all templates, so a failed prefab is taken out again.
    templates.DestroyImmediate(*made.front());
    throw;
  }
  return made.front();
}

void SceneLoader::ApplyFields(Component& c, const json& fields, const std::string& label) {
  Loader l(label, *c.gameObject().scene());
  l.ApplyComponentFields(c, fields, true);
  // References are full scene paths here and resolved at once, so their targets must exist
  // already. When a key fails, the fields applied before it stay changed.
  l.ResolveAll(nullptr);
}

}  // namespace engine
