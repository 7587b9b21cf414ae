#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/Object.h"
#include "core/Routine.h"
#include "core/TypeRegistry.h"

namespace engine {

class GameObject;
class Transform;
class Scene;
// Defined by the physics layer; named here so that components can receive contacts.
class Collider;
struct Collision;

// A behaviour attached to a GameObject. Override only the callbacks you need: a type is put on
// the per-frame lists only for the ones it overrides.
//
// Lifecycle: Awake once, when the object is first active in the hierarchy; OnEnable/OnDisable
// at every change of (object active in hierarchy && enabled); Start once, before the first
// Update (also when created mid-frame); Update/FixedUpdate/LateUpdate only while enabled and
// active; OnDestroy at the end of the frame the component or its object was destroyed in.
//
// Copying: Instantiate copies a component with its copy constructor, so plain fields copy as
// they are. Members that own runtime resources (physics bodies, GL buffers) must not copy
// them: create those in Awake/OnEnable and wrap them so that a copy starts empty.
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  const TypeInfo& type() const { return *type_; }

  template <class T>
  T* GetComponent() const;

  // Callbacks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnGUI() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  // Timed routines, owned by this component. Start runs the routine at once up to its first
  // wait. Returns an id for StopRoutine (0 when the routine finished at once).
  std::uint64_t StartRoutine(Routine routine);
  void StopRoutine(std::uint64_t id);
  void StopAllRoutines();

  // Delayed call of one of this component's registered operations, after `delay` scaled
  // seconds. An unknown name is logged and ignored.
  void Invoke(std::string_view operation, float delay, Arg arg = {});
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking(std::string_view operation) const;

  // Calls a registered operation of this component by name; false when it has none.
  bool Call(std::string_view operation, const Arg& arg = {});

 private:
  friend class GameObject;
  friend class Scene;
  template <class T>
  friend TypeInfo& TypeOf();

  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  // Lifecycle state, never copied.
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable delivered, OnDisable not yet
  bool destroyQueued_ = false;
  int listSlot_[4] = {-1, -1, -1, -1};
};

template <class T>
struct CallbacksOf {
  static constexpr std::uint32_t Mask() {
    std::uint32_t m = 0;
    if (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kCallUpdate;
    if (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kCallFixedUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kCallLateUpdate;
    if (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) m |= kCallOnGUI;
    return m;
  }
};

}  // namespace engine
