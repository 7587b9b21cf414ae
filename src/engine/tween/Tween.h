#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "tween/TweenArgs.h"

namespace engine {

class GameObject;
class Transform;

// The tweening facility: timed changes of an object's position, scale, rotation or alpha, value
// tweens and path placement, stepped once per frame on scaled time by the TweenSystem. A tween
// of an object that is destroyed ends silently, with no completion call.
class Tween {
 public:
  static constexpr float kDefaultTime = 1.0f;

  // Moves to `to` (x, y, z for single axes) in `time`, or at `speed` units per second.
  static void MoveTo(GameObject& g, TweenArgs args);
  // Moves along args.path or the named path args.pathName, through its points by the same
  // spline as PointOnPath; `speed` is measured along the curve.
  static void MoveToPath(GameObject& g, TweenArgs args);
  static void ScaleTo(GameObject& g, TweenArgs args);
  static void RotateTo(GameObject& g, TweenArgs args);  // `to` in Euler degrees
  // A shove by `to` (or x, y, z) that swings back to where it started; added on top of other
  // motion, so it combines with a move.
  static void PunchPosition(GameObject& g, TweenArgs args);
  static void PunchScale(GameObject& g, TweenArgs args);
  // Random jolts up to `to` (or x, y, z) per axis, dying out over the time, then back.
  static void ShakePosition(GameObject& g, TweenArgs args);
  // Fades the Fadeable components of the object (and its descendants) to the target alpha.
  static void FadeTo(GameObject& g, TweenArgs args);
  // From args.from to args.valueTo; each frame's value goes to onUpdate / onUpdateFn. The
  // object owns the tween (it ends with the object) and is the default call target.
  static void ValueTo(GameObject& g, TweenArgs args);

  // Stops without completion calls; a stopped punch or shake takes its offset back.
  static void Stop(GameObject& g);
  static void Stop(GameObject& g, TweenKind kind);
  static void StopByName(std::string_view name);
  static void StopAll();
  static int Count(const GameObject& g);
  static int Count();

  // The point at `fraction` of the path through `points`: a uniform Catmull-Rom spline with
  // one extra control point at each end (first + (first - second), last + (last - second to
  // last)); a path whose first and last points coincide is closed and takes its neighbours
  // round the loop instead. With n = points - 1 segments, fraction f lies in segment
  // min(floor(f n), n - 1) at local parameter f n - segment, so every segment gets the same
  // share whatever its length. 0 is the first point, 1 the last; beyond them the end
  // segments' curves run on.
  static Vec3 PointOnPath(const std::vector<Vec3>& points, float fraction);
  // Puts the object at PointOnPath (world space).
  static void PutOnPath(GameObject& g, const std::vector<Vec3>& points, float fraction);
  static void PutOnPath(Transform& t, const std::vector<Vec3>& points, float fraction);
  // Length along the curve, sampled.
  static float PathLength(const std::vector<Vec3>& points);
  // The points of a named path (TweenPath); empty, with a log line, for an unknown name.
  static std::vector<Vec3> GetPath(std::string_view name);
};

}  // namespace engine
