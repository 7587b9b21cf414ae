/*
 * Hands tween requests to the current runtime's TweenSystem and does the spline arithmetic for
 * paths. Starting, stopping and counting look the system up on each call; without one, starts and
 * stops do nothing and counts are 0. The path geometry needs no system: PutOnPath and PathLength
 * both build on PointOnPath, so placement and measured length follow the same curve.
 */
#include "tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Runtime.h"
#include "core/Transform.h"
#include "tween/TweenPath.h"
#include "tween/TweenSystem.h"

namespace engine {
namespace {

TweenSystem* Tweens() {
  return Runtime::HasCurrent() ? Runtime::Current().Get<TweenSystem>() : nullptr;
}

void Start(GameObject& g, TweenKind kind, TweenArgs&& args) {
  if (TweenSystem* s = Tweens()) s->Add(g, kind, std::move(args));
}

// At t = 0 the terms reduce to p1 and at t = 1 to p2, so neighbouring segments meet exactly at the
// points; p0 and p3 only shape the bend between.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3 +
                 (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 + (-p0 + p2) * t + 2.0f * p1);
}

constexpr int kLengthSamplesPerSegment = 16;

}  // namespace

void Tween::MoveTo(GameObject& g, TweenArgs args) {
  // MoveToPath starts the same TweenKind::Move, so path fields left in reused args are cleared
  // here and cannot travel with a plain move.
  args.path.clear();
  args.pathName.clear();
  Start(g, TweenKind::Move, std::move(args));
}

void Tween::MoveToPath(GameObject& g, TweenArgs args) {
  if (args.path.empty() && args.pathName.empty()) {
    Log::Write(g.name, ": a path move needs points or a path name");
    return;
  }
  Start(g, TweenKind::Move, std::move(args));
}

void Tween::ScaleTo(GameObject& g, TweenArgs args) {
  Start(g, TweenKind::Scale, std::move(args));
}
void Tween::RotateTo(GameObject& g, TweenArgs args) {
  Start(g, TweenKind::Rotate, std::move(args));
}
void Tween::PunchPosition(GameObject& g, TweenArgs args) {
  Start(g, TweenKind::PunchPosition, std::move(args));
}
void Tween::PunchScale(GameObject& g, TweenArgs args) {
  Start(g, TweenKind::PunchScale, std::move(args));
}
void Tween::ShakePosition(GameObject& g, TweenArgs args) {
  // Reduced shake (a comfort setting) scales the amount on every axis.
  if (const float k = Runtime::HasCurrent() ? Runtime::Current().shakeScale : 1.0f; k != 1.0f) {
    // Only the values that are set get scaled, an unset axis stays unset: with k = 0.5, a `to` of
    // (2, 0, 4) becomes (1, 0, 2).
    if (args.to) *args.to *= k;
    for (std::optional<float>* axis : {&args.x, &args.y, &args.z})
      if (*axis) **axis *= k;
  }
  Start(g, TweenKind::ShakePosition, std::move(args));
}
void Tween::FadeTo(GameObject& g, TweenArgs args) {
  Start(g, TweenKind::Fade, std::move(args));
}
void Tween::ValueTo(GameObject& g, TweenArgs args) {
  Start(g, TweenKind::Value, std::move(args));
}

void Tween::Stop(GameObject& g) {
  // The three arguments of the system's Stop are filters for object, kind and name; a null one
  // does not restrict, so StopAll passes three nulls.
  if (TweenSystem* s = Tweens()) s->Stop(&g, nullptr, nullptr);
}

void Tween::Stop(GameObject& g, TweenKind kind) {
  if (TweenSystem* s = Tweens()) s->Stop(&g, &kind, nullptr);
}

void Tween::StopByName(std::string_view name) {
  const std::string n(name);
  if (TweenSystem* s = Tweens()) s->Stop(nullptr, nullptr, &n);
}

void Tween::StopAll() {
  if (TweenSystem* s = Tweens()) s->Stop(nullptr, nullptr, nullptr);
}

int Tween::Count(const GameObject& g) {
  const TweenSystem* s = Tweens();
  return s ? s->Count(&g) : 0;
}

int Tween::Count() {
  const TweenSystem* s = Tweens();
  return s ? s->Count(nullptr) : 0;
}

Vec3 Tween::PointOnPath(const std::vector<Vec3>& pts, float fraction) {
  if (pts.empty()) return Vec3(0);
  if (pts.size() == 1) return pts.front();
  const std::size_t count = pts.size();
  const int n = static_cast<int>(count) - 1;  // segments
  // Control list: one extra point before the first and after the last.
  const bool closed = pts.front() == pts.back();
  // A closed list holds its first point twice, so the neighbour across the seam is the second to
  // last point, not the last. In an open path of two points the mirrored ends are evenly spaced,
  // which makes the curve a straight line at even speed.
  const Vec3 before = closed ? pts[count - 2] : pts[0] + (pts[0] - pts[1]);
  const Vec3 after = closed ? pts[1] : pts[count - 1] + (pts[count - 1] - pts[count - 2]);
  auto control = [&](int i) -> const Vec3& {  // i runs -1 .. count
    if (i < 0) return before;
    if (i >= static_cast<int>(count)) return after;
    return pts[static_cast<std::size_t>(i)];
  };
  const float scaled = fraction * static_cast<float>(n);
  // With 5 points n is 4: fraction 0.6 scales to 2.4, giving segment 2 and u = 0.4. Fraction 1
  // scales to 4, which the clamp brings back to segment 3 with u = 1, the last point; without it
  // the control indices would run past the end.
  const int seg = std::clamp(static_cast<int>(std::floor(scaled)), 0, n - 1);
  const float u = scaled - static_cast<float>(seg);
  return CatmullRom(control(seg - 1), control(seg), control(seg + 1), control(seg + 2), u);
}

void Tween::PutOnPath(GameObject& g, const std::vector<Vec3>& points, float fraction) {
  PutOnPath(g.transform(), points, fraction);
}

void Tween::PutOnPath(Transform& t, const std::vector<Vec3>& points, float fraction) {
  // PointOnPath answers an empty list with the origin; this check keeps the object where it is
  // instead.
  if (points.empty()) return;
  t.SetPosition(PointOnPath(points, fraction));
}

float Tween::PathLength(const std::vector<Vec3>& points) {
  if (points.size() < 2) return 0;
  // Three points make 2 segments and 32 chords. Every 16th sample falls on a path point, and the
  // sum of chords comes out slightly short on bends.
  const int samples = static_cast<int>(points.size() - 1) * kLengthSamplesPerSegment;
  float len = 0;
  Vec3 prev = points.front();
  for (int i = 1; i <= samples; ++i) {
    const Vec3 p = PointOnPath(points, static_cast<float>(i) / static_cast<float>(samples));
    len += glm::length(p - prev);
    prev = p;
  }
  return len;
}

std::vector<Vec3> Tween::GetPath(std::string_view name) {
  TweenSystem* s = Tweens();
  if (TweenPath* p = s ? s->FindPath(name) : nullptr) return p->Points();
  Log::Write("tween: no path named \"", name, "\"");
  return {};
}

}  // namespace engine
