#pragma once
#include <algorithm>
#include <vector>

namespace engine {

// The live (enabled, on an active object) instances of one drawing component type, kept by
// their OnEnable/OnDisable so the renderer never walks the scene tree. Templates in inert
// scenes are never enabled and so never listed. Order is not meaningful.
template <class T>
class RenderList {
 public:
  static void Add(T* c) {
    auto& v = Items();
    if (std::find(v.begin(), v.end(), c) == v.end()) v.push_back(c);
  }
  static void Remove(T* c) {
    auto& v = Items();
    if (auto it = std::find(v.begin(), v.end(), c); it != v.end()) {
      *it = v.back();
      v.pop_back();
    }
  }
  static const std::vector<T*>& All() { return Items(); }

 private:
  static std::vector<T*>& Items() {
    // Never destroyed: components of prefab templates go at exit, after ordinary statics.
    static auto* items = new std::vector<T*>();
    return *items;
  }
};

}  // namespace engine
