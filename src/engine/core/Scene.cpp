/*
 * Owns the objects of one scene and drives their components through waking, starting, frame
 * callbacks, routines, delayed calls, copying and destruction. Activation runs down the tree in
 * SetActiveInHierarchy, which calls EnableComponent and DisableComponent; these keep the
 * per-callback lists that Walk goes through and feed the queue of RunStarts. Callbacks may change
 * the scene while it is being walked, so removal is mostly done in two steps: list entries become
 * null holes, routines and delayed calls get a flag, and objects are ended before they are freed.
 * An inert scene holds objects but runs no lifecycle callbacks.
 */
#include "core/Scene.h"

#include <algorithm>

#include "core/Log.h"
#include "core/Time.h"

namespace engine {

Scene::Scene(std::string name, bool inert) : name_(std::move(name)), inert_(inert) {}

Scene::~Scene() {
  // Callbacks are over by now (Unload); free children before parents without callbacks.
  routines_.clear();
  // The links go first, so no children_ list points at a Transform already freed while objects_ is
  // being cleared.
  for (auto& g : objects_) g->transform_->children_.clear();
  objects_.clear();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
  StructureChanged();
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
  GameObject* g = objects_.back().get();
  if (parent) {
    g->transform_->parent_ = parent;
    parent->children_.push_back(g->transform_);
  } else {
    roots_.push_back(g->transform_);
  }
  // Wakes the object's state from its parent's. While loading_ is set this does nothing, and
  // Activate does it later for the whole tree.
  RefreshActive(*g);
  return g;
}

// ---- search ---------------------------------------------------------------------------

Scene::TypeQuery& Scene::Query(const TypeQueryKey& key) const {
  for (auto& [k, q] : typeQueries_)
    if (k == key) return q;
  typeQueries_.emplace_back(key, TypeQuery{0, {}});
  return typeQueries_.back().second;
}

std::vector<GameObject*> Scene::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(objects_.size());
  // Depth first in hierarchy order: roots and children are pushed in reverse so that the first is
  // popped first. Roots A and B, where A has children C and D, come out as A, C, D, B.
  std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    out.push_back(&t->gameObject());
    for (auto it = t->children_.rbegin(); it != t->children_.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

GameObject* Scene::FindPath(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  // Goes on to the next root of the same name when the rest of the path is not found under this
  // one. Inactive roots match too; Find tests activity afterwards.
  for (Transform* r : roots_) {
    GameObject& g = r->gameObject();
    if (g.name != first || g.destroyQueued()) continue;
    if (slash == std::string_view::npos) return &g;
    if (Transform* t = r->Find(path.substr(slash + 1))) return &t->gameObject();
  }
  return nullptr;
}

GameObject* Scene::Find(std::string_view name, bool includeInactive) const {
  if (name.find('/') != std::string_view::npos) {
    GameObject* g = FindPath(name);
    return g && (includeInactive || g->activeInHierarchy()) ? g : nullptr;
  }
  // AllObjects gives hierarchy order, so of several objects with this name the first in that order
  // is returned.
  for (GameObject* g : AllObjects())
    if (g->name == name && !g->destroyQueued() && (includeInactive || g->activeInHierarchy()))
      return g;
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag, bool includeInactive) const {
  for (GameObject* g : AllObjects())
    if (g->tag == tag && !g->destroyQueued() && (includeInactive || g->activeInHierarchy()))
      return g;
  return nullptr;
}

std::vector<GameObject*> Scene::FindAllWithTag(std::string_view tag, bool includeInactive) const {
  std::vector<GameObject*> out;
  for (GameObject* g : AllObjects())
    if (g->tag == tag && !g->destroyQueued() && (includeInactive || g->activeInHierarchy()))
      out.push_back(g);
  return out;
}

std::string Scene::PathOf(const GameObject& object) {
  std::string path = object.name;
  for (const Transform* t = object.transform().parent(); t; t = t->parent())
    path = t->gameObject().name + "/" + path;
  return path;
}

// ---- lifecycle -------------------------------------------------------------------------

void Scene::RefreshActive(GameObject& g) {
  const Transform* p = g.transform_->parent_;
  // A root counts as having an active parent, so its own switch decides.
  SetActiveInHierarchy(g, p ? p->gameObject().activeInHierarchy_ : true);
}

// Works out the object's effective state and, if it changed, tells its components first and then
// recurses into the children. Both the object's own switch and its parent's state must be on, and
// a queued destroy forces it off. Without a change the walk stops here, since the children depend
// on nothing else above them.
void Scene::SetActiveInHierarchy(GameObject& g, bool parentActive) {
  if (loading_) return;
  const bool now = parentActive && g.activeSelf_ && !g.destroyQueued_;
  if (now == g.activeInHierarchy_) return;
  StructureChanged();
  // Stored before the callbacks, so they see the new state, and so a nested call that flips it
  // shows up as a difference from `now`.
  g.activeInHierarchy_ = now;
  if (!inert_) {
    // Work on handles: a callback may destroy components or deactivate the object again.
    std::vector<Ref<Component>> comps;
    comps.reserve(g.components_.size());
    for (auto& c : g.components_) comps.emplace_back(c.get());
    for (const Ref<Component>& r : comps) {
      Component* c = r.get();
      if (!c || g.activeInHierarchy_ != now) break;
      if (now)
        EnableComponent(*c);
      else
        DisableComponent(*c);
    }
  }
  if (g.activeInHierarchy_ != now) return;  // a callback flipped it back; that call did the rest
  std::vector<Ref<GameObject>> children;
  for (Transform* c : g.transform_->children_) children.emplace_back(&c->gameObject());
  // The state is read again for each child, because a callback in one child's subtree may have
  // changed this object.
  for (const Ref<GameObject>& r : children)
    if (GameObject* c = r.get()) SetActiveInHierarchy(*c, g.activeInHierarchy_);
}

// Runs Awake the first time, then makes the component live if it is enabled. Awake may deactivate
// the object or queue the component for destruction, so both are tested again before OnEnable.
void Scene::EnableComponent(Component& c) {
  GameObject& g = *c.owner_;
  if (c.destroyQueued_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.Awake();
    if (!g.activeInHierarchy_ || c.destroyQueued_) return;
  }
  if (c.enabled_ && !c.live_) {
    // Set before OnEnable, so a nested enable does nothing and AddRoutine accepts routines that
    // OnEnable starts.
    c.live_ = true;
    AddToLists(c);
    // A component disabled and enabled again before its Start is queued twice; RunStarts skips the
    // second entry because started_ is set by then.
    if (!c.started_) startQueue_.emplace_back(&c);
    c.OnEnable();
  }
}

void Scene::DisableComponent(Component& c) {
  if (!c.live_) return;
  // Cleared before OnDisable, so a nested disable returns early and AddRoutine refuses a routine
  // started from OnDisable.
  c.live_ = false;
  RemoveFromLists(c);
  StopRoutines(c);
  c.OnDisable();
}

void Scene::ComponentEnabledChanged(Component& c) {
  StructureChanged();
  // On an inactive object only the flag changes; EnableComponent reads it when the object becomes
  // active.
  if (inert_ || !c.owner_->activeInHierarchy_) return;
  if (c.enabled_)
    EnableComponent(c);
  else
    DisableComponent(c);
}

void Scene::ComponentAdded(Component& c) {
  StructureChanged();
  if (!inert_ && c.owner_->activeInHierarchy_) EnableComponent(c);
}

void Scene::RootsChanged(Transform& t, Transform* oldParent) {
  StructureChanged();
  // roots_ changes only when the Transform crosses between root and child; a move between two
  // parents leaves it alone. The erase relies on each parentless Transform being listed in roots_.
  // A new root goes to the end.
  if (!oldParent && t.parent_) roots_.erase(std::find(roots_.begin(), roots_.end(), &t));
  if (oldParent && !t.parent_) roots_.push_back(&t);
}

void Scene::Activate() {
  // Built while loading, every object is still inactive in the hierarchy; wake them now.
  loading_ = false;
  StructureChanged();
  std::vector<Ref<GameObject>> roots;
  for (Transform* r : roots_) roots.emplace_back(&r->gameObject());
  for (auto& r : roots) {
    if (GameObject* g = r.get()) {
      // Reset so that an active root counts as a change; otherwise SetActiveInHierarchy could
      // return early and wake nothing below it.
      g->activeInHierarchy_ = false;
      SetActiveInHierarchy(*g, true);
    }
  }
}

// ---- frame lists -----------------------------------------------------------------------

void Scene::AddToLists(Component& c) {
  // The type's callback mask picks the lists. listSlot_ holds the component's index in each list,
  // or a negative value when it is not there, so a repeated add is ignored and removal needs no
  // search. The order of `bits` must match the List values, because l indexes both.
  const std::uint32_t mask = c.type_->callbacks;
  const std::uint32_t bits[kListCount] = {kCallUpdate, kCallFixedUpdate, kCallLateUpdate,
                                          kCallOnGUI};
  for (int l = 0; l < kListCount; ++l) {
    if (!(mask & bits[l]) || c.listSlot_[l] >= 0) continue;
    c.listSlot_[l] = static_cast<int>(lists_[l].size());
    lists_[l].push_back(&c);
  }
}

void Scene::RemoveFromLists(Component& c) {
  for (int l = 0; l < kListCount; ++l) {
    if (c.listSlot_[l] < 0) continue;
    // A null hole keeps the other indices valid during a Walk, which closes the holes when it
    // ends. Outside a walk the list is compacted at once.
    lists_[l][static_cast<std::size_t>(c.listSlot_[l])] = nullptr;
    c.listSlot_[l] = -1;
    ++holes_[l];
    if (!walking_[l]) Compact(static_cast<List>(l));
  }
}

// Shifts the remaining components down, keeping their order, and rewrites their listSlot_. For [A,
// null, B], B moves from index 2 to 1 and the list shrinks to 2. It must not run during a Walk of
// the same list, whose index would then skip components.
void Scene::Compact(List l) {
  if (holes_[l] == 0) return;
  auto& list = lists_[l];
  std::size_t out = 0;
  for (Component* c : list) {
    if (!c) continue;
    c->listSlot_[l] = static_cast<int>(out);
    list[out++] = c;
  }
  list.resize(out);
  holes_[l] = 0;
}

// Runs one callback over the components listed when the phase began; those added meanwhile wait
// for the next walk. The list is indexed afresh each time because a callback may grow it and move
// its storage. Components that have not had their Start yet are passed over.
template <class F>
void Scene::Walk(List l, F&& call) {
  if (walking_[l]) return;  // a callback asked for the same phase again: ignore
  walking_[l] = true;
  const std::size_t n = lists_[l].size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = lists_[l][i];
    if (c && c->started_) call(*c);
  }
  walking_[l] = false;
  Compact(l);
}

void Scene::RunStarts() {
  if (inert_) return;
  // Components made by a Start start in this same pass.
  while (!startQueue_.empty()) {
    std::vector<Ref<Component>> batch;
    // Swapped out because Start may push to startQueue_; what it pushes forms the next batch of
    // the outer loop.
    batch.swap(startQueue_);
    for (const Ref<Component>& r : batch) {
      Component* c = r.get();
      // A component disabled before its turn is dropped here. started_ stays false, so enabling it
      // again puts it back in the queue.
      if (!c || c->started_ || !c->live_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void Scene::RunUpdate() { Walk(kUpdate, [](Component& c) { c.Update(); }); }
void Scene::RunFixedUpdate() { Walk(kFixed, [](Component& c) { c.FixedUpdate(); }); }
void Scene::RunLateUpdate() { Walk(kLate, [](Component& c) { c.LateUpdate(); }); }
void Scene::RunOnGUI() { Walk(kGui, [](Component& c) { c.OnGUI(); }); }

// ---- routines and delayed calls --------------------------------------------------------

std::uint64_t Scene::AddRoutine(Component& owner, Routine routine) {
  if (!routine.valid()) return 0;
  if (!owner.live_) {
    Log::Write(owner.name(), ": a routine cannot start on an inactive component");
    return 0;
  }
  auto entry = std::make_unique<RoutineEntry>();
  entry->id = nextRoutineId_++;
  entry->owner = &owner;
  entry->routine = std::move(routine);
  // Stays valid when routines_ grows, since the vector holds pointers to the entries; the first
  // Resume may itself add routines.
  RoutineEntry* raw = entry.get();
  routines_.push_back(std::move(entry));
  const std::uint64_t id = raw->id;
  raw->routine.Resume();
  // A routine that finished without waiting gives 0, like an empty one. Its entry is removed by
  // the next full RunRoutines.
  return raw->routine.done() ? 0 : id;
}

// Only marks the entry: a routine may stop itself, and its coroutine frame must not be destroyed
// while it runs. RunRoutines removes it later.
void Scene::StopRoutine(std::uint64_t id) {
  for (auto& e : routines_)
    if (e->id == id) e->stopped = true;
}

void Scene::StopRoutines(const Component& owner) {
  for (auto& e : routines_)
    if (e->owner.get() == &owner) e->stopped = true;
}

void Scene::RunRoutines() {
  // A nested call would reach the erase below while a routine is still running.
  if (steppingRoutines_) return;
  steppingRoutines_ = true;
  const double now = Time::timeAsDouble();
  const std::int64_t frame = Time::frameCount();
  // Routines added during this pass already ran up to their first wait in AddRoutine, so they are
  // left for a later pass.
  const std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineEntry& e = *routines_[i];
    if (e.stopped || !e.owner) continue;
    if (e.routine.Due(now, frame)) e.routine.Resume();
  }
  steppingRoutines_ = false;
  // Frames are destroyed here, never while one of them runs.
  std::erase_if(routines_, [](const std::unique_ptr<RoutineEntry>& e) {
    return e->stopped || !e->owner || e->routine.done();
  });
}

void Scene::AddDelayedCall(Component& owner, std::string operation, float delay, Arg arg) {
  delayed_.push_back({&owner, std::move(operation), Time::timeAsDouble() + delay, std::move(arg)});
}

// An empty operation matches all calls of the owner. Entries are marked and not erased, because
// RunDelayedCalls may be indexing the vector at this moment.
void Scene::CancelDelayedCalls(const Component& owner, std::string_view operation) {
  for (DelayedCall& d : delayed_)
    if (d.owner.get() == &owner && (operation.empty() || d.operation == operation))
      d.cancelled = true;
}

// A call that is running is already marked, so from inside it only other calls, or one it has just
// added again, are reported.
bool Scene::HasDelayedCall(const Component& owner, std::string_view operation) const {
  for (const DelayedCall& d : delayed_)
    if (!d.cancelled && d.owner.get() == &owner && (operation.empty() || d.operation == operation))
      return true;
  return false;
}

void Scene::RunDelayedCalls() {
  const double now = Time::timeAsDouble();
  // Calls added by a call wait for the next frame.
  const std::size_t n = delayed_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (delayed_[i].cancelled || delayed_[i].due > now + 1e-9) continue;
    // Marked before the call, so it runs once. If the operation schedules itself again, that is a
    // new entry, which the erase below keeps.
    delayed_[i].cancelled = true;
    Component* c = delayed_[i].owner.get();
    if (!c || c->destroyQueued_) continue;
    const std::string op = delayed_[i].operation;
    const Arg arg = delayed_[i].arg;
    c->Call(op, arg);  // may push to delayed_: use indices, copy what we need first
  }
  std::erase_if(delayed_, [](const DelayedCall& d) { return d.cancelled || !d.owner; });
}

// ---- instantiate -----------------------------------------------------------------------

GameObject* Scene::CopyTree(const GameObject& src, std::vector<std::pair<Object*, Object*>>& map) {
  // Copies one object and its subtree. The root of the copy is neither linked to a parent nor
  // woken; Instantiate does both. `map` collects a pair of original and copy for each object,
  // Transform and component copied.
  StructureChanged();
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, src.name)));
  GameObject* g = objects_.back().get();
  g->tag = src.tag;
  g->layer_ = src.layer_;
  g->activeSelf_ = src.activeSelf_;
  map.emplace_back(const_cast<GameObject*>(&src), g);
  // The Transform is made with the object; copy its local pose.
  const Transform& st = *src.transform_;
  g->transform_->localPosition_ = st.localPosition_;
  g->transform_->localRotation_ = st.localRotation_;
  g->transform_->localScale_ = st.localScale_;
  g->transform_->enabled_ = st.enabled_;
  map.emplace_back(const_cast<Transform*>(&st), g->transform_);
  for (const auto& c : src.components_) {
    // The Transform was copied above, and components queued for destruction are left behind.
    if (c.get() == src.transform_ || c->destroyQueued_) continue;
    if (!c->type_->clone) {
      Log::Write(Scene::PathOf(src), ": ", c->type_->name, " cannot be copied; left out");
      continue;
    }
    std::unique_ptr<Component> copy = c->type_->clone(*c);
    copy->owner_ = g;
    copy->type_ = c->type_;
    map.emplace_back(c.get(), copy.get());
    g->components_.push_back(std::move(copy));
  }
  for (const Transform* child : st.children_) {
    if (child->gameObject().destroyQueued_) continue;
    GameObject* cg = CopyTree(child->gameObject(), map);
    cg->transform_->parent_ = g->transform_;
    g->transform_->children_.push_back(cg->transform_);
  }
  return g;
}

// The order matters: the tree is copied, its references are redirected, the root is linked, and
// RefreshActive comes last, so Awake and OnEnable see a finished copy in its place.
GameObject* Scene::Instantiate(const GameObject& original, Transform* parent) {
  std::vector<std::pair<Object*, Object*>> map;
  GameObject* root = CopyTree(original, map);
  // Point references into the copied tree at the copies.
  std::sort(map.begin(), map.end());
  // `map` is sorted by original, so a search with a null second half lands on the pair for o. If A
  // was copied to A2, a field pointing at A now points at A2; one pointing at an object outside
  // the tree is not in the map and keeps its value.
  const RemapFn remap = [&map](Object* o) -> Object* {
    auto it = std::lower_bound(map.begin(), map.end(), std::pair<Object*, Object*>{o, nullptr});
    return it != map.end() && it->first == o ? it->second : o;
  };
  for (const auto& [from, to] : map) {
    auto* c = dynamic_cast<Component*>(to);
    if (!c) continue;
    for (const FieldInfo& f : c->type_->Fields())
      if (f.remap) f.remap(*c, remap);
  }
  if (parent) {
    root->transform_->parent_ = parent;
    parent->children_.push_back(root->transform_);
  } else {
    roots_.push_back(root->transform_);
  }
  root->transform_->MarkDirty();
  RefreshActive(*root);
  return root;
}

GameObject* Scene::Instantiate(const GameObject& original, const Vec3& position,
                               const Quat& rotation, Transform* parent) {
  // Place the copy before it wakes, so Awake and OnEnable see their real pose.
  const bool wasActive = original.activeSelf_;
  GameObject& src = const_cast<GameObject&>(original);
  // The copy takes over this false, so the RefreshActive inside Instantiate wakes nothing;
  // SetActive below does it once the pose is set. Writing the field directly runs no callbacks on
  // the original.
  src.activeSelf_ = false;
  GameObject* g = Instantiate(original, parent);
  src.activeSelf_ = wasActive;
  g->transform().SetPosition(position);
  g->transform().SetRotation(rotation);
  if (wasActive) g->SetActive(true);
  return g;
}

// ---- destroy ---------------------------------------------------------------------------

void Scene::QueueDestroy(Object& target, bool isObject, float delay) {
  // isObject must match the target's real type, because it picks the static_cast here and in
  // FlushDestroys.
  StructureChanged();
  destroys_.push_back({&target, isObject, Time::timeAsDouble() + std::max(0.0f, delay)});
  // Without a delay the target is marked at once: searches and copies pass over it and another
  // Destroy is ignored, though its callbacks wait for FlushDestroys. With a delay it stays in
  // normal use until then.
  if (delay <= 0) {
    if (isObject)
      static_cast<GameObject&>(target).destroyQueued_ = true;
    else
      static_cast<Component&>(target).destroyQueued_ = true;
  }
}

void Scene::Destroy(GameObject& object, float delay) {
  if (object.destroyQueued_) return;
  QueueDestroy(object, true, delay);
}

void Scene::Destroy(Component& component, float delay) {
  if (component.destroyQueued_) return;
  if (&component == component.owner_->transform_) {
    Log::Write(component.name(), ": a Transform goes only with its object");
    return;
  }
  QueueDestroy(component, false, delay);
}

// First half of a destruction: runs the callbacks but frees nothing. The whole subtree gets
// OnDisable first, then OnDestroy runs for the children before the object's own components.
void Scene::EndObject(GameObject& g) {
  // OnDisable through the normal path, then OnDestroy of everything that woke up.
  StructureChanged();
  g.destroyQueued_ = true;
  SetActiveInHierarchy(g, false);
  for (Transform* c : std::vector<Transform*>(g.transform_->children_)) EndObject(c->gameObject());
  if (!inert_) {
    for (auto& c : g.components_) {
      if (!c->awoken_) continue;
      // Cleared first, so OnDestroy runs once even when the object is ended twice, as when a
      // parent and its child are due in the same flush.
      c->awoken_ = false;
      StopRoutines(*c);
      CancelDelayedCalls(*c, {});
      c->OnDestroy();
    }
  }
}

// Second half of a destruction, after EndObject: unlinks the subtree and frees it, children first.
void Scene::FreeObject(GameObject& g) {
  StructureChanged();
  for (Transform* c : std::vector<Transform*>(g.transform_->children_)) FreeObject(c->gameObject());
  if (g.transform_->parent_)
    g.transform_->DetachFromParent();
  else
    std::erase(roots_, g.transform_);
  // The frame lists hold raw pointers, so the components must be out of them before the object is
  // freed.
  for (auto& c : g.components_) RemoveFromLists(*c);
  auto it = std::find_if(objects_.begin(), objects_.end(),
                         [&](const std::unique_ptr<GameObject>& p) { return p.get() == &g; });
  if (it != objects_.end()) objects_.erase(it);
}

// Skips the queue: the object and its subtree are gone on return, so pointers to them must not be
// used afterwards.
void Scene::DestroyImmediate(GameObject& object) {
  EndObject(object);
  FreeObject(object);
}

void Scene::FlushDestroys() {
  if (destroys_.empty()) return;
  const double now = Time::timeAsDouble();
  std::vector<PendingDestroy> due;
  std::vector<PendingDestroy> later;
  // destroys_ is replaced before any callback runs, so callbacks can push to it without disturbing
  // the loops over `due`.
  for (PendingDestroy& d : destroys_) (d.due <= now + 1e-9 ? due : later).push_back(d);
  destroys_ = std::move(later);
  StructureChanged();
  // All callbacks run before anything is freed here, so objects due together can still reach each
  // other in OnDestroy.
  for (PendingDestroy& d : due) {
    Object* o = d.target.get();
    if (!o) continue;
    if (d.isObject) {
      auto& g = static_cast<GameObject&>(*o);
      EndObject(g);
    } else {
      auto& c = static_cast<Component&>(*o);
      // A delayed destroy gets its mark only now; it keeps EnableComponent from waking the
      // component again.
      c.destroyQueued_ = true;
      if (!inert_) {
        DisableComponent(c);
        if (c.awoken_) {
          c.awoken_ = false;
          CancelDelayedCalls(c, {});
          c.OnDestroy();
        }
      }
    }
  }
  // OnDestroy callbacks may queue more; those wait for the next frame's flush.
  for (PendingDestroy& d : due) {
    // Freeing a parent also frees its children, so a child that was due as well has an empty
    // handle by now and is skipped.
    Object* o = d.target.get();
    if (!o) continue;
    if (d.isObject) {
      FreeObject(static_cast<GameObject&>(*o));
    } else {
      auto& c = static_cast<Component&>(*o);
      RemoveFromLists(c);
      auto& list = c.owner_->components_;
      std::erase_if(list, [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    }
  }
}

// Ends all root objects with their callbacks but leaves the memory to ~Scene.
void Scene::Unload() {
  StructureChanged();
  std::vector<Ref<GameObject>> roots;
  for (Transform* r : roots_) roots.emplace_back(&r->gameObject());
  for (auto& r : roots)
    if (GameObject* g = r.get()) EndObject(*g);
  // Dropped after the callbacks, since these may still have queued work.
  routines_.clear();
  delayed_.clear();
  destroys_.clear();
  startQueue_.clear();
}

}  // namespace engine
