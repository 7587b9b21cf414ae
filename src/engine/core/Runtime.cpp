/*
 * Keeps the pointer to the current Runtime and switches scenes by name. A load request waits in
 * pending_ until ApplyPendingLoad hands it to LoadNow, which builds the new scene through Make and
 * gives it to Adopt; Adopt unloads the old scene, tells the systems and activates the new one. The
 * free functions at the end forward to the active scene or to the scene that owns the object.
 */
#include "core/Runtime.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Time.h"

namespace engine {

Runtime* Runtime::current_ = nullptr;

Runtime::Runtime() : previous_(current_) { current_ = this; }

Runtime::~Runtime() {
  // current_ must still point here: unloading reaches the systems through Current().
  scenes_.UnloadActive();
  ClearSystems();
  current_ = previous_;
}

Runtime& Runtime::Current() { return *current_; }
bool Runtime::HasCurrent() { return current_ != nullptr; }

void Runtime::ClearSystems() {
  while (!systems_.empty()) systems_.pop_back();
}

void Quit() {
  if (Runtime::HasCurrent()) Runtime::Current().quitRequested = true;
}

// ---- SceneManager ----------------------------------------------------------------------

void SceneManager::LoadScene(const std::string& name) {
  // A second request before the switch overwrites the first.
  Runtime::Current().scenes().pending_ = name;
}

Scene& SceneManager::activeScene() { return *Runtime::Current().scenes().active_; }

bool SceneManager::HasActiveScene() {
  return Runtime::HasCurrent() && Runtime::Current().scenes().active_ != nullptr;
}

const std::string& SceneManager::activeSceneName() {
  static const std::string none;
  return HasActiveScene() ? activeScene().name() : none;
}

void SceneManager::RegisterBuilder(const std::string& name, std::function<void(Scene&)> build) {
  builders_.emplace_back(name, std::move(build));
}

std::unique_ptr<Scene> SceneManager::Make(const std::string& name) {
  // Builders come before source_, and the first one registered under a name wins.
  for (auto& [n, build] : builders_) {
    if (n != name) continue;
    auto scene = std::make_unique<Scene>(name);
    scene->SetLoading(true);
    build(*scene);
    return scene;
  }
  if (!source_) throw LoadError("scene \"" + name + "\": no scene source is set");
  return source_(name);
}

void SceneManager::UnloadActive() {
  if (!active_) return;
  Runtime::Current().ForEachSystem([&](System& s) { s.SceneUnloading(*active_); });
  active_->Unload();
  active_.reset();
}

Scene& SceneManager::Adopt(std::unique_ptr<Scene> scene) {
  UnloadActive();
  // Set before the hooks and Activate, so their callbacks find the new scene through
  // activeScene().
  active_ = std::move(scene);
  Time::MarkLevelLoaded();
  Runtime::Current().ForEachSystem([&](System& s) { s.SceneLoaded(*active_); });
  active_->Activate();
  return *active_;
}

void SceneManager::LoadNow(const std::string& name) {
  pending_.clear();
  // Build the new scene before the old one goes, so a broken file leaves the old one running.
  std::unique_ptr<Scene> next = Make(name);
  Adopt(std::move(next));
}

void SceneManager::ApplyPendingLoad() {
  if (pending_.empty()) return;
  // LoadNow clears pending_, so it needs a copy: a reference to pending_ would be empty by the
  // time Make reads it.
  const std::string name = std::exchange(pending_, {});
  try {
    LoadNow(name);
  } catch (const LoadError& e) {
    Log::Line(e.what());
    // A failed load keeps the old scene; with none loaded there is nothing to run.
    if (!active_) Quit();
  }
}

// ---- shorthands ------------------------------------------------------------------------

GameObject* Instantiate(const GameObject& original, Transform* parent) {
  return SceneManager::activeScene().Instantiate(original, parent);
}
GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent) {
  return SceneManager::activeScene().Instantiate(original, position, rotation, parent);
}
void Destroy(GameObject* object, float delay) {
  if (object) object->scene()->Destroy(*object, delay);
}
void Destroy(Component* component, float delay) {
  if (component) component->gameObject().scene()->Destroy(*component, delay);
}

}  // namespace engine
