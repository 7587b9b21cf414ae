#pragma once
#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"

// A button's click: the handlers bound to it in the scene (the menus' click handlers, which get
// the clicked button's object) and any listeners code adds. Raising it with neither does
// nothing.
struct ClickEvent {
  std::vector<engine::Binding> bindings;
  engine::Event<engine::GameObject*> listeners;

  bool HasListeners() const { return !bindings.empty() || !listeners.Empty(); }
  void Raise(engine::GameObject* sender) const {
    // A copy: a handler may switch scenes or change the bindings.
    const std::vector<engine::Binding> list = bindings;
    for (const engine::Binding& b : list) b.Invoke(sender);
    listeners.Raise(sender);
  }
};

template <>
struct engine::FieldTraits<ClickEvent> {
  static constexpr bool kHasRefs = true;
  static void Parse(ClickEvent& out, const nlohmann::json& v, FieldContext& ctx) {
    FieldTraits<std::vector<Binding>>::Parse(out.bindings, v, ctx);
  }
  static void Remap(ClickEvent& e, const RemapFn& map) {
    FieldTraits<std::vector<Binding>>::Remap(e.bindings, map);
  }
};
