/*
 * Builds scene objects, attaches their components and sends them messages by operation name. Each
 * object owns its components, while its Scene is told of components added later and of active
 * changes, and does the follow-up work. The static searches go through SceneManager and find
 * nothing when no scene is active.
 */
#include "core/GameObject.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Runtime.h"
#include "core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), scene_(&scene) {
  // The Transform goes in directly, not through Attach, so the scene gets no ComponentAdded call
  // for it here; transform_ only points at what components_ owns.
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->owner_ = this;
  t->type_ = &TypeOf<Transform>();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Write(name, ": layer ", layer, " is outside 0 to 31");
    layer = std::clamp(layer, 0, 31);
  }
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_->StructureChanged();
  scene_->RefreshActive(*this);
}

void GameObject::Attach(std::unique_ptr<Component> c, const TypeInfo& type) {
  Component& ref = *c;
  // Owner and type must be set before ComponentAdded, because the new component's Awake may run
  // inside that call.
  ref.owner_ = this;
  ref.type_ = &type;
  components_.push_back(std::move(c));
  scene_->ComponentAdded(ref);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
  if (!type.create) {
    Log::Write(name, ": cannot add the abstract component ", type.name);
    return nullptr;
  }
  auto c = type.create();
  Component* raw = c.get();
  Attach(std::move(c), type);
  return raw;
}

int GameObject::SendMessage(std::string_view operation, const Arg& arg) {
  // Copy the list: a receiver may add or remove components.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : components_)
    if (!c->destroyQueued_ && c->type().FindOperation(operation)) receivers.emplace_back(c.get());
  int n = 0;
  for (const Ref<Component>& r : receivers)
    if (Component* c = r.get()) n += c->Call(operation, arg) ? 1 : 0;
  return n;
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  if (!SceneManager::HasActiveScene()) return nullptr;
  Scene& s = SceneManager::activeScene();
  // FindPath's result is filtered here, so an inactive object at "HUD/PauseButton" gives null.
  if (nameOrPath.find('/') != std::string_view::npos) {
    GameObject* g = s.FindPath(nameOrPath);
    return g && g->activeInHierarchy() ? g : nullptr;
  }
  return s.Find(nameOrPath, false);
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  return SceneManager::HasActiveScene() ? SceneManager::activeScene().FindWithTag(t) : nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view t) {
  if (!SceneManager::HasActiveScene()) return {};
  return SceneManager::activeScene().FindAllWithTag(t);
}

}  // namespace engine
