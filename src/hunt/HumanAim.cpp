#include "hunt/HumanAim.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Terrain.h"
#include "targets/Enemy.h"

namespace {

// Novice, average, expert. Sources and reasoning: docs/difficulty.md ("The human model").
constexpr HumanAim::Figures kFigures[HumanAim::kSkills] = {
    // reaction, spread, feedback, Fitts a, b, replant, speedError, leadGain, tolerance,
    // minDiameter, contrast, dwell
    {0.45f, 0.10f, 0.20f, 0.20f, 1 / 3.0f, 0.40f, 0.30f, 0.60f, 0.90f, 6, 0.10f, 0.35f},
    {0.33f, 0.07f, 0.15f, 0.15f, 1 / 4.0f, 0.30f, 0.18f, 0.80f, 0.70f, 4, 0.06f, 0.28f},
    {0.26f, 0.05f, 0.12f, 0.10f, 1 / 5.0f, 0.22f, 0.10f, 0.95f, 0.50f, 3, 0.04f, 0.22f},
};
constexpr const char* kNames[HumanAim::kSkills] = {"novice", "average", "expert"};

// Fitts's effective width is 4.133 standard deviations of where strokes end (the 96% of hits
// that the nominal width stands for).
constexpr float kWidthPerSigma = 4.133f;
// How long the eye keeps an animal that slipped behind cover or out of view in mind.
constexpr float kMemory = 0.6f;
// Nothing noticed for this long with the scope raised: lower it and look around.
constexpr float kLostInScope = 1.2f;
// Turn the view back once the scan has gone this far (degrees) from where the hunt began.
constexpr float kScanReach = 70;
// The room the finger has on the drag surface, as shares of the screen (clear of the buttons).
constexpr float kLeft = 0.2f, kRight = 0.62f, kBottom = 0.2f, kTop = 0.8f;
// A tap on the fire button: how long the thumb rests on it, and the wait before the next
// decision to fire (the rifle cycles in 0.6 s).
constexpr float kTapHold = 0.1f, kShotPause = 0.75f;
// Pixels across the animal and the zone that a person zooms in for before aiming.
constexpr float kAimBody = 30, kAimZone = 14;

float Luminance(const engine::Vec3& c) {
  return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z;
}

engine::Vec3 Rgb(const engine::Color& c) {
  return {c.r, c.g, c.b};
}

engine::Vec3 Centre(const engine::Collider& c) {
  return c.transform().TransformPoint(c.ShapeOffset());
}

float ScaleOf(const engine::Collider& c) {
  const engine::Vec3 s = c.transform().lossyScale();
  return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

// Half the size, in metres, of what an aim must land in (a capsule's girth) or of what the eye
// sees of it (a side-on capsule's area as a square).
float HalfSize(const engine::Collider& c, bool seen) {
  if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c))
    return sphere->radius * ScaleOf(c);
  if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&c)) {
    const float r = capsule->radius * ScaleOf(c);
    return seen ? std::sqrt(r * capsule->height * ScaleOf(c) / 2) : r;
  }
  return 0.2f;
}

float DegreesAcross(float halfSize, float distance) {
  return distance > halfSize ? glm::degrees(std::asin(halfSize / distance)) : 90.0f;
}

}  // namespace

const char* HumanAim::Name(Skill s) {
  return kNames[static_cast<int>(s)];
}

bool HumanAim::Parse(std::string_view name, Skill& out) {
  for (int i = 0; i < kSkills; ++i)
    if (name == kNames[i]) {
      out = static_cast<Skill>(i);
      return true;
    }
  return false;
}

const HumanAim::Figures& HumanAim::FiguresOf(Skill s) {
  return kFigures[static_cast<int>(s)];
}

HumanAim::HumanAim(Skill skill, std::uint32_t seed)
    : skill_(skill), f_(&FiguresOf(skill)), seed_(seed) {
  Reset();
}

void HumanAim::Reset() {
  // Each skill its own stream, so two skills on one seed are not the same hand made slower.
  rng_.seed(seed_ * 2654435761u + static_cast<std::uint32_t>(skill_) + 1);
  now_ = 0;
  tracks_.clear();
  target_ = nullptr;
  fingerDown_ = stroking_ = false;
  handFreeAt_ = fireUntil_ = nextShotAt_ = 0;
  lastSeenAny_ = -100;
  scanYaw_ = 0;
  scanDirection_ = 1;
}

float HumanAim::Gauss(float mean, float sd) {
  return std::normal_distribution<float>(mean, sd)(rng_);
}

float HumanAim::Contrast(const engine::Color& colour, float distance) {
  const engine::RenderSettings& air = engine::RenderSettings::Current();
  const engine::Light* sun = engine::Light::Main();
  // Animal and ground share the light; the fog veils both alike with its own colour.
  const float light = Luminance(Rgb(air.ambientColor)) +
                      (sun ? sun->intensity * Luminance(Rgb(sun->color)) * 0.6f : 0.0f);
  engine::Vec3 ground{0.35f, 0.45f, 0.25f};
  float clutter = 0;
  if (const engine::Terrain* t = engine::Terrain::Under(0, 0); t && !t->colors.empty()) {
    ground = engine::Vec3(0);
    for (const engine::Color& c : t->colors) ground += Rgb(c);
    ground /= static_cast<float>(t->colors.size());
    // Patches of the ground's own colours hide what is no further from it than they are.
    for (const engine::Color& c : t->colors) clutter += glm::length(Rgb(c) - ground);
    clutter /= static_cast<float>(t->colors.size());
  }
  const float fog = air.FogFactor(distance);
  const engine::Vec3 veil = Rgb(air.fogColor) * (1 - fog);
  const engine::Vec3 a = Rgb(colour) * light * fog + veil;
  const engine::Vec3 b = ground * light * fog + veil;
  const float background = std::max(Luminance(b), 0.02f);
  return std::max(0.0f, glm::length(a - b) - clutter * light * fog) / background;
}

bool HumanAim::MadeOut(const Figures& f, float diameter, float contrast) {
  if (diameter < f.minDiameter) return false;
  // Below a few times the smallest size, the contrast needed grows as the area shrinks.
  const float full = 3 * f.minDiameter;
  const float needed = f.contrastThreshold * std::max(1.0f, (full / diameter) * (full / diameter));
  return contrast >= needed;
}

engine::Vec3 HumanAim::ShapeCentre(const engine::Collider& c) {
  return Centre(c);
}

float HumanAim::AngularRadius(const engine::Collider& c, const engine::Vec3& eye) {
  return DegreesAcross(HalfSize(c, false), glm::length(Centre(c) - eye));
}

float HumanAim::StrokeTime(const Figures& f, float distance, float width) {
  return f.fittsA + f.fittsB * std::log2(distance / std::max(width, 0.5f) + 1);
}

engine::Vec2 HumanAim::Offset(const View& view, const engine::Quat& q,
                              const engine::Vec3& p) const {
  const engine::Vec3 d = p - view.eye;
  const float ahead = glm::dot(d, q * engine::kForward);
  const float right = glm::dot(d, q * engine::kRight);
  const float up = glm::dot(d, q * engine::kUp);
  return {glm::degrees(std::atan2(right, ahead)),
          glm::degrees(std::atan2(up, std::hypot(ahead, right)))};
}

bool HumanAim::Sees(const View& view, const Animal& a, Track& track) const {
  const engine::Vec3 p = Centre(*a.body);
  const engine::Vec2 off = Offset(view, view.actual, p);
  const float halfV = view.fieldOfView / 2;
  const float halfH =
      glm::degrees(std::atan(std::tan(glm::radians(halfV)) * view.screen.x / view.screen.y));
  if (std::abs(off.x) > halfH || std::abs(off.y) > halfV) return false;
  const float distance = glm::length(p - view.eye);
  const float pixelsPerDegree = view.screen.y / view.fieldOfView;
  const float diameter = 2 * DegreesAcross(HalfSize(*a.body, true), distance) * pixelsPerDegree;
  if (!track.colourKnown) {
    // The coat as a whole: the mean of the model's parts.
    engine::Vec3 sum{0};
    int n = 0;
    for (const engine::MeshRenderer* r :
         a.enemy->gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
      sum += Rgb(r->material().color);
      ++n;
    }
    if (n > 0) track.colour = engine::Color{sum.x / n, sum.y / n, sum.z / n, 1};
    track.colourKnown = true;
  }
  if (!MadeOut(*f_, diameter, Contrast(track.colour, distance))) return false;
  // Behind a tree, a rock or a rise of the ground it is not seen at all.
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(view.eye, glm::normalize(p - view.eye), distance,
                               engine::Physics::kAllLayers, hit, engine::QueryTriggers::Ignore)) {
    engine::GameObject* struck = hit.gameObject();
    const bool self = struck && &struck->transform().root()->gameObject() == &a.enemy->gameObject();
    if (!self && hit.distance < distance - 0.5f) return false;
  }
  return true;
}

engine::Vec2 HumanAim::AngularSpeed(const View& view, const Track& t) const {
  const float seen = now_ - f_->feedbackDelay;
  const Track::Sample* now = &t.history.front();
  const Track::Sample* before = now;
  for (const Track::Sample& s : t.history) {
    if (s.t <= seen) now = &s;
    if (s.t <= seen - 0.25f) before = &s;
  }
  if (now->t <= before->t) return {0, 0};
  return (Offset(view, view.heading, now->p) - Offset(view, view.heading, before->p)) /
         (now->t - before->t);
}

engine::Vec3 HumanAim::Believed(const Track& t, float ahead) const {
  // What the eye took in a feedback delay ago, carried on at the speed it judged then.
  const float seen = now_ - f_->feedbackDelay;
  auto at = [&](float when) {
    const Track::Sample* best = &t.history.front();
    for (const Track::Sample& s : t.history)
      if (s.t <= when) best = &s;
    return *best;
  };
  const Track::Sample now = at(seen), before = at(seen - 0.25f);
  engine::Vec3 velocity{0};
  if (now.t > before.t) velocity = (now.p - before.p) / (now.t - before.t);
  const float carry = (now_ - now.t) + ahead;
  return now.p + velocity * (t.speedFactor * f_->leadGain * carry);
}

void HumanAim::PlanStroke(const View& view, engine::Vec2 dragTo, float width, Hands& out) {
  float distance = glm::length(dragTo);
  if (distance < 0.5f && fingerDown_) return;
  const engine::Vec2 lo{view.screen.x * kLeft, view.screen.y * kBottom};
  const engine::Vec2 hi{view.screen.x * kRight, view.screen.y * kTop};
  // One stroke reaches at most across the finger's room; a longer turn is several, and only
  // the last is aimed finely.
  const float reach = (hi.x - lo.x) * 0.8f;
  if (distance > reach) {
    dragTo *= reach / distance;
    width = std::max(width, reach * 0.3f);
    distance = reach;
  }
  if (!fingerDown_) {
    // Set the finger down where the stroke and a second of the swing have room.
    out.finger = Hands::Finger::Down;
    out.at = glm::clamp((lo + hi) * 0.5f - (dragTo + pursuit_) * 0.5f, lo, hi);
    finger_ = out.at;
    fingerDown_ = true;
    handFreeAt_ = now_ + f_->replant * 0.5f;
    return;
  }
  const float sigma = width / kWidthPerSigma;
  const engine::Vec2 end = finger_ + dragTo + engine::Vec2(Gauss(0, sigma), Gauss(0, sigma));
  if (end.x < lo.x || end.x > hi.x || end.y < lo.y || end.y > hi.y) {
    out.finger = Hands::Finger::Up;
    out.at = finger_;
    fingerDown_ = false;
    handFreeAt_ = now_ + f_->replant * 0.5f;
    return;
  }
  if (const engine::Vec2 swing = end + pursuit_ * StrokeTime(*f_, distance, width);
      swing.x < lo.x || swing.x > hi.x || swing.y < lo.y || swing.y > hi.y) {
    out.finger = Hands::Finger::Up;
    out.at = finger_;
    fingerDown_ = false;
    handFreeAt_ = now_ + f_->replant * 0.5f;
    return;
  }
  strokeFrom_ = finger_;
  strokeTo_ = end;
  strokeStart_ = now_;
  strokeTime_ = StrokeTime(*f_, distance, width);
  stroking_ = true;
}

HumanAim::Hands HumanAim::Step(float dt, const View& view, const std::vector<Animal>& animals,
                               const Task& task, bool redCrosshair) {
  now_ += dt;
  Hands out;

  // The eye: what can be made out now, and what has been noticed.
  std::map<const Enemy*, Track> kept;
  for (const Animal& a : animals) {
    if (!a.enemy || !a.body || !a.zone) continue;
    auto found = tracks_.find(a.enemy);
    Track track;
    if (found != tracks_.end()) {
      track = std::move(found->second);
    } else {
      track.noticeAt = 1e9f;
      track.lastSeen = -100;
      // Each animal's pace is misjudged by its own share, kept while it is followed.
      track.speedFactor = std::max(0.2f, Gauss(1, f_->speedError));
    }
    if (Sees(view, a, track)) {
      if (track.lastSeen < now_ - kMemory) {
        track.firstSeen = now_;
        track.noticeAt = now_ + std::max(0.12f, Gauss(f_->reaction, f_->reactionSpread));
        track.history.clear();
      }
      track.lastSeen = now_;
      track.history.push_back({now_, Centre(*a.zone)});
      while (track.history.size() > 2 && track.history.front().t < now_ - 1.0f)
        track.history.erase(track.history.begin());
      const bool leaping = a.enemy->animationName == "Jump";
      if (!leaping)
        track.jumpSeen = -1;
      else if (track.jumpSeen < 0)
        track.jumpSeen = now_;
    }
    kept.emplace(a.enemy, std::move(track));
  }
  tracks_ = std::move(kept);
  auto noticed = [&](const Track& t) {
    return now_ >= t.noticeAt && t.lastSeen >= now_ - kMemory && !t.history.empty();
  };

  // Keep to the animal being followed while it is in mind; else the noticed one nearest the
  // crosshair.
  const Track* track = nullptr;
  if (auto it = tracks_.find(target_); it != tracks_.end() && noticed(it->second)) {
    track = &it->second;
  } else {
    target_ = nullptr;
    float nearest = 1e9f;
    for (const auto& [enemy, t] : tracks_) {
      if (!noticed(t)) continue;
      const float angle = glm::length(Offset(view, view.heading, t.history.back().p));
      if (angle < nearest) {
        nearest = angle;
        target_ = enemy;
        track = &t;
      }
    }
  }
  if (track) lastSeenAny_ = now_;

  // The swing: the finger follows the animal at the speed it is believed to move (smooth
  // pursuit), and aimed strokes correct the aim on top of it.
  const engine::Vec2 lo{view.screen.x * kLeft, view.screen.y * kBottom};
  const engine::Vec2 hi{view.screen.x * kRight, view.screen.y * kTop};
  pursuit_ =
      track ? AngularSpeed(view, *track) * view.dragPerDegree * (track->speedFactor * f_->leadGain)
            : engine::Vec2(0);
  // A leap is not chased up and down: the swing keeps level and the shot waits for the animal to
  // come through the crosshair.
  const bool holdLevel = task.jump && track && track->jumpSeen >= 0;
  if (holdLevel) pursuit_.y = 0;
  if (fingerDown_ && (pursuit_.x != 0 || pursuit_.y != 0)) {
    const engine::Vec2 step = pursuit_ * dt;
    strokeFrom_ += step;
    strokeTo_ += step;
    finger_ += step;
    if (finger_.x < lo.x || finger_.x > hi.x || finger_.y < lo.y || finger_.y > hi.y) {
      // Out of room: lift the finger and set it down again, the swing lost meanwhile.
      out.finger = Hands::Finger::Up;
      out.at = finger_;
      fingerDown_ = stroking_ = false;
      handFreeAt_ = now_ + f_->replant * 0.5f;
    } else {
      out.finger = Hands::Finger::Move;
      out.at = finger_;
    }
  }
  // A stroke under way carries on along a smooth (minimum-jerk) path.
  if (stroking_) {
    const float tau = std::clamp((now_ - strokeStart_) / std::max(strokeTime_, 1e-3f), 0.0f, 1.0f);
    const float s = tau * tau * tau * (10 - 15 * tau + 6 * tau * tau);
    finger_ = strokeFrom_ + (strokeTo_ - strokeFrom_) * s;
    out.finger = Hands::Finger::Move;
    out.at = finger_;
    if (tau >= 1) {
      stroking_ = false;
      // The correction waits for the eye's news of where the stroke has put the view.
      handFreeAt_ = now_ + f_->feedbackDelay;
    }
  }
  out.fire = now_ < fireUntil_;
  const float pixelsPerDegree = view.screen.y / view.fieldOfView;
  const float dragPerDegree = std::abs(view.dragPerDegree.x);

  if (!track) {
    // Nothing in sight: lower the scope, then sweep the view across the ground.
    if (view.zoomed) {
      if (now_ - lastSeenAny_ > kLostInScope) out.zoom = 0;
      return out;
    }
    if (stroking_ || now_ < handFreeAt_ || out.fire) return out;
    if (std::abs(scanYaw_) > kScanReach) scanDirection_ = scanYaw_ > 0 ? -1 : 1;
    const float halfH = glm::degrees(
        std::atan(std::tan(glm::radians(view.fieldOfView / 2)) * view.screen.x / view.screen.y));
    // Level with the ground a little below the horizon, where the animals walk.
    const engine::Vec3 forward = view.heading * engine::kForward;
    const float pitch = glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
    const engine::Vec2 turn{halfH * 0.8f * static_cast<float>(scanDirection_), -3 - pitch};
    const engine::Vec2 drag = turn * view.dragPerDegree;
    const bool planted = fingerDown_;
    PlanStroke(view, drag, glm::length(drag) * 0.5f, out);
    if (stroking_ && planted) {
      scanYaw_ += (strokeTo_.x - strokeFrom_.x) / view.dragPerDegree.x;
      handFreeAt_ = now_ + strokeTime_ + f_->searchDwell;
    }
    return out;
  }

  const Enemy* enemy = target_;
  const Animal* animal = nullptr;
  for (const Animal& a : animals)
    if (a.enemy == enemy) animal = &a;
  if (!animal) return out;
  const float distance = glm::length(Centre(*animal->zone) - view.eye);
  const float zoneDegrees = DegreesAcross(HalfSize(*animal->zone, false), distance);

  // Raise the scope once the animal is near the crosshair, as far as it takes to make the animal
  // and the zone big enough to aim at, no further: the further the zoom, the slower a drag
  // turns the view and the harder a running animal is to follow.
  const engine::Vec2 seenOff = Offset(view, view.heading, Believed(*track, 0));
  if (!view.zoomed && glm::length(seenOff) * pixelsPerDegree < 90) {
    const float body = 2 * DegreesAcross(HalfSize(*animal->body, true), distance);
    const float wanted =
        std::min(body * view.screen.y / kAimBody, 2 * zoneDegrees * view.screen.y / kAimZone);
    out.zoom = std::clamp((view.scopeWidest - wanted) / (view.scopeWidest - view.scopeNarrowest),
                          0.05f, 1.0f);
  }

  // Fire when the aim is believed inside the zone: the crosshair the eye sees against where the
  // animal is believed to be. A red crosshair reassures on a body shot.
  const float error = glm::length(Offset(view, view.actual, Believed(*track, 0)));
  float tolerance = f_->fireTolerance * zoneDegrees;
  if (redCrosshair && !task.head) tolerance *= 1.5f;
  const bool leapSeen = track->jumpSeen >= 0 && now_ - track->jumpSeen >= f_->reaction;
  // Mid-stroke too: a person presses as the crosshair comes over the animal.
  if (view.zoomed && now_ >= nextShotAt_ && error < tolerance && (!task.jump || leapSeen)) {
    fireUntil_ = now_ + kTapHold;
    nextShotAt_ = now_ + kShotPause;
    out.fire = true;
    return out;
  }
  if (stroking_ || now_ < handFreeAt_ || out.fire) return out;

  // A new aimed stroke towards where the animal will be when it ends, less what the swing
  // covers meanwhile. Before the scope is up the aim is only to bring the animal near the
  // crosshair.
  float width = 2 * zoneDegrees * dragPerDegree;
  if (!view.zoomed) width = std::max(width, 2 * 60 / pixelsPerDegree * dragPerDegree);
  engine::Vec2 drag = seenOff * view.dragPerDegree;
  if (glm::length(drag) < width * 0.25f) {
    if (!fingerDown_) PlanStroke(view, engine::Vec2(0), width, out);  // only to swing
    return out;
  }
  const float time = StrokeTime(*f_, glm::length(drag), width);
  drag = Offset(view, view.heading, Believed(*track, time)) * view.dragPerDegree - pursuit_ * time;
  if (holdLevel) drag.y = 0;
  PlanStroke(view, drag, width, out);
  return out;
}
