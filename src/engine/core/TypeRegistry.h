#pragma once
// The only reflection there is: each component type lists its type name, the fields a scene
// file may set and the operations that may be called by name (button bindings, clip events,
// tween completions, delayed calls, messages). Next to each class:
//
//   namespace {
//   const bool registered = engine::Register<Timer>("Timer", [](auto& t) {
//     t.Field("timeDelay", &Timer::timeDelay);
//     t.Op("StartTimer", &Timer::StartTimer);
//   });
//   }
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Object;

// The argument of an operation called by name.
using Arg = std::variant<std::monostate, int, float, std::string, bool, GameObject*>;
enum class ArgKind { None, Int, Float, Text, Bool, Object };
const char* ArgKindName(ArgKind kind);

// A broken scene, prefab or config file. The message is one line naming file, object path
// and field.
class LoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a field parser may ask of the file loader while it reads one field.
class FieldContext {
 public:
  virtual ~FieldContext() = default;
  // Stops the load; the loader puts the file, the object path and the field in front.
  [[noreturn]] virtual void Fail(const std::string& what) = 0;
  // A reference by scene path, resolved once the whole file is built. `assign` returns an
  // empty text on success, else what is wrong with the object found.
  virtual void Refer(const std::string& path,
                     std::function<std::string(GameObject*)> assign) = 0;
  // A resource path ("Sound/...", "Images/..."), checked: ".." and absolute paths fail.
  virtual std::string Resource(const std::string& path) = 0;
};

// Maps an object of a copied tree to its copy, or returns it unchanged when outside.
using RemapFn = std::function<Object*(Object*)>;

// How a field type is read from JSON and re-pointed after a copy. Specialised per type.
template <class M, class Enable = void>
struct FieldTraits;
// Reads a number field and refuses values outside [min, max] (FieldTraits.h).
template <class N>
void ParseNumberIn(N& out, const nlohmann::json& v, FieldContext& ctx, N min, N max);

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, FieldContext&)> parse;
  std::function<void(Component&, const RemapFn&)> remap;  // empty for plain values
};

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const Arg&)> call;
};

// Which per-frame callbacks a type overrides; only those go on the frame lists.
enum CallbackBits : std::uint32_t {
  kCallUpdate = 1,
  kCallFixedUpdate = 2,
  kCallLateUpdate = 4,
  kCallOnGUI = 8,
};

struct TypeInfo {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;                  // empty if abstract
  std::function<std::unique_ptr<Component>(const Component&)> clone;  // copies every field
  std::uint32_t callbacks = 0;
  const TypeInfo* (*base)() = nullptr;  // fields and operations are inherited from it

  const FieldInfo* FindField(std::string_view field) const;
  const OperationInfo* FindOperation(std::string_view op) const;
  const std::vector<FieldInfo>& Fields() const;
  const std::vector<OperationInfo>& Operations() const;

  std::vector<FieldInfo> ownFields;
  std::vector<OperationInfo> ownOperations;

 private:
  void Merge() const;
  mutable bool merged_ = false;
  mutable std::vector<FieldInfo> fields_;
  mutable std::vector<OperationInfo> operations_;
};

class TypeRegistry {
 public:
  static const TypeInfo* Find(std::string_view name);
  static void Add(TypeInfo& type);
};

// Converts an operation's argument to the parameter type it is declared with.
template <class A>
A ArgAs(const Arg& a);
template <>
int ArgAs<int>(const Arg& a);
template <>
float ArgAs<float>(const Arg& a);
template <>
bool ArgAs<bool>(const Arg& a);
template <>
std::string ArgAs<std::string>(const Arg& a);
template <>
GameObject* ArgAs<GameObject*>(const Arg& a);

template <class A>
constexpr ArgKind ArgKindOf() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
  else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return ArgKind::Text;
  else if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
  else if constexpr (std::is_same_v<D, GameObject*>) return ArgKind::Object;
  else static_assert(sizeof(D) == 0, "operations take no argument or an int, float, text, bool or GameObject*");
}

template <class T>
TypeInfo& TypeOf();

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class M>
  TypeBuilder& Field(std::string name, M T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.parse = [member](Component& c, const nlohmann::json& v, FieldContext& ctx) {
      FieldTraits<M>::Parse(static_cast<T&>(c).*member, v, ctx);
    };
    if constexpr (FieldTraits<M>::kHasRefs) {
      f.remap = [member](Component& c, const RemapFn& map) {
        FieldTraits<M>::Remap(static_cast<T&>(c).*member, map);
      };
    }
    info_.ownFields.push_back(std::move(f));
    return *this;
  }
  // A number field that sizes work (a count, a resolution, a rate): values outside
  // [min, max] stop the load with one line.
  template <class M>
    requires std::is_arithmetic_v<M>
  TypeBuilder& Field(std::string name, M T::*member, M min, M max) {
    Field(std::move(name), member);
    info_.ownFields.back().parse = [member, min, max](Component& c, const nlohmann::json& v,
                                                      FieldContext& ctx) {
      ParseNumberIn(static_cast<T&>(c).*member, v, ctx, min, max);
    };
    return *this;
  }

  template <class R, class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Op(std::string name, R (C::*fn)()) {
    info_.ownOperations.push_back(
        {std::move(name), ArgKind::None, [fn](Component& c, const Arg&) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  template <class R, class C, class A>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Op(std::string name, R (C::*fn)(A)) {
    info_.ownOperations.push_back({std::move(name), ArgKindOf<A>(), [fn](Component& c, const Arg& a) {
                                     (static_cast<T&>(c).*fn)(ArgAs<std::remove_cvref_t<A>>(a));
                                   }});
    return *this;
  }

  // Fields and operations of a registered base class come first, as if declared here.
  template <class Base>
  TypeBuilder& Inherit() {
    static_assert(std::is_base_of_v<Base, T>);
    info_.base = []() -> const TypeInfo* { return &TypeOf<Base>(); };
    return *this;
  }

 private:
  TypeInfo& info_;
};

std::string DemangledName(const std::type_info& t);

template <class T>
struct CallbacksOf;

template <class T>
TypeInfo& TypeOf() {
  static TypeInfo info = [] {
    TypeInfo i;
    i.name = DemangledName(typeid(T));
    i.callbacks = CallbacksOf<T>::Mask();
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      i.create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (!std::is_abstract_v<T> && std::is_copy_constructible_v<T>)
      i.clone = [](const Component& c) {
        return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
      };
    return i;
  }();
  return info;
}

// Registers T under `name` (the name scene files use) with its fields and operations.
template <class T>
bool Register(const char* name, void (*describe)(TypeBuilder<T>&)) {
  TypeInfo& info = TypeOf<T>();
  info.name = name;
  TypeBuilder<T> builder(info);
  describe(builder);
  TypeRegistry::Add(info);
  return true;
}

}  // namespace engine
