/*
 * Reads a tween's settings from a JSON object into TweenArgs, one key at a time. Parse resets the
 * output, then sends each key to the field it names, with small helpers converting numbers, flags
 * and texts; a key it does not know is reported through the context. Remap later passes the object
 * references that Parse filled to a mapping function.
 */
#include "tween/TweenArgs.h"

namespace engine {
namespace {

void Target(Ref<GameObject>& out, const nlohmann::json& v, FieldContext& ctx) {
  FieldTraits<Ref<GameObject>>::Parse(out, v, ctx);
}

Arg ParseArg(const nlohmann::json& a, FieldContext& ctx) {
  // Null means no parameter and is accepted without a complaint.
  if (a.is_null()) return {};
  if (Arg out; detail::ParseArg(a, out)) return out;
  ctx.Fail("oncompleteparams is a number, a text or a bool, got " + a.dump());
  return {};
}

}  // namespace

void FieldTraits<TweenArgs>::Parse(TweenArgs& out, const nlohmann::json& v, FieldContext& ctx) {
  if (!v.is_object()) ctx.Fail("expected a tween object, got " + v.dump());
  // References resolve once the whole file is built, into these very fields: fill `out`.
  out = TweenArgs{};
  TweenArgs& a = out;
  auto number = [&](const nlohmann::json& x) { return detail::Number(x, ctx); };
  auto flag = [&](const nlohmann::json& x) {
    bool b = false;
    FieldTraits<bool>::Parse(b, x, ctx);
    return b;
  };
  auto text = [&](const nlohmann::json& x) {
    std::string s;
    FieldTraits<std::string>::Parse(s, x, ctx);
    return s;
  };
  // nlohmann::json walks an object's keys in sorted order, not file order. Where several keys fill
  // one field the last in the alphabet wins: "scale" overrides "position" in `to`, and "pathname"
  // overrides a text given as "path".
  for (const auto& [key, x] : v.items()) {
    if (key == "position" || key == "scale" || key == "rotation") {
      a.to = detail::Vector<3>(x, ctx);
    } else if (key == "amount") {
      if (x.is_number())
        a.amount = number(x);
      else
        a.to = detail::Vector<3>(x, ctx);
    } else if (key == "to") {
      // The JSON type picks the field: a plain number is the end of a value tween, anything else
      // is read as a three-part vector.
      if (x.is_number())
        a.valueTo = number(x);
      else
        a.to = detail::Vector<3>(x, ctx);
    } else if (key == "x") {
      a.x = number(x);
    } else if (key == "y") {
      a.y = number(x);
    } else if (key == "z") {
      a.z = number(x);
    } else if (key == "time") {
      a.time = number(x);
    } else if (key == "speed") {
      a.speed = number(x);
    } else if (key == "delay") {
      a.delay = number(x);
    } else if (key == "easetype") {
      EaseType e{};
      FieldTraits<EaseType>::Parse(e, x, ctx);
      a.ease = e;
    } else if (key == "looptype") {
      FieldTraits<LoopType>::Parse(a.loop, x, ctx);
    } else if (key == "islocal") {
      a.isLocal = flag(x);
    } else if (key == "ignoretimescale") {
      a.ignoreTimeScale = flag(x);
    } else if (key == "name") {
      a.name = text(x);
    } else if (key == "path") {
      // A text here is the name of a path, anything else is read as the list of points itself.
      if (x.is_string())
        a.pathName = x.get<std::string>();
      else
        FieldTraits<std::vector<Vec3>>::Parse(a.path, x, ctx);
    } else if (key == "pathname") {
      a.pathName = text(x);
    } else if (key == "movetopath") {
      a.moveToPath = flag(x);
    } else if (key == "orienttopath") {
      a.orientToPath = flag(x);
    } else if (key == "from") {
      a.from = number(x);
    } else if (key == "alpha") {
      a.alpha = number(x);
    } else if (key == "includechildren") {
      a.includeChildren = flag(x);
    } else if (key == "onstart") {
      a.onStart = text(x);
    } else if (key == "onstarttarget") {
      // Parsed in place, not through a local as flags and texts are, because the reference is
      // resolved only after this function has returned.
      Target(a.onStartTarget, x, ctx);
    } else if (key == "onupdate") {
      a.onUpdate = text(x);
    } else if (key == "onupdatetarget") {
      Target(a.onUpdateTarget, x, ctx);
    } else if (key == "oncomplete") {
      a.onComplete = text(x);
    } else if (key == "oncompletetarget") {
      Target(a.onCompleteTarget, x, ctx);
    } else if (key == "oncompleteparams") {
      a.onCompleteParams = ParseArg(x, ctx);
    } else {
      ctx.Fail("unknown tween key \"" + key + "\"");
    }
  }
}

// Covers the three object references that Parse can fill. A new key holding a reference needs its
// line here too, or its field would be left out of the mapping.
void FieldTraits<TweenArgs>::Remap(TweenArgs& a, const RemapFn& map) {
  FieldTraits<Ref<GameObject>>::Remap(a.onStartTarget, map);
  FieldTraits<Ref<GameObject>>::Remap(a.onUpdateTarget, map);
  FieldTraits<Ref<GameObject>>::Remap(a.onCompleteTarget, map);
}

}  // namespace engine
