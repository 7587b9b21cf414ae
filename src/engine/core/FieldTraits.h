#pragma once
// How scene files spell field values. Include this (not just TypeRegistry.h) in a file that
// registers fields. Other engine layers add traits for their own types (clips, textures).
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Json.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace engine {

// Names for an enum's values in scene files; specialise with a `names` array to allow them.
// Plain numbers are always accepted.
template <class E>
struct EnumNames {
  static constexpr const char* const* names = nullptr;
  static constexpr int count = 0;
};

namespace detail {
inline float Number(const nlohmann::json& v, FieldContext& ctx) {
  if (!v.is_number()) ctx.Fail("expected a number, got " + v.dump());
  float out = 0;
  if (!JsonNumberAs(v, out)) ctx.Fail("the number " + v.dump() + " is out of range");
  return out;
}
template <int N>
glm::vec<N, float> Vector(const nlohmann::json& v, FieldContext& ctx) {
  if (!v.is_array() || v.size() != N)
    ctx.Fail("expected an array of " + std::to_string(N) + " numbers, got " + v.dump());
  glm::vec<N, float> out;
  for (int i = 0; i < N; ++i) out[i] = Number(v[static_cast<std::size_t>(i)], ctx);
  return out;
}
Color ParseColor(const nlohmann::json& v, FieldContext& ctx);
// An operation's argument: a whole number that fits an int, another number that fits a float,
// a text or true/false. False (leaving `out`) for anything else.
bool ParseArg(const nlohmann::json& v, Arg& out);
}  // namespace detail

template <>
struct FieldTraits<bool> {
  static constexpr bool kHasRefs = false;
  static void Parse(bool& out, const nlohmann::json& v, FieldContext& ctx) {
    if (!v.is_boolean()) ctx.Fail("expected true or false, got " + v.dump());
    out = v.get<bool>();
  }
};

template <class N>
struct FieldTraits<N, std::enable_if_t<std::is_arithmetic_v<N> && !std::is_same_v<N, bool>>> {
  static constexpr bool kHasRefs = false;
  static void Parse(N& out, const nlohmann::json& v, FieldContext& ctx) {
    if (!v.is_number()) ctx.Fail("expected a number, got " + v.dump());
    if constexpr (std::is_integral_v<N>) {
      if (!v.is_number_integer()) ctx.Fail("expected a whole number, got " + v.dump());
    }
    if (!JsonNumberAs(v, out)) ctx.Fail("the number " + v.dump() + " is out of range");
  }
};

// A number field that sizes work (counts, resolutions, octaves) with the values it accepts:
//   t.Field("octaves", &Terrain::octaves, 1, 16);
template <class N>
void ParseNumberIn(N& out, const nlohmann::json& v, FieldContext& ctx, N min, N max) {
  N value{};
  FieldTraits<N>::Parse(value, v, ctx);
  if (!(value >= min && value <= max))
    ctx.Fail("expected a number from " + nlohmann::json(min).dump() + " to " +
             nlohmann::json(max).dump() + ", got " + v.dump());
  out = value;
}

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static constexpr bool kHasRefs = false;
  static void Parse(E& out, const nlohmann::json& v, FieldContext& ctx) {
    // A number must name one of the values (any value from 0 when the names are not listed).
    if (int n = 0; v.is_number_integer() && JsonNumberAs(v, n) && n >= 0 &&
                   (EnumNames<E>::count == 0 || n < EnumNames<E>::count)) {
      out = static_cast<E>(n);
      return;
    }
    if (v.is_string()) {
      for (int i = 0; i < EnumNames<E>::count; ++i) {
        if (v.get<std::string>() == EnumNames<E>::names[i]) {
          out = static_cast<E>(i);
          return;
        }
      }
    }
    ctx.Fail("unknown value " + v.dump());
  }
};

template <>
struct FieldTraits<std::string> {
  static constexpr bool kHasRefs = false;
  static void Parse(std::string& out, const nlohmann::json& v, FieldContext& ctx) {
    if (!v.is_string()) ctx.Fail("expected a text, got " + v.dump());
    out = v.get<std::string>();
  }
};

template <int N>
struct FieldTraits<glm::vec<N, float>> {
  static constexpr bool kHasRefs = false;
  static void Parse(glm::vec<N, float>& out, const nlohmann::json& v, FieldContext& ctx) {
    out = detail::Vector<N>(v, ctx);
  }
};

// A rotation is written as Euler angles in degrees.
template <>
struct FieldTraits<Quat> {
  static constexpr bool kHasRefs = false;
  static void Parse(Quat& out, const nlohmann::json& v, FieldContext& ctx) {
    out = EulerToQuat(detail::Vector<3>(v, ctx));
  }
};

// [r, g, b], [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldTraits<Color> {
  static constexpr bool kHasRefs = false;
  static void Parse(Color& out, const nlohmann::json& v, FieldContext& ctx) {
    out = detail::ParseColor(v, ctx);
  }
};

// A reference is the scene path of an object ("HUD/PauseButton"), or null for none.
// For a component reference the object must carry a component of that type.
template <class T>
struct FieldTraits<Ref<T>> {
  static constexpr bool kHasRefs = true;
  static void Parse(Ref<T>& out, const nlohmann::json& v, FieldContext& ctx) {
    if (v.is_null()) {
      out.reset();
      return;
    }
    if (!v.is_string()) ctx.Fail("expected an object path, got " + v.dump());
    Ref<T>* target = &out;
    ctx.Refer(v.get<std::string>(), [target](GameObject* g) -> std::string {
      if constexpr (std::is_same_v<T, GameObject>) {
        *target = g;
        return {};
      } else {
        T* c = g->GetComponent<T>();
        if (!c) return "has no " + TypeOf<T>().name;
        *target = c;
        return {};
      }
    });
  }
  static void Remap(Ref<T>& r, const RemapFn& map) {
    if (T* p = r.get()) r = static_cast<T*>(map(p));
  }
};

template <class M>
struct FieldTraits<std::vector<M>> {
  static constexpr bool kHasRefs = FieldTraits<M>::kHasRefs;
  static void Parse(std::vector<M>& out, const nlohmann::json& v, FieldContext& ctx) {
    if (!v.is_array()) ctx.Fail("expected a list, got " + v.dump());
    out.clear();
    out.resize(v.size());  // sized first: references keep pointing at their element
    for (std::size_t i = 0; i < v.size(); ++i) FieldTraits<M>::Parse(out[i], v[i], ctx);
  }
  static void Remap(std::vector<M>& list, const RemapFn& map) {
    if constexpr (FieldTraits<M>::kHasRefs)
      for (M& m : list) FieldTraits<M>::Remap(m, map);
  }
};

}  // namespace engine
