#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

// Base of everything a scene owns (objects and components). Each one holds a slot in a
// process-wide table with a generation counter, so a Ref to it reads as empty once it is
// destroyed instead of dangling.
class Object {
 public:
  Object();
  // A copy is a new object with a slot of its own.
  Object(const Object&);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  std::uint32_t slot() const { return slot_; }
  std::uint32_t generation() const { return generation_; }

  // Looks a live object up; nullptr when the slot was freed or reused. O(1).
  static Object* Lookup(std::uint32_t slot, std::uint32_t generation);
  // Number of live objects in the process (for tests and leak checks).
  static std::size_t LiveCount();

 private:
  void Acquire();
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

// A handle to an Object-derived T. Empty when default-made or when its target is destroyed.
// Cheap to copy; dereferencing an empty Ref is a programming error.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) {  // NOLINT: a raw pointer converts to a handle by design
    if (p) {
      slot_ = static_cast<const Object*>(p)->slot();
      gen_ = static_cast<const Object*>(p)->generation();
    }
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  T* get() const { return slot_ ? static_cast<T*>(Object::Lookup(slot_, gen_)) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { slot_ = gen_ = 0; }

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t gen_ = 0;
};

}  // namespace engine
