/*
 * Keeps a record for each requested tween and advances the live ones on every Animate call. Add
 * stores the request; Update waits out the delay, captures the start values, then turns elapsed
 * time into eased progress and writes it to the transform, the fadeables or the callbacks. During
 * an update, stopped records are only marked dead and new ones wait in incoming_, so callbacks may
 * add or stop tweens without disturbing the loop. Named paths sit in a list of their own, searched
 * from the newest.
 */
#include "tween/TweenSystem.h"

#include <algorithm>

#include "core/Fadeable.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Scene.h"
#include "core/Time.h"
#include "core/Transform.h"
#include "tween/Tween.h"
#include "tween/TweenPath.h"

namespace engine {

struct TweenSystem::Record {
  Ref<GameObject> target;
  TweenKind kind = TweenKind::Move;
  TweenArgs args;
  // Whether a target was set when the tween was added. A reference gone empty looks like one never
  // given, so these flags tell a lost target, whose call is skipped, from an absent one, which
  // falls back to the tweened object.
  bool completeTargetGiven = false;
  bool updateTargetGiven = false;
  bool startTargetGiven = false;
  // A record stopped during an update stays in its list until the sweep, so the reference Update
  // holds outlives a callback that stops the tween.
  bool dead = false;
  bool started = false;
  bool forward = true;
  float elapsed = 0;   // in the current cycle, delay included
  float duration = 0;  // of one cycle
  EaseType ease = EaseType::EaseOutQuad;
  // Captured when the tween starts.
  Vec3 from{0}, to{0};
  Quat fromRot{1, 0, 0, 0}, toRot{1, 0, 0, 0};
  std::vector<Vec3> path;
  Vec3 applied{0};  // offset a punch or shake has added so far
  struct Fade {
    Ref<Component> component;
    float from;
  };
  std::vector<Fade> fades;
  float fadeTo = 0;
};

namespace {

// With a base of (1, 2, 3), no `to` and y = 5 the goal is (1, 5, 3); with `to` at the origin as
// well it is (0, 5, 0).
Vec3 Goal(const TweenArgs& a, const Vec3& base) {
  Vec3 v = a.to.value_or(base);
  if (a.x) v.x = *a.x;
  if (a.y) v.y = *a.y;
  if (a.z) v.z = *a.z;
  return v;
}

Fadeable* AsFadeable(Component* c) {
  return c ? dynamic_cast<Fadeable*>(c) : nullptr;
}

// Stores each component's own alpha, so parts that begin at different values all blend to the
// shared target. Inactive children are collected too.
void CollectFades(GameObject& g, bool children, std::vector<TweenSystem::Record::Fade>& out) {
  for (const auto& c : g.components())
    if (Fadeable* f = AsFadeable(c.get())) out.push_back({c.get(), f->alpha()});
  if (!children) return;
  for (Transform* t : g.transform().children()) CollectFades(t->gameObject(), true, out);
}

Vec3 Position(const GameObject& g, bool local) {
  return local ? g.transform().localPosition() : g.transform().position();
}

void SetPosition(GameObject& g, bool local, const Vec3& p) {
  if (local)
    g.transform().SetLocalPosition(p);
  else
    g.transform().SetPosition(p);
}

// Takes back what a punch or shake added, so a replaced or stopped one leaves no offset.
void Unwind(TweenSystem::Record& r) {
  GameObject* g = r.target.get();
  if (!g || r.applied == Vec3(0)) return;
  if (r.kind == TweenKind::PunchScale) {
    // Subtracts only this tween's share, so scale changes made meanwhile by other code survive.
    g->transform().SetLocalScale(g->transform().localScale() - r.applied);
  } else if (r.kind == TweenKind::PunchPosition || r.kind == TweenKind::ShakePosition) {
    SetPosition(*g, r.args.isLocal, Position(*g, r.args.isLocal) - r.applied);
  }
  r.applied = Vec3(0);
}

}  // namespace

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

void TweenSystem::Add(GameObject& g, TweenKind kind, TweenArgs args) {
  auto r = std::make_unique<Record>();
  r->target = &g;
  r->kind = kind;
  // These must be read before args is moved into the record.
  r->completeTargetGiven = static_cast<bool>(args.onCompleteTarget);
  r->updateTargetGiven = static_cast<bool>(args.onUpdateTarget);
  r->startTargetGiven = static_cast<bool>(args.onStartTarget);
  const bool shove = kind == TweenKind::PunchPosition || kind == TweenKind::PunchScale ||
                     kind == TweenKind::ShakePosition;
  r->ease = args.ease.value_or(shove ? EaseType::Linear : EaseType::EaseOutQuad);
  r->args = std::move(args);
  // Leaves at most one live record per object and kind. Both lists are searched, because a
  // callback may have queued one in this same update. Only punches and shakes are taken back; a
  // replaced move leaves the object where it got to.
  for (auto* list : {&active_, &incoming_}) {
    for (auto& old : *list) {
      if (old->dead || old->kind != kind || old->target.get() != &g) continue;
      Unwind(*old);
      old->dead = true;
    }
  }
  (updating_ ? incoming_ : active_).push_back(std::move(r));
}

// A null filter matches everything, and the given ones must all match, so three nulls stop every
// tween.
void TweenSystem::Stop(const GameObject* g, const TweenKind* kind, const std::string* name) {
  for (auto* list : {&active_, &incoming_}) {
    for (auto& r : *list) {
      if (r->dead) continue;
      if (g && r->target.get() != g) continue;
      if (kind && r->kind != *kind) continue;
      if (name && r->args.name != *name) continue;
      Unwind(*r);
      r->dead = true;
    }
  }
  // Erasing during an update would shift active_ under Animate's index and could free the record
  // being updated.
  if (!updating_)
    active_.erase(
        std::remove_if(active_.begin(), active_.end(), [](const auto& r) { return r->dead; }),
        active_.end());
}

// Tweens whose object has gone are left out, even before Update has marked them dead.
int TweenSystem::Count(const GameObject* g) const {
  int n = 0;
  for (const auto* list : {&active_, &incoming_})
    for (const auto& r : *list)
      if (!r->dead && r->target && (!g || r->target.get() == g)) ++n;
  return n;
}

// Drops the records outright: no offset is taken back and no completion is called.
void TweenSystem::SceneUnloading(Scene&) {
  active_.clear();
  incoming_.clear();
}

void TweenSystem::Animate(float dt) {
  updating_ = true;
  for (std::size_t i = 0; i < active_.size(); ++i) {
    Record& r = *active_[i];
    if (!r.dead) Update(r, dt);
  }
  updating_ = false;
  active_.erase(
      std::remove_if(active_.begin(), active_.end(), [](const auto& r) { return r->dead; }),
      active_.end());
  // Queued tweens join after the loop, so their first step comes with the next Animate; those
  // stopped while waiting are dropped.
  for (auto& r : incoming_)
    if (!r->dead) active_.push_back(std::move(r));
  incoming_.clear();
}

void TweenSystem::Update(Record& r, float dt) {
  GameObject* g = r.target.get();
  if (!g || g->destroyQueued()) {
    r.dead = true;  // the object went: no calls, nothing to put back
    return;
  }
  const TweenArgs& a = r.args;
  r.elapsed += a.ignoreTimeScale ? Time::unscaledDeltaTime() : dt;
  if (r.elapsed < a.delay) return;

  auto call = [&](const std::string& op, const Ref<GameObject>& target, bool given,
                  const Arg& arg) {
    if (op.empty()) return;
    GameObject* to = given ? target.get() : r.target.get();
    if (to) to->SendMessage(op, arg);
  };

  // Start values are read once the delay has passed, not when the tween was added, so it sets off
  // from wherever the object is by then.
  if (!r.started) {
    r.started = true;
    Transform& t = g->transform();
    switch (r.kind) {
      case TweenKind::Move:
        r.from = Position(*g, a.isLocal);
        if (!a.path.empty() || !a.pathName.empty()) {
          r.path = a.path.empty() ? Tween::GetPath(a.pathName) : a.path;
          // Without this extra point the object would jump to the path's first point.
          if (a.moveToPath && !r.path.empty() && r.path.front() != r.from)
            r.path.insert(r.path.begin(), r.from);
          // An empty path makes the goal the start, so the object stays put.
          r.to = r.path.empty() ? r.from : r.path.back();
        } else {
          r.to = Goal(a, r.from);
        }
        break;
      case TweenKind::Scale:
        r.from = t.localScale();
        r.to = Goal(a, r.from);
        break;
      case TweenKind::Rotate: {
        r.fromRot = a.isLocal ? t.localRotation() : t.rotation();
        const Vec3 euler = a.isLocal ? t.localEulerAngles() : t.eulerAngles();
        r.toRot = EulerToQuat(Goal(a, euler));
        break;
      }
      case TweenKind::PunchPosition:
      case TweenKind::PunchScale:
      case TweenKind::ShakePosition:
        // The base is zero rather than the current value, since this is an amount to add: an axis
        // not given gets no push.
        r.to = Goal(a, Vec3(0));
        break;
      case TweenKind::Fade:
        CollectFades(*g, a.includeChildren, r.fades);
        // `alpha` wins over `amount`; with neither, the fade goes to 0.
        r.fadeTo = a.alpha.value_or(a.amount.value_or(0));
        break;
      case TweenKind::Value:
        break;
    }
    // A move of 10 units at speed 5 lasts 2 seconds. Other kinds, and a speed of zero or less, use
    // the time.
    if (a.speed && *a.speed > 0 && r.kind == TweenKind::Move) {
      const float dist = r.path.empty() ? glm::length(r.to - r.from) : Tween::PathLength(r.path);
      r.duration = dist / *a.speed;
    } else {
      r.duration = a.time.value_or(Tween::kDefaultTime);
    }
    if (a.onStartFn) a.onStartFn();
    call(a.onStart, a.onStartTarget, r.startTargetGiven, {});
    // The start calls may have stopped this tween or destroyed its object, so check before writing
    // to it.
    if (r.dead || !r.target) return;
  }

  // Time beyond the delay counts at once: with a delay of 0.5, an elapsed time of 0.75 and a
  // duration of 1, run and t are both 0.25. A duration of zero or less finishes on the first step
  // and avoids the division.
  const float run = r.elapsed - a.delay;
  const bool cycleDone = r.duration <= 0 || run >= r.duration;
  const float t = cycleDone ? 1.0f : run / r.duration;
  // The way back eases the mirrored progress, so t = 0.25 gives p = 0.75 and the object retraces
  // the same curve.
  const float p = r.forward ? t : 1 - t;
  const float e = Ease::Evaluate(r.ease, p);
  Transform& tr = g->transform();
  switch (r.kind) {
    case TweenKind::Move: {
      const Vec3 pos = r.path.empty() ? glm::mix(r.from, r.to, e) : Tween::PointOnPath(r.path, e);
      SetPosition(*g, a.isLocal, pos);
      if (a.orientToPath && !r.path.empty()) {
        // Aims at a point slightly further along, capped at the end of the path. Once that point
        // and the object coincide there is no direction left, and the last rotation stays.
        const Vec3 ahead = Tween::PointOnPath(r.path, std::min(e + 0.01f, 1.0f));
        const Vec3 world = a.isLocal && tr.parent() ? tr.parent()->TransformPoint(ahead) : ahead;
        if (glm::length(world - tr.position()) > 1e-5f) tr.LookAt(world);
      }
      break;
    }
    case TweenKind::Scale:
      tr.SetLocalScale(glm::mix(r.from, r.to, e));
      break;
    case TweenKind::Rotate: {
      // slerp takes the shorter way round, so a goal 270 degrees ahead is reached by turning 90
      // degrees back.
      const Quat q = glm::slerp(r.fromRot, r.toRot, e);
      a.isLocal ? tr.SetLocalRotation(q) : tr.SetRotation(q);
      break;
    }
    case TweenKind::PunchPosition:
    case TweenKind::PunchScale:
    case TweenKind::ShakePosition: {
      // Stays zero on the last step of a cycle, so a finished punch or shake leaves nothing
      // behind.
      Vec3 offset(0);
      if (!cycleDone) {
        if (r.kind == TweenKind::ShakePosition) {
          const float left = 1 - e;
          offset = r.to *
                   Vec3(Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f),
                        Random::Range(-1.0f, 1.0f)) *
                   left;
        } else {
          offset = r.to * Ease::PunchCurve(e);
        }
      }
      // Adds only the change since the last step, which lets a punch run on top of a move: with
      // 0.25 applied and a new offset of 0.75, the object shifts by 0.5.
      const Vec3 delta = offset - r.applied;
      r.applied = offset;
      if (r.kind == TweenKind::PunchScale)
        tr.SetLocalScale(tr.localScale() + delta);
      else
        SetPosition(*g, a.isLocal, Position(*g, a.isLocal) + delta);
      break;
    }
    case TweenKind::Fade:
      for (auto& f : r.fades)
        if (Fadeable* x = AsFadeable(f.component.get())) x->SetAlpha(glm::mix(f.from, r.fadeTo, e));
      break;
    case TweenKind::Value: {
      const float value = glm::mix(a.from, a.valueTo, e);
      if (a.onUpdateFn) a.onUpdateFn(value);
      call(a.onUpdate, a.onUpdateTarget, r.updateTargetGiven, value);
      break;
    }
  }
  // A value callback may have stopped the tween during this step; it then gets no completion call.
  if (!cycleDone || r.dead) return;

  // Settled before the completion calls, so a handler that starts the same kind again finds this
  // one already ended, and one that stops a loop is not overruled.
  if (a.loop == LoopType::None) {
    r.dead = true;
  } else {
    // The next cycle waits out the delay again; a loop starts over, a ping-pong turns round.
    r.elapsed = 0;
    if (a.loop == LoopType::PingPong) r.forward = !r.forward;
  }
  if (!r.target) return;
  if (a.onCompleteFn) a.onCompleteFn();
  call(a.onComplete, a.onCompleteTarget, r.completeTargetGiven, a.onCompleteParams);
}

// Registering a path again moves it to the end, making it the newest; references to paths that
// have gone are cleared in the same pass.
void TweenSystem::RegisterPath(TweenPath& path) {
  paths_.erase(std::remove_if(paths_.begin(), paths_.end(),
                              [&](const Ref<TweenPath>& p) { return !p || p.get() == &path; }),
               paths_.end());
  paths_.emplace_back(&path);
}

void TweenSystem::UnregisterPath(TweenPath& path) {
  paths_.erase(std::remove_if(paths_.begin(), paths_.end(),
                              [&](const Ref<TweenPath>& p) { return !p || p.get() == &path; }),
               paths_.end());
}

// Names are compared as they are now, so a renamed path is found without registering again.
TweenPath* TweenSystem::FindPath(std::string_view name) const {
  // The newest registration of a name wins.
  for (auto it = paths_.rbegin(); it != paths_.rend(); ++it)
    if (TweenPath* p = it->get(); p && p->PathName() == name) return p;
  return nullptr;
}

}  // namespace engine
