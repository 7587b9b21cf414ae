#pragma once
#include <string>

#include "core/FieldTraits.h"

namespace engine {

// A control's click, a clip event or a tween completion bound in a file to an operation of
// the components of a target object. In JSON:
//   {"target": "HUD/FPS", "operation": "BeginButton_OnClick"}
//   {"target": "Player", "operation": "FPS.StartLoadingWeapon", "arg": 1}
// "Type.operation" limits the call to components of that type. With "activeOnly": true only
// components that are active and enabled are called: one control can then be bound to several
// alternatives of which only the one in play answers (the rifles of a hunt).
struct Binding {
  Ref<GameObject> target;
  std::string operation;
  Arg arg;
  bool hasArg = false;
  bool activeOnly = false;

  // Calls the operation; an operation that takes an object and has no argument in the file
  // gets the sender. Returns how many components were called.
  int Invoke(GameObject* sender = nullptr) const;
};

template <>
struct FieldTraits<Binding> {
  static constexpr bool kHasRefs = true;
  static void Parse(Binding& out, const nlohmann::json& v, FieldContext& ctx);
  static void Remap(Binding& b, const RemapFn& map) {
    FieldTraits<Ref<GameObject>>::Remap(b.target, map);
  }
};

}  // namespace engine
