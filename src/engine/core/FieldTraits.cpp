/*
 * Reads colours, operation arguments and bindings from JSON, and carries out a binding's call. A
 * binding is handled in two stages: Parse stores its fields at once and hands ctx.Refer a check
 * that needs the target object, and Invoke later looks the operation up by name on the target's
 * components. Both stages split the name with SplitOperation, so a "Type." prefix narrows the
 * components in the same way.
 */
#include "core/FieldTraits.h"

#include <cstdlib>

#include "core/Binding.h"

namespace engine {
namespace detail {

Color ParseColor(const nlohmann::json& v, FieldContext& ctx) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    // The digit check comes before the conversion because strtol would also take signs and spaces,
    // or stop early at a bad character. "#ff8000" gives 1, 128/255 (about 0.5), 0 and alpha 1.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      auto byte = [&](std::size_t at) {
        return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) / 255.0f;
      };
      return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    }
    ctx.Fail("expected a colour like \"#rrggbb\", got " + v.dump());
  }
  if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
    Color c{Number(v[0], ctx), Number(v[1], ctx), Number(v[2], ctx),
            v.size() == 4 ? Number(v[3], ctx) : 1.0f};
    return c;
  }
  ctx.Fail("expected a colour [r, g, b(, a)] or \"#rrggbb\", got " + v.dump());
  return {};
}

bool ParseArg(const nlohmann::json& v, Arg& out) {
  if (v.is_boolean()) {
    out = v.get<bool>();
    return true;
  }
  if (v.is_string()) {
    out = v.get<std::string>();
    return true;
  }
  // A whole number too large for int, such as 3000000000, is refused rather than turned into a
  // float; 2.0 counts as a float.
  if (int i = 0; v.is_number_integer() && JsonNumberAs(v, i)) {
    out = i;
    return true;
  }
  if (float f = 0; v.is_number_float() && JsonNumberAs(v, f)) {
    out = f;
    return true;
  }
  return false;
}

}  // namespace detail

namespace {
// The operation's name without a "Type." prefix, and the prefix.
std::pair<std::string_view, std::string_view> SplitOperation(std::string_view op) {
  // The pair is (type, operation): "Door.Open" gives "Door" and "Open", while plain "Open" gives
  // an empty type, which matches components of any type. Both parts are views into the caller's
  // text, which must outlive them.
  const std::size_t dot = op.find('.');
  if (dot == std::string_view::npos) return {{}, op};
  return {op.substr(0, dot), op.substr(dot + 1)};
}

bool ArgFits(const Arg& a, ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return true;  // an extra argument is dropped
    case ArgKind::Int: return std::holds_alternative<int>(a) || std::holds_alternative<bool>(a);
    case ArgKind::Float: return std::holds_alternative<float>(a) || std::holds_alternative<int>(a);
    case ArgKind::Text: return std::holds_alternative<std::string>(a);
    case ArgKind::Bool: return std::holds_alternative<bool>(a) || std::holds_alternative<int>(a);
    // An Object operation accepts no written argument; Invoke passes it the sender when the
    // binding has none.
    case ArgKind::Object: return false;
  }
  return false;
}
}  // namespace

int Binding::Invoke(GameObject* sender) const {
  GameObject* g = target.get();
  if (!g) return 0;
  auto [typeName, op] = SplitOperation(operation);
  // Receivers are gathered before the first call, since a call may change the component list; one
  // that is gone by its turn reads as null and isn't counted.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : g->components())
    if ((typeName.empty() || c->type().name == typeName) && c->type().FindOperation(op) &&
        (!activeOnly || c->isActiveAndEnabled()))
      receivers.emplace_back(c.get());
  int n = 0;
  for (const Ref<Component>& r : receivers) {
    Component* c = r.get();
    if (!c) continue;
    const OperationInfo* info = c->type().FindOperation(op);
    Arg a = hasArg ? arg : Arg{};
    if (info->arg == ArgKind::Object && !hasArg) a = sender;
    info->call(*c, a);
    ++n;
  }
  return n;
}

void FieldTraits<Binding>::Parse(Binding& out, const nlohmann::json& v, FieldContext& ctx) {
  if (!v.is_object() || !v.contains("target") || !v.contains("operation") ||
      !v["operation"].is_string())
    ctx.Fail("expected {\"target\": path, \"operation\": name}, got " + v.dump());
  out.operation = v["operation"].get<std::string>();
  out.hasArg = v.contains("arg");
  out.activeOnly = v.contains("activeOnly") && v["activeOnly"].is_boolean() && v["activeOnly"].get<bool>();
  out.arg = Arg{};
  if (out.hasArg && !detail::ParseArg(v["arg"], out.arg))
    ctx.Fail("an operation's argument is a number, a text or true/false, got " + v["arg"].dump());
  FieldTraits<Ref<GameObject>>::Parse(out.target, v["target"], ctx);
  if (!v["target"].is_string()) return;  // null: no target
  // The check keeps this pointer, so the Binding must stay at the same address until the check has
  // run.
  Binding* b = &out;
  // Check once the target exists that one of its components has the operation.
  ctx.Refer(v["target"].get<std::string>(), [b](GameObject* g) -> std::string {
    auto [typeName, op] = SplitOperation(b->operation);
    for (const auto& c : g->components()) {
      if (!typeName.empty() && c->type().name != typeName) continue;
      if (const OperationInfo* info = c->type().FindOperation(op)) {
        if (b->hasArg && !ArgFits(b->arg, info->arg))
          return "operation \"" + b->operation + "\" takes " + ArgKindName(info->arg);
        return {};
      }
    }
    return "has no operation \"" + b->operation + "\"";
  });
}

}  // namespace engine
