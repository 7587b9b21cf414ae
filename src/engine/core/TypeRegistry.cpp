/*
 * Maps registered names to type descriptions and supplies what calls by name need: argument
 * conversion and look-up of fields and operations. Registration fills a type's own lists and adds
 * it to the map; the first look-up on that type merges in what its base offers, and later ones
 * reuse the result.
 */
#include "core/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>

#include "core/Component.h"
#include "core/Log.h"

namespace engine {

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::Text: return "a text";
    case ArgKind::Bool: return "a bool";
    case ArgKind::Object: return "an object";
  }
  return "?";
}

// Floats lose their fraction toward zero, so 2.9 gives 2 and -2.9 gives -2. Kinds with no
// conversion give 0.
template <>
int ArgAs<int>(const Arg& a) {
  if (auto* i = std::get_if<int>(&a)) return *i;
  if (auto* f = std::get_if<float>(&a)) return static_cast<int>(*f);
  if (auto* b = std::get_if<bool>(&a)) return *b ? 1 : 0;
  return 0;
}
template <>
float ArgAs<float>(const Arg& a) {
  if (auto* f = std::get_if<float>(&a)) return *f;
  if (auto* i = std::get_if<int>(&a)) return static_cast<float>(*i);
  return 0;
}
template <>
bool ArgAs<bool>(const Arg& a) {
  if (auto* b = std::get_if<bool>(&a)) return *b;
  if (auto* i = std::get_if<int>(&a)) return *i != 0;
  return false;
}
template <>
std::string ArgAs<std::string>(const Arg& a) {
  if (auto* s = std::get_if<std::string>(&a)) return *s;
  if (auto* i = std::get_if<int>(&a)) return std::to_string(*i);
  return {};
}
template <>
GameObject* ArgAs<GameObject*>(const Arg& a) {
  if (auto* g = std::get_if<GameObject*>(&a)) return *g;
  return nullptr;
}

// Merging waits for the first look-up because static initialisers in different source files have
// no fixed order, so a base may register after its derived type. It happens once: entries added to
// either type afterwards do not show up here.
void TypeInfo::Merge() const {
  if (merged_) return;
  merged_ = true;
  if (base) {
    const TypeInfo* b = base();
    if (b && b != this) {
      fields_ = b->Fields();
      operations_ = b->Operations();
    }
  }
  // A field or operation declared again here replaces the inherited one.
  for (const FieldInfo& f : ownFields) {
    // With inherited [speed, delay] and an own speed, the result is [delay, speed]: the
    // replacement moves to the end.
    std::erase_if(fields_, [&](const FieldInfo& x) { return x.name == f.name; });
    fields_.push_back(f);
  }
  for (const OperationInfo& o : ownOperations) {
    std::erase_if(operations_, [&](const OperationInfo& x) { return x.name == o.name; });
    operations_.push_back(o);
  }
}

const std::vector<FieldInfo>& TypeInfo::Fields() const {
  Merge();
  return fields_;
}
const std::vector<OperationInfo>& TypeInfo::Operations() const {
  Merge();
  return operations_;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (const FieldInfo& f : Fields())
    if (f.name == field) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view op) const {
  for (const OperationInfo& o : Operations())
    if (o.name == op) return &o;
  return nullptr;
}

namespace {
std::map<std::string, TypeInfo*, std::less<>>& Types() {
  // Built on first use, so registrations running during static initialisation find a constructed
  // map. The transparent comparison lets a string_view be looked up without making a string.
  static std::map<std::string, TypeInfo*, std::less<>> types;
  return types;
}
}  // namespace

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& types = Types();
  auto it = types.find(name);
  return it == types.end() ? nullptr : it->second;
}

void TypeRegistry::Add(TypeInfo& type) {
  // emplace leaves an existing entry alone, so the first type keeps a contested name. Adding the
  // same type again is silent.
  auto [it, inserted] = Types().emplace(type.name, &type);
  if (!inserted && it->second != &type)
    Log::Write("type registry: \"", type.name, "\" is registered twice");
}

std::string DemangledName(const std::type_info& t) {
  int status = 0;
  // The demangler allocates its result with malloc, hence free as the deleter. On failure the raw
  // name is returned.
  std::unique_ptr<char, void (*)(void*)> p(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status),
                                           std::free);
  return status == 0 && p ? std::string(p.get()) : std::string(t.name());
}

}  // namespace engine
