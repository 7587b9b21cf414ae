#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <vector>

#include "core/GameObject.h"

namespace engine {

// A loaded scene: owns its objects and runs their lifecycle. Walks over the frame lists are
// index based: a component enabled during a walk joins the next walk, one disabled or
// destroyed during a walk is skipped from that moment on, and the lists are compacted only
// between walks, so no walk sees a half-changed list.
//
// An inert scene holds templates (loaded prefabs): its objects never receive callbacks.
class Scene {
 public:
  explicit Scene(std::string name, bool inert = false);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool inert() const { return inert_; }
  // While a file is being built no callbacks run; Activate brings the objects to life after.
  void SetLoading(bool loading) { loading_ = loading; }

  // A new empty object with a Transform, active, under `parent` (or at the root).
  GameObject* CreateObject(std::string name, Transform* parent = nullptr);

  // Deep copy of `original` (which may be inactive or in another scene, a template): every
  // component with its field values; references into the copied tree point to the copies,
  // others stay. The copy's root is named like the original.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                          Transform* parent = nullptr);

  // Destroyed at the end of this frame, or of the frame in which `delay` scaled seconds
  // have passed. The object's children go with it.
  void Destroy(GameObject& object, float delay = 0);
  void Destroy(Component& component, float delay = 0);
  // Destroys at once, outside the frame; for tear-down and tools.
  void DestroyImmediate(GameObject& object);

  const std::vector<Transform*>& roots() const { return roots_; }
  // "A/B/C" from a root; nullptr when absent. Inactive objects are found too.
  GameObject* FindPath(std::string_view path) const;
  // First object in scene order with this name (or path when it contains '/').
  GameObject* Find(std::string_view name, bool includeInactive = false) const;
  GameObject* FindWithTag(std::string_view tag, bool includeInactive = false) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag, bool includeInactive = false) const;
  // By type, in scene order. The answers are kept until the scene's structure changes (an
  // object made, destroyed, moved in the tree, (de)activated, a component added, enabled or
  // removed), so asking every frame costs a look-up, not a walk of every object.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  // Every object in scene order (depth first), inactive ones included.
  std::vector<GameObject*> AllObjects() const;
  std::size_t objectCount() const { return objects_.size(); }
  // "Root/Child/Grandchild".
  static std::string PathOf(const GameObject& object);

  // Frame phases, called by the frame loop in the order it fixes.
  void RunStarts();
  void RunUpdate();
  void RunFixedUpdate();
  void RunLateUpdate();
  void RunOnGUI();
  void RunRoutines();
  void RunDelayedCalls();
  void FlushDestroys();
  // Brings a freshly built scene to life: Awake and OnEnable of every active object.
  void Activate();
  // Ends every object (OnDisable, OnDestroy) before the scene goes away.
  void Unload();

  // Routines and delayed calls (used through Component).
  std::uint64_t AddRoutine(Component& owner, Routine routine);
  void StopRoutine(std::uint64_t id);
  void StopRoutines(const Component& owner);
  void AddDelayedCall(Component& owner, std::string operation, float delay, Arg arg);
  void CancelDelayedCalls(const Component& owner, std::string_view operation);
  bool HasDelayedCall(const Component& owner, std::string_view operation) const;

  // Lifecycle plumbing (used by GameObject and Component).
  void RefreshActive(GameObject& object);
  void ComponentEnabledChanged(Component& c);
  void ComponentAdded(Component& c);
  void RootsChanged(Transform& t, Transform* oldParent);
  // Something that look-ups by type depend on changed (objects, tree, active, components).
  void StructureChanged() { ++generation_; }
  std::uint64_t generation() const { return generation_; }

 private:
  enum List { kUpdate, kFixed, kLate, kGui, kListCount };
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void SetActiveInHierarchy(GameObject& g, bool parentActive);
  void AddToLists(Component& c);
  void RemoveFromLists(Component& c);
  void Compact(List list);
  template <class F>
  void Walk(List list, F&& call);
  void QueueDestroy(Object& target, bool isObject, float delay);
  void EndObject(GameObject& g);
  void FreeObject(GameObject& g);
  GameObject* CopyTree(const GameObject& src, std::vector<std::pair<Object*, Object*>>& map);

  // Remembered answers of the look-ups by type, valid while `generation` is current.
  struct TypeQuery {
    std::uint64_t generation = 0;
    std::vector<void*> found;  // T* of the query's type
  };
  using TypeQueryKey = std::tuple<std::type_index, bool, bool>;  // type, inactive too, first only
  TypeQuery& Query(const TypeQueryKey& key) const;

  std::string name_;
  bool inert_;
  std::uint64_t generation_ = 1;
  mutable std::vector<std::pair<TypeQueryKey, TypeQuery>> typeQueries_;
  bool loading_ = false;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::vector<Component*> lists_[kListCount];
  bool walking_[kListCount] = {};
  std::size_t holes_[kListCount] = {};
  std::vector<Ref<Component>> startQueue_;

  struct RoutineEntry {
    std::uint64_t id;
    Ref<Component> owner;
    Routine routine;
    bool stopped = false;
  };
  std::vector<std::unique_ptr<RoutineEntry>> routines_;
  std::uint64_t nextRoutineId_ = 1;
  bool steppingRoutines_ = false;

  struct DelayedCall {
    Ref<Component> owner;
    std::string operation;
    double due;
    Arg arg;
    bool cancelled = false;
  };
  std::vector<DelayedCall> delayed_;

  struct PendingDestroy {
    Ref<Object> target;
    bool isObject;
    double due;
  };
  std::vector<PendingDestroy> destroys_;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  TypeQuery& q = Query({std::type_index(typeid(T)), includeInactive, true});
  if (q.generation != generation_) {
    q.found.clear();
    for (GameObject* g : AllObjects()) {
      if (!includeInactive && !g->activeInHierarchy()) continue;
      if (T* c = g->GetComponent<T>()) {
        if (includeInactive || c->enabled()) {
          q.found.push_back(c);
          break;
        }
      }
    }
    q.generation = generation_;
  }
  return q.found.empty() ? nullptr : static_cast<T*>(q.found.front());
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  TypeQuery& q = Query({std::type_index(typeid(T)), includeInactive, false});
  if (q.generation != generation_) {
    q.found.clear();
    for (GameObject* g : AllObjects()) {
      if (!includeInactive && !g->activeInHierarchy()) continue;
      for (T* c : g->GetComponents<T>())
        if (includeInactive || c->enabled()) q.found.push_back(c);
    }
    q.generation = generation_;
  }
  std::vector<T*> out;
  out.reserve(q.found.size());
  for (void* c : q.found) out.push_back(static_cast<T*>(c));
  return out;
}

}  // namespace engine
