#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/FieldTraits.h"
#include "core/Math.h"
#include "tween/Ease.h"

namespace engine {

// What a tween does at the end of a cycle: stop, start over, or run back.
enum class LoopType { None, Loop, PingPong };

template <>
struct EnumNames<LoopType> {
  static constexpr const char* names[] = {"none", "loop", "pingPong"};
  static constexpr int count = 3;
};

// The channel a tween drives. A new tween of a kind on an object replaces the earlier one of
// that kind on it.
enum class TweenKind { Move, Scale, Rotate, PunchPosition, PunchScale, ShakePosition, Fade, Value };

template <>
struct EnumNames<TweenKind> {
  static constexpr const char* names[] = {"move",       "scale",         "rotate", "punchPosition",
                                          "punchScale", "shakePosition", "fade",   "value"};
  static constexpr int count = 8;
};

// Everything a tween request may say; each kind reads the parts it needs. Written with
// designated initialisers in code:
//   Tween::MoveTo(deer, {.to = point, .speed = 10, .ease = EaseType::Linear,
//                        .onComplete = "moveDeer", .onCompleteTarget = &deer});
// and as a JSON object in scene files (see FieldTraits<TweenArgs>).
struct TweenArgs {
  // The goal: a point for moves, a local scale, Euler degrees for rotations, the amount of a
  // punch or shake. Single axes given in x, y, z win over `to`; an axis given by neither keeps
  // its value at the start (amounts: 0).
  std::optional<Vec3> to{};
  std::optional<float> x{}, y{}, z{};
  std::optional<float> time{};     // seconds of one cycle; kDefaultTime when neither time nor speed
  std::optional<float> speed{};    // units per second instead of a time (moves)
  float delay = 0;                 // seconds before the tween starts, and before each further cycle
  std::optional<EaseType> ease{};  // default: easeOutQuad, linear for punch and shake
  LoopType loop = LoopType::None;
  bool isLocal = false;  // moves, rotations and shakes in the parent's space
  bool ignoreTimeScale = false;
  std::string name{};  // for Tween::StopByName

  // Paths: the points, or a named path (TweenPath); moveToPath starts from where the object is.
  std::vector<Vec3> path{};
  std::string pathName{};
  bool moveToPath = true;
  bool orientToPath = false;

  // Value tweens.
  float from = 0;
  float valueTo = 0;

  // Fades: the target alpha ("alpha", or "amount" when no alpha is given), on the object's
  // Fadeable components and, with includeChildren, on its descendants'.
  std::optional<float> alpha{};
  std::optional<float> amount{};
  bool includeChildren = true;

  // Calls by name go to every component of the target object (GameObject::SendMessage); the
  // target defaults to the tweened object. A target given but gone by then is skipped.
  std::string onStart{};
  Ref<GameObject> onStartTarget{};
  std::string onUpdate{};  // value tweens: called with the value (a float) every frame
  Ref<GameObject> onUpdateTarget{};
  std::string onComplete{};  // at the end; for looping tweens at the end of every cycle
  Ref<GameObject> onCompleteTarget{};
  Arg onCompleteParams{};
  // Code callbacks, called while the tweened object exists.
  std::function<void()> onStartFn{};
  std::function<void(float)> onUpdateFn{};
  std::function<void()> onCompleteFn{};
};

// In a scene file the keys are the field names in lower case, as the game's calls spell them:
//   {"position": [0, 2, 5], "time": 1, "delay": 0.4, "easetype": "easeOutQuad", "looptype": "loop",
//    "oncomplete": "moveDeer", "oncompletetarget": "Deer1", "oncompleteparams": 3}
// "position", "scale", "rotation" and "amount" (a vector) all set `to`; a number under "amount"
// is a fade's amount.
template <>
struct FieldTraits<TweenArgs> {
  static constexpr bool kHasRefs = true;
  static void Parse(TweenArgs& out, const nlohmann::json& v, FieldContext& ctx);
  static void Remap(TweenArgs& a, const RemapFn& map);
};

}  // namespace engine
