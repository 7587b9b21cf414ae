/*
 * Plays clips by keeping one state per clip and moving the playhead of each enabled state once a
 * step. Step brings the states in line with the clip list, then Advance moves fades and playheads,
 * poses the objects and collects the events passed; these are called only after all states have
 * advanced. Such a call may itself play or stop clips, so a collected event carries its state's
 * generation, a counter that restarting or stopping a running state raises, and is dropped when
 * the two differ. The order of the states is also the blend order, later ones over earlier ones.
 */
#include "anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "anim/AnimationSystem.h"
#include "core/FieldTraits.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Runtime.h"
#include "core/Scene.h"
#include "core/Transform.h"

namespace engine {
namespace {

const bool registered = Register<Animation>("Animation", [](TypeBuilder<Animation>& t) {
  t.Field("clips", &Animation::clips);
  t.Field("clip", &Animation::clip);
  t.Field("playAutomatically", &Animation::playAutomatically);
  t.Field("wrapMode", &Animation::wrapMode);
  t.Op("Play", &Animation::PlayOp);
  t.Op("CrossFade", &Animation::CrossFadeOp);
  t.Op("Stop", &Animation::StopOp);
});

AnimationSystem* Animator() {
  return Runtime::HasCurrent() ? Runtime::Current().Get<AnimationSystem>() : nullptr;
}

// Events of more passes than this in one step are skipped: a clip a few frames long played
// very fast would otherwise call its events thousands of times in a frame.
constexpr std::int64_t kMaxPassesPerStep = 64;

}  // namespace

// registered_ is not copied, so the copy signs up with the system itself. The cached targets are
// dropped because they point at the transforms of the source's objects.
Animation::Animation(const Animation& other)
    : Component(other),
      clips(other.clips),
      clip(other.clip),
      playAutomatically(other.playAutomatically),
      wrapMode(other.wrapMode),
      states_(other.states_),
      built_(other.built_) {
  for (AnimationState& s : states_) {
    s.enabled = false;
    s.time = 0;
    s.playhead = 0;
    s.fresh = false;
    s.fadeSpeed = 0;
    s.weight = 1;
    s.targets.clear();
  }
}

WrapMode Animation::ModeOf(const AnimationClip& c) const {
  if (c.wrapMode != WrapMode::Default) return c.wrapMode;
  return wrapMode == WrapMode::Default ? WrapMode::Once : wrapMode;
}

// Rebuilds when the number of non-null clips changes or built_ was cleared. A state with the same
// name is carried over, so speed, playhead and fade survive. Wrap modes are resolved here, so a
// later change of wrapMode waits for the next rebuild.
void Animation::EnsureStates() {
  std::size_t usable = 0;
  for (const ClipRef& c : clips) usable += c ? 1 : 0;
  if (built_ && states_.size() == usable) return;
  std::vector<AnimationState> next;
  for (const ClipRef& c : clips) {
    if (!c) continue;
    AnimationState s;
    auto old = std::find_if(states_.begin(), states_.end(),
                            [&](const AnimationState& o) { return o.name == c->name; });
    if (old != states_.end()) s = *old;
    s.name = c->name;
    s.clip = c;
    s.wrapMode = ModeOf(*c);
    // Targets are indexed by track number, which means nothing in a replaced clip.
    s.targets.clear();
    next.push_back(std::move(s));
  }
  states_ = std::move(next);
  built_ = true;
}

std::vector<AnimationState>& Animation::states() {
  EnsureStates();
  return states_;
}

AnimationState* Animation::State(std::string_view name) {
  EnsureStates();
  for (AnimationState& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

void Animation::SetSpeed(std::string_view name, float speed) {
  if (AnimationState* s = State(name)) s->speed = speed;
}

void Animation::AddClip(ClipRef c) {
  if (!c) return;
  auto same = std::find_if(clips.begin(), clips.end(),
                           [&](const ClipRef& x) { return x && x->name == c->name; });
  if (same != clips.end())
    *same = std::move(c);
  else
    clips.push_back(std::move(c));
  // Replacing a clip leaves the count as it was, so the rebuild has to be forced.
  built_ = false;
  EnsureStates();
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
  for (const ClipRef& c : clips)
    if (c && c->name == name) return c.get();
  return nullptr;
}

void Animation::Restart(AnimationState& s) {
  const bool single = s.wrapMode == WrapMode::Once || s.wrapMode == WrapMode::ClampForever;
  s.enabled = true;
  // A clip that runs once backwards starts at its end: 2 s long at speed -1, it runs from 2 down
  // to 0. Looping clips start at 0 and let the playhead go negative.
  s.playhead = (single && s.speed < 0) ? s.length() : 0;
  s.time = static_cast<float>(s.playhead);
  s.fresh = true;
  s.weight = 1;
  s.fadeSpeed = 0;
  ++s.generation;
}

bool Animation::Play(std::string_view name) {
  AnimationState* target = State(name);
  if (!target) {
    Log::Write(Scene::PathOf(gameObject()), ": Animation has no clip \"", name, "\"");
    return false;
  }
  for (AnimationState& s : states_) {
    if (&s == target || !s.enabled) continue;
    s.enabled = false;
    // Makes events already collected from this state in the current step stale.
    ++s.generation;
  }
  Restart(*target);
  return true;
}

bool Animation::Play() {
  return Play(clip);
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
  // Written so that zero, negative and NaN lengths all take the instant switch and never reach the
  // divisions below.
  if (!(fadeLength > 0)) return Play(name);
  AnimationState* target = State(name);
  if (!target) {
    Log::Write(Scene::PathOf(gameObject()), ": Animation has no clip \"", name, "\"");
    return false;
  }
  // The rate comes from the current weight, so a half-faded clip at 0.5 also needs the full
  // fadeLength to reach 0. The floor of 0.001 keeps a clip still at weight 0 from getting rate 0,
  // which would leave it enabled forever.
  for (AnimationState& s : states_)
    if (&s != target && s.enabled) s.fadeSpeed = -std::max(s.weight, 1e-3f) / fadeLength;
  // A clip that is already playing keeps its playhead and weight and only fades up from there.
  if (!target->enabled) {
    Restart(*target);
    target->weight = 0;
  }
  target->fadeSpeed = 1.0f / fadeLength;
  // The newest clip is posed last, over the fading ones.
  const std::string keep = target->name;
  // The name is compared with a copy because the partition moves the states, target's included.
  // Afterwards target may refer to another clip's state.
  std::stable_partition(states_.begin(), states_.end(),
                        [&](const AnimationState& s) { return s.name != keep; });
  return true;
}

void Animation::Stop() {
  for (AnimationState& s : states()) {
    if (s.enabled) ++s.generation;
    s.enabled = false;
    s.time = 0;
    s.playhead = 0;
    s.fadeSpeed = 0;
  }
}

void Animation::Stop(std::string_view name) {
  if (AnimationState* s = State(name)) {
    if (s->enabled) ++s->generation;
    s->enabled = false;
    s->time = 0;
    s->playhead = 0;
    s->fadeSpeed = 0;
  }
}

// Reads the states without building them, so before the first build the answer is false.
bool Animation::IsPlaying(std::string_view name) const {
  for (const AnimationState& s : states_)
    if (s.name == name) return s.enabled;
  return false;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(),
                     [](const AnimationState& s) { return s.enabled; });
}

void Animation::Pose(AnimationState& s) {
  if (s.weight <= 0) return;
  const AnimationClip& c = *s.clip;
  s.targets.resize(c.tracks.size());
  for (std::size_t i = 0; i < c.tracks.size(); ++i) {
    const AnimationClip::Track& track = c.tracks[i];
    Transform* t = s.targets[i].get();
    // The lookup result is cached per track. A path that finds nothing is skipped and tried again
    // at the next pose.
    if (!t) {
      t = track.path.empty() ? &transform() : transform().Find(track.path);
      if (!t) continue;
      s.targets[i] = t;
    }
    // Below full weight the sample is mixed into what the transform holds now, including what
    // earlier states wrote this step: at 0.25 the result is three quarters old value and one
    // quarter sample.
    const float w = std::min(s.weight, 1.0f);
    switch (track.property) {
      case AnimationClip::Property::Position: {
        const Vec3 v = track.SampleVector(s.time);
        t->SetLocalPosition(w >= 1 ? v : glm::mix(t->localPosition(), v, w));
        break;
      }
      case AnimationClip::Property::Scale: {
        const Vec3 v = track.SampleVector(s.time);
        t->SetLocalScale(w >= 1 ? v : glm::mix(t->localScale(), v, w));
        break;
      }
      case AnimationClip::Property::Rotation: {
        const Quat q = track.SampleRotation(s.time);
        t->SetLocalRotation(w >= 1 ? q : glm::slerp(t->localRotation(), q, w));
        break;
      }
    }
  }
}

void Animation::Advance(std::size_t index, float dt, std::vector<DueEvent>& due) {
  AnimationState& s = states_[index];
  if (!s.enabled || !s.clip) return;
  if (s.fadeSpeed != 0) {
    // Fades run on dt alone, not on the clip's speed, so a clip held at speed 0 still fades. One
    // that reaches 0 ends here, with no pose and no events for this step.
    s.weight += s.fadeSpeed * dt;
    if (s.weight >= 1) {
      s.weight = 1;
      s.fadeSpeed = 0;
    } else if (s.weight <= 0) {
      s.weight = 0;
      s.fadeSpeed = 0;
      s.enabled = false;
      return;
    }
  }
  const double d = static_cast<double>(dt) * s.speed;
  if (d == 0) {
    // Held still: show the first pose after Play, fire nothing.
    if (s.fresh) Pose(s);
    return;
  }
  const AnimationClip& c = *s.clip;
  const double len = c.length;
  // A clip of zero length counts as single whatever its wrap mode, which keeps len out of the
  // divisions below.
  const bool single =
      s.wrapMode == WrapMode::Once || s.wrapMode == WrapMode::ClampForever || len <= 0;
  const bool forward = d > 0;
  // For looping clips the playhead is never wrapped, it counts on through the passes; only s.time
  // is folded back into the clip.
  const double prev = s.playhead;
  double next = prev + d;
  if (single) next = std::clamp(next, 0.0, std::max(len, 0.0));

  // Events whose time the playhead passed, in the order it passed them.
  if (!c.events.empty()) {
    // The start point is left out and the end point counted, so an event on a step boundary fires
    // once. The first step after a restart counts its start too, or an event at time 0 would be
    // missed.
    auto passed = [&](double x) {
      return forward ? ((x > prev || (s.fresh && x >= prev)) && x <= next)
                     : ((x < prev || (s.fresh && x <= prev)) && x >= next);
    };
    std::vector<std::pair<double, const AnimationClip::Event*>> hits;
    if (single) {
      for (const auto& e : c.events)
        if (passed(e.time)) hits.emplace_back(e.time, &e);
    } else {
      const double lo = std::min(prev, next), hi = std::max(prev, next);
      // Pass k covers k * len to (k + 1) * len. With len 2, a step from 1.5 to 2.5 ends in pass 1,
      // where an event at 0.25 sits at 2.25 and fires. Starting one pass early finds an event at
      // the clip's very end when backward play stops exactly on that boundary.
      std::int64_t k0 = static_cast<std::int64_t>(std::floor(lo / len)) - 1;
      const std::int64_t k1 = static_cast<std::int64_t>(std::floor(hi / len));
      // Otherwise an event at the clip's end would sit at point 0 in pass -1 and fire on the first
      // step.
      if (lo >= 0) k0 = std::max<std::int64_t>(k0, 0);  // no pass before the first
      k0 = std::max(k0, k1 - kMaxPassesPerStep);
      for (std::int64_t k = k0; k <= k1; ++k) {
        const bool back = s.wrapMode == WrapMode::PingPong && (k & 1);
        for (const auto& e : c.events) {
          const double x = static_cast<double>(k) * len + (back ? len - e.time : e.time);
          if (passed(x)) hits.emplace_back(x, &e);
        }
      }
      // Backward play and the mirrored passes of PingPong meet events in reverse, so list order is
      // not enough.
      std::stable_sort(hits.begin(), hits.end(), [&](const auto& a, const auto& b) {
        return forward ? a.first < b.first : a.first > b.first;
      });
    }
    for (const auto& [x, e] : hits) due.push_back({index, s.generation, s.clip, e});
  }

  s.fresh = false;
  s.playhead = next;
  bool finished = false;
  if (single) {
    s.time = static_cast<float>(next);
    // ClampForever stays enabled and holds its end pose. Its playhead no longer moves, so its
    // events do not repeat.
    if (s.wrapMode != WrapMode::ClampForever) finished = forward ? next >= len : next <= 0;
  } else if (s.wrapMode == WrapMode::PingPong) {
    // Odd passes are mirrored: with len 2, a playhead of 2.5 is 0.5 into pass 1 and samples at
    // 1.5.
    const double k = std::floor(next / len);
    const double local = next - k * len;
    s.time = static_cast<float>(static_cast<std::int64_t>(k) & 1 ? len - local : local);
  } else {
    // fmod keeps the sign, so -0.5 with len 2 has to be lifted to 1.5.
    double t = std::fmod(next, len);
    if (t < 0) t += len;
    s.time = static_cast<float>(t);
  }
  Pose(s);
  if (finished) s.enabled = false;  // its last events still fire
}

void Animation::Step(float dt) {
  EnsureStates();
  // Collected in full first, because a called function may change states_ while the events are
  // being fired.
  std::vector<DueEvent> due;
  for (std::size_t i = 0; i < states_.size(); ++i) Advance(i, dt, due);
  for (const DueEvent& d : due) {
    if (!isActiveAndEnabled()) return;
    // A clip stopped or restarted by an earlier event fires nothing more of this pass.
    if (d.state >= states_.size() || states_[d.state].clip != d.clip) continue;
    const AnimationState& s = states_[d.state];
    if (s.generation != d.generation) continue;
    gameObject().SendMessage(d.event->function, d.event->arg);
  }
}

void Animation::Start() {
  // A clip started before Start runs is left playing.
  if (playAutomatically && !clip.empty() && !isPlaying()) Play(clip);
}

void Animation::OnEnable() {
  if (registered_) return;
  if (AnimationSystem* sys = Animator()) {
    sys->Add(*this);
    // Set only once the system was found, so without one the next enable tries again.
    registered_ = true;
  }
}

// The states are left alone, so playing clips continue from their playheads when enabled again.
void Animation::OnDisable() {
  if (!registered_) return;
  if (AnimationSystem* sys = Animator()) sys->Remove(*this);
  registered_ = false;
}

void Animation::PlayOp(const std::string& name) {
  Play(name);
}
void Animation::CrossFadeOp(const std::string& name) {
  CrossFade(name);
}
void Animation::StopOp() {
  Stop();
}

}  // namespace engine
