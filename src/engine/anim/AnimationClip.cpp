/*
 * Reads clips from JSON and samples their tracks at a given time. Parsing does the work that
 * sampling relies on: keys are sorted by time, and every rotation is turned into a quaternion
 * stored as x, y, z, w in the key's Vec4. Sampling then finds the two keys around the time and
 * blends between them, holding the first or last key outside their range.
 */
#include "anim/AnimationClip.h"

#include <algorithm>

namespace engine {
namespace {

// Of several keys at the same time the last one wins: with keys at 0, 1, 1 and 2, time 1 gives
// index 2, so two keys at one time make a jump. Callers handle times at or past the last key
// first, which keeps index + 1 inside the list.
std::size_t Segment(const std::vector<AnimationClip::Key>& keys, float time) {
  // Index of the last key at or before `time` (keys.size() >= 2, time inside the keys).
  auto it = std::upper_bound(keys.begin(), keys.end(), time,
                             [](float t, const AnimationClip::Key& k) { return t < k.time; });
  return static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (it - keys.begin()) - 1));
}

Quat AsQuat(const Vec4& v) {
  // Quat's constructor takes w first, while the key stores it last.
  return Quat(v.w, v.x, v.y, v.z);
}

AnimationClip::Property ParseProperty(const std::string& s, FieldContext& ctx) {
  if (s == "position" || s == "localPosition") return AnimationClip::Property::Position;
  // All three spellings mean the same; the number of values in a key decides whether it is read as
  // Euler angles or as a quaternion.
  if (s == "rotation" || s == "localRotation" || s == "localEulerAngles")
    return AnimationClip::Property::Rotation;
  if (s == "scale" || s == "localScale") return AnimationClip::Property::Scale;
  ctx.Fail("unknown track property \"" + s + "\" (position, rotation or scale)");
  return AnimationClip::Property::Position;
}

AnimationClip::Key ParseKey(const nlohmann::json& k, AnimationClip::Property prop,
                            FieldContext& ctx) {
  AnimationClip::Key key;
  std::vector<float> values;
  if (k.is_array()) {
    if (k.empty()) ctx.Fail("an empty key");
    // The first number is the time and the rest are the value: [0.5, 1, 2, 3] is (1, 2, 3) at 0.5
    // s.
    key.time = detail::Number(k[0], ctx);
    for (std::size_t i = 1; i < k.size(); ++i) values.push_back(detail::Number(k[i], ctx));
  } else if (k.is_object() && k.contains("time") && k.contains("value") && k["value"].is_array()) {
    key.time = detail::Number(k["time"], ctx);
    for (const auto& x : k["value"]) values.push_back(detail::Number(x, ctx));
  } else {
    ctx.Fail("a key is [time, values...] or {\"time\": t, \"value\": [...]}, got " + k.dump());
  }
  // Four values are x, y, z, w and are normalized, since slerp expects unit quaternions. Four
  // values on a position or scale track fall through to the failure below.
  if (prop == AnimationClip::Property::Rotation && values.size() == 4) {
    const Quat q = glm::normalize(Quat(values[3], values[0], values[1], values[2]));
    key.value = {q.x, q.y, q.z, q.w};
  } else if (values.size() == 3) {
    if (prop == AnimationClip::Property::Rotation) {
      // Converted once here, so sampling never blends Euler angles.
      const Quat q = EulerToQuat({values[0], values[1], values[2]});
      key.value = {q.x, q.y, q.z, q.w};
    } else {
      key.value = {values[0], values[1], values[2], 0};
    }
  } else {
    ctx.Fail("a key needs 3 values (or 4 for a quaternion), got " + k.dump());
  }
  return key;
}

}  // namespace

Vec3 AnimationClip::Track::SampleVector(float time) const {
  // A track without keys samples as zero.
  if (keys.empty()) return Vec3(0);
  if (keys.size() == 1 || time <= keys.front().time) return Vec3(keys.front().value);
  if (time >= keys.back().time) return Vec3(keys.back().value);
  const std::size_t i = Segment(keys, time);
  const Key& a = keys[i];
  const Key& b = keys[i + 1];
  const float span = b.time - a.time;
  // With keys at 1 and 3 s, time 1.5 gives u = 0.25, a quarter of the way from a to b.
  const float u = span > 0 ? (time - a.time) / span : 1.0f;
  return glm::mix(Vec3(a.value), Vec3(b.value), u);
}

Quat AnimationClip::Track::SampleRotation(float time) const {
  if (keys.empty()) return Quat(1, 0, 0, 0);
  if (keys.size() == 1 || time <= keys.front().time) return AsQuat(keys.front().value);
  if (time >= keys.back().time) return AsQuat(keys.back().value);
  const std::size_t i = Segment(keys, time);
  const Key& a = keys[i];
  const Key& b = keys[i + 1];
  const float span = b.time - a.time;
  const float u = span > 0 ? (time - a.time) / span : 1.0f;
  // A turn of more than half a circle therefore needs keys in between, or it runs the other way.
  return glm::slerp(AsQuat(a.value), AsQuat(b.value), u);  // takes the short way round
}

void FieldTraits<ClipRef>::Parse(ClipRef& out, const nlohmann::json& v, FieldContext& ctx) {
  if (!v.is_object()) ctx.Fail("expected a clip object, got " + v.dump());
  // Built apart from out, which is assigned only after the whole clip has been read.
  auto clip = std::make_shared<AnimationClip>();
  if (!v.contains("name") || !v["name"].is_string() || v["name"].get<std::string>().empty())
    ctx.Fail("a clip needs a name");
  clip->name = v["name"].get<std::string>();
  if (v.contains("wrapMode")) FieldTraits<WrapMode>::Parse(clip->wrapMode, v["wrapMode"], ctx);
  // Collects the latest key or event time, starting from 0 so that the derived length is never
  // negative.
  float last = 0;
  if (v.contains("tracks")) {
    if (!v["tracks"].is_array()) ctx.Fail("clip \"" + clip->name + "\": tracks must be a list");
    for (const auto& t : v["tracks"]) {
      if (!t.is_object() || !t.contains("property") || !t["property"].is_string() ||
          !t.contains("keys") || !t["keys"].is_array())
        ctx.Fail("clip \"" + clip->name + "\": a track needs a property and a list of keys");
      AnimationClip::Track track;
      if (t.contains("path")) FieldTraits<std::string>::Parse(track.path, t["path"], ctx);
      track.property = ParseProperty(t["property"].get<std::string>(), ctx);
      for (const auto& k : t["keys"]) track.keys.push_back(ParseKey(k, track.property, ctx));
      // Segment's binary search needs sorted keys. The stable sort keeps file order for equal
      // times, so the author of a clip decides which side of a jump comes first.
      std::stable_sort(track.keys.begin(), track.keys.end(),
                       [](const auto& a, const auto& b) { return a.time < b.time; });
      if (!track.keys.empty()) last = std::max(last, track.keys.back().time);
      clip->tracks.push_back(std::move(track));
    }
  }
  if (v.contains("events")) {
    if (!v["events"].is_array()) ctx.Fail("clip \"" + clip->name + "\": events must be a list");
    for (const auto& e : v["events"]) {
      if (!e.is_object() || !e.contains("time") || !e.contains("function") ||
          !e["function"].is_string())
        ctx.Fail("clip \"" + clip->name + "\": an event needs a time and a function");
      AnimationClip::Event ev;
      ev.time = detail::Number(e["time"], ctx);
      ev.function = e["function"].get<std::string>();
      if (e.contains("arg")) {
        if (!detail::ParseArg(e["arg"], ev.arg))
          ctx.Fail("clip \"" + clip->name + "\": an event's arg is a number, a text or a bool");
      }
      // An event after the last key lengthens the clip: keys up to 1.2 s and an event at 1.5 s
      // give 1.5 s, so the playhead can reach the event.
      last = std::max(last, ev.time);
      clip->events.push_back(std::move(ev));
    }
    // Events that share a time keep their file order, which is also the order they fire in.
    std::stable_sort(clip->events.begin(), clip->events.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
  }
  clip->length = last;
  // A written length replaces the derived one. A longer one holds the last pose until the clip
  // ends; a shorter one ends it before the later keys are reached.
  if (v.contains("length")) {
    clip->length = detail::Number(v["length"], ctx);
    if (clip->length < 0) ctx.Fail("clip \"" + clip->name + "\": a negative length");
  }
  out = std::move(clip);
}

}  // namespace engine
