#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Component.h"
#include "core/Transform.h"

namespace engine {

class Scene;

// A scene object: name, tag, layer, active flag, a Transform and components, owned by its
// Scene. Create objects with Scene::CreateObject or Instantiate, never with `new`.
class GameObject final : public Object {
 public:
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";

  int layer() const { return layer_; }
  void SetLayer(int layer);  // 0 to 31; others are clamped and logged

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // Takes effect at once: OnEnable/OnDisable run inside this call.
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }

  // Adds a component; Awake and OnEnable run at once when the object is active.
  template <class T>
  T* AddComponent() {
    auto c = std::make_unique<T>();
    T* raw = c.get();
    Attach(std::move(c), TypeOf<T>());
    return raw;
  }
  Component* AddComponent(const TypeInfo& type);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyQueued_) out.push_back(t);
    return out;
  }
  // Depth first from this object; inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Calls the named operation on every component of this object that has it; no receiver
  // is needed. Returns how many were called.
  int SendMessage(std::string_view operation, const Arg& arg = {});

  // Searches of the loaded scene.
  static GameObject* Find(std::string_view nameOrPath);  // active objects only
  static GameObject* FindWithTag(std::string_view tag);  // active objects only
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  bool destroyQueued() const { return destroyQueued_; }

 private:
  friend class Scene;
  friend class Component;
  GameObject(Scene& scene, std::string name);
  void Attach(std::unique_ptr<Component> c, const TypeInfo& type);
  template <class F>
  void Walk(bool includeInactive, F&& f) const;

  Scene* scene_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyQueued_ = false;
};

template <class F>
void GameObject::Walk(bool includeInactive, F&& f) const {
  if (!includeInactive && !activeInHierarchy_) return;
  if (f(*this)) return;
  for (Transform* child : transform_->children()) {
    child->gameObject().Walk(includeInactive, f);
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  Walk(includeInactive, [&](const GameObject& g) {
    if (!found) found = g.GetComponent<T>();
    return found != nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  Walk(includeInactive, [&](const GameObject& g) {
    for (T* t : g.GetComponents<T>()) out.push_back(t);
    return false;
  });
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
