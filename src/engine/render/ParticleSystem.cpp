/*
 * Runs a particle effect on the CPU: it spawns particles, ages and moves them, and works out their
 * size, colour and common bounds. Simulate drives it all, first moving the live particles, then
 * emitting through Spawn while playing_ is set, then measuring the bounds that worldBounds returns
 * until the next step. Play resets the cycle's clock, the owed emission and the burst index, which
 * Simulate then advances together. Emit works whether the system is playing or not, and
 * maxParticles limits it like any other emission.
 */
#include "render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "core/Transform.h"
#include "render/RenderList.h"
#include "render/TextureField.h"

namespace engine {
namespace {
const bool registered =
    Register<ParticleSystem>("ParticleSystem", [](TypeBuilder<ParticleSystem>& t) {
      t.Field("playOnAwake", &ParticleSystem::playOnAwake);
      t.Field("looping", &ParticleSystem::looping);
      t.Field("duration", &ParticleSystem::duration);
      t.Field("emissionRate", &ParticleSystem::emissionRate, 0.0f, 100000.0f);
      t.Field("bursts", &ParticleSystem::bursts);
      t.Field("maxParticles", &ParticleSystem::maxParticles, 0, 100000);
      t.Field("shapeRadius", &ParticleSystem::shapeRadius);
      t.Field("spread", &ParticleSystem::spread);
      t.Field("startLifetime", &ParticleSystem::startLifetime);
      t.Field("startSpeed", &ParticleSystem::startSpeed);
      t.Field("randomness", &ParticleSystem::randomness);
      t.Field("startSize", &ParticleSystem::startSize);
      t.Field("sizeOverLife", &ParticleSystem::sizeOverLife);
      t.Field("startColor", &ParticleSystem::startColor);
      t.Field("colorOverLife", &ParticleSystem::colorOverLife);
      t.Field("gravityModifier", &ParticleSystem::gravityModifier);
      t.Field("drag", &ParticleSystem::drag);
      t.Field("rotationSpeed", &ParticleSystem::rotationSpeed);
      t.Field("playbackSpeed", &ParticleSystem::playbackSpeed, 0.0f, 100.0f);
      t.Field("texture", &ParticleSystem::texture);
      t.Field("additive", &ParticleSystem::additive);
      t.Op("Play", &ParticleSystem::Play);
      t.Op("Stop", &ParticleSystem::Stop);
      t.Op("StopAndClear", &ParticleSystem::StopAndClear);
      t.Op("Clear", &ParticleSystem::Clear);
      t.Op("Emit", &ParticleSystem::Emit);
    });

// Reads evenly spaced keys at t in 0..1 and blends the two neighbours. `keys` must not be empty,
// which both callers check first. Three keys at t = 0.75 give x = 1.5, so keys 1 and 2 are mixed
// half and half.
template <class T, class MixFn>
T Sample(const std::vector<T>& keys, float t, MixFn mix) {
  if (keys.size() == 1) return keys[0];
  const float x = Clamp01(t) * static_cast<float>(keys.size() - 1);
  // At t = 1, x is the last index; stepping back one keeps i + 1 in range, and the weight of 1
  // still yields the last key.
  const auto i = std::min(static_cast<std::size_t>(x), keys.size() - 2);
  return mix(keys[i], keys[i + 1], x - static_cast<float>(i));
}
}  // namespace

void FieldTraits<ParticleBurst>::Parse(ParticleBurst& out, const nlohmann::json& v,
                                       FieldContext& ctx) {
  if (!v.is_object()) ctx.Fail("expected {\"time\": seconds, \"count\": n}, got " + v.dump());
  // Starts from the defaults, so {"count": 40} means 40 particles at time 0, whatever `out` held
  // before.
  out = {};
  for (auto it = v.begin(); it != v.end(); ++it) {
    if (it.key() == "time")
      out.time = detail::Number(it.value(), ctx);
    else if (it.key() == "count")
      ParseNumberIn(out.count, it.value(), ctx, 0, 100000);
    else
      ctx.Fail("a burst has no \"" + it.key() + "\" (time, count)");
  }
}

// A copy (Instantiate) starts with no live particles and a generator of its own.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o),
      playOnAwake(o.playOnAwake),
      looping(o.looping),
      duration(o.duration),
      emissionRate(o.emissionRate),
      bursts(o.bursts),
      maxParticles(o.maxParticles),
      shapeRadius(o.shapeRadius),
      spread(o.spread),
      startLifetime(o.startLifetime),
      startSpeed(o.startSpeed),
      randomness(o.randomness),
      startSize(o.startSize),
      sizeOverLife(o.sizeOverLife),
      startColor(o.startColor),
      colorOverLife(o.colorOverLife),
      gravityModifier(o.gravityModifier),
      drag(o.drag),
      rotationSpeed(o.rotationSpeed),
      playbackSpeed(o.playbackSpeed),
      texture(o.texture),
      additive(o.additive) {}

void ParticleSystem::Awake() {
  // Seeded per object so two effects side by side differ, yet a run repeats exactly.
  rng_.seed(0x9e3779b9u ^ (slot() * 2654435761u));
  if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
  RenderList<ParticleSystem>::Add(this);
}
void ParticleSystem::OnDisable() {
  RenderList<ParticleSystem>::Remove(this);
}
ParticleSystem::~ParticleSystem() {
  RenderList<ParticleSystem>::Remove(this);
}

void ParticleSystem::Play() {
  // A second Play during a run changes nothing. To restart the cycle, call Stop first; particles
  // already alive stay.
  if (playing_) return;
  playing_ = true;
  // Simulate walks the bursts with a single index, so they must be in order of time. The sort is
  // stable, which keeps bursts of equal time in their listed order.
  std::stable_sort(bursts.begin(), bursts.end(),
                   [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
  cycleTime_ = 0;
  emitOwed_ = 0;
  nextBurst_ = 0;
}

void ParticleSystem::Stop() {
  playing_ = false;
}

void ParticleSystem::StopAndClear() {
  playing_ = false;
  Clear();
}

void ParticleSystem::Clear() {
  particles_.clear();
}

void ParticleSystem::Emit(int count) {
  // Never more calls than there is room for (a clip event may ask for any number).
  const int room = std::max(maxParticles, 0) - static_cast<int>(particles_.size());
  for (int i = 0; i < std::min(count, room); ++i) Spawn();
}

// Draws its random numbers in a fixed order, so adding, removing or moving a draw changes every
// later particle of a seeded run.
void ParticleSystem::Spawn() {
  if (static_cast<int>(particles_.size()) >= std::max(maxParticles, 0)) return;
  const Transform& t = transform();
  Particle p;
  // A direction in the cone: uniform over the cap of the sphere within `spread`.
  const float half = glm::radians(std::clamp(spread, 0.0f, 180.0f));
  // Equal steps in the cosine cover equal areas of a sphere, so drawing the cosine, not the angle,
  // avoids crowding at the axis. A spread of 25 draws from 1 down to about 0.906, and 180 goes
  // down to -1, the whole sphere.
  const float cosT = Lerp(1.0f, std::cos(half), Rand01());
  // Rounding could push the value just below zero, and the square root would then be NaN.
  const float sinT = std::sqrt(std::max(0.0f, 1 - cosT * cosT));
  const float phi = Rand01() * 6.2831853f;
  const Vec3 local{sinT * std::cos(phi), sinT * std::sin(phi), cosT};
  const Vec3 dir = t.rotation() * local;
  Vec3 offset(0);
  if (shapeRadius > 0) {
    const Vec3 r{Rand01() * 2 - 1, Rand01() * 2 - 1, Rand01() * 2 - 1};
    offset = r * shapeRadius;
  }
  p.position = t.position() + offset;
  p.velocity = dir * std::max(0.0f, Vary(startSpeed));
  // With randomness 0.3 a startLifetime of 2 falls between 1.4 and 2.6. The floor keeps the
  // lifetime above zero, since SizeAt and ColorAt divide by it.
  p.lifetime = std::max(0.01f, Vary(startLifetime));
  p.size = std::max(0.0f, Vary(startSize));
  p.rotation = Rand01() * 360;
  p.spin = rotationSpeed * (Rand01() < 0.5f ? -1.f : 1.f);
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dtIn) {
  const float dt = dtIn * std::max(playbackSpeed, 0.0f);
  if (dt <= 0) return;
  // Age and move what lives.
  const Vec3 gravity{0, -9.81f * gravityModifier, 0};
  // The exponential makes damping independent of the frame rate: two steps of dt / 2 slow a
  // particle as much as one of dt.
  const float damp = drag > 0 ? std::exp(-drag * dt) : 1.0f;
  // Survivors are moved down in place. `keep` never passes i, so nothing is overwritten before it
  // is read, and the order stays the same.
  std::size_t keep = 0;
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    // Velocity is updated before position, so the move below already uses the new speed.
    p.velocity = (p.velocity + gravity * dt) * damp;
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    particles_[keep++] = p;
  }
  particles_.resize(keep);
  // Emit for this step: steady rate and the bursts whose time came, cycle by cycle.
  float left = dt;
  // A step may cross the end of a cycle. With duration 5, cycleTime_ 4.9 and dt 0.3, the first
  // pass covers 0.1 and wraps, and the second covers the other 0.2. Particles spawned here have
  // age 0 and first move in the next call.
  while (playing_ && left > 0) {
    // A duration of zero would make steps of zero length, and the loop would not end.
    const float cycle = std::max(duration, 1e-3f);
    const float step = std::min(left, cycle - cycleTime_);
    const float end = cycleTime_ + step;
    // The test includes `end`, so a burst at time 0 fires in the first step and one at exactly the
    // duration still fires before the wrap.
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= end) {
      Emit(bursts[nextBurst_].count);
      ++nextBurst_;
    }
    // The fraction is carried over: at rate 10 and 60 steps a second each step owes 1/6, about one
    // particle every six steps.
    emitOwed_ += emissionRate * step;
    while (emitOwed_ >= 1) {
      Spawn();
      // Paid off even when Spawn finds no room, so a full system builds up no backlog to release
      // later.
      emitOwed_ -= 1;
    }
    cycleTime_ = end;
    left -= step;
    // The tolerance catches a sum that rounding leaves just short of the cycle's end.
    if (cycleTime_ >= cycle - 1e-6f) {
      if (!looping) {
        // Only emission ends here; particles still alive go on ageing in later calls.
        playing_ = false;
        break;
      }
      cycleTime_ = 0;
      nextBurst_ = 0;
    }
  }
  // Bounds for culling, with room for the largest quad.
  if (particles_.empty()) {
    bounds_ = {transform().position(), Vec3(0)};
  } else {
    Vec3 lo = particles_[0].position, hi = lo;
    float biggest = 0;
    for (const Particle& p : particles_) {
      lo = glm::min(lo, p.position);
      hi = glm::max(hi, p.position);
      biggest = std::max(biggest, p.size);
    }
    // Starts at 1, so multipliers below 1 do not shrink the margin. A largest size of 0.5 with a
    // peak multiplier of 2 adds 1 on each side.
    float grow = 1;
    for (float s : sizeOverLife) grow = std::max(grow, s);
    bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f + Vec3(biggest * grow)};
  }
}

float ParticleSystem::SizeAt(const Particle& p) const {
  if (sizeOverLife.empty()) return p.size;
  return p.size * Sample(sizeOverLife, p.age / p.lifetime,
                         [](float a, float b, float t) { return Lerp(a, b, t); });
}

Color ParticleSystem::ColorAt(const Particle& p) const {
  const float t = p.age / p.lifetime;
  Color tint;
  if (colorOverLife.empty()) {
    // Without keys the tint is white and only alpha falls, to half of startColor's at mid-life.
    tint = {1, 1, 1, 1 - t};
  } else {
    tint = Sample(colorOverLife, t, [](const Color& a, const Color& b, float k) {
      return Color{Lerp(a.r, b.r, k), Lerp(a.g, b.g, k), Lerp(a.b, b.b, k), Lerp(a.a, b.a, k)};
    });
  }
  return {startColor.r * tint.r, startColor.g * tint.g, startColor.b * tint.b,
          startColor.a * tint.a};
}

Bounds ParticleSystem::worldBounds() const {
  return bounds_;
}

}  // namespace engine
