#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/FieldTraits.h"
#include "core/Math.h"
#include "core/TypeRegistry.h"

namespace engine {

// What happens when a clip's playhead runs past its end.
enum class WrapMode {
  Default,       // the Animation component's own mode (Once when that is Default too)
  Once,          // stop at the end, holding the last pose
  Loop,          // start over
  PingPong,      // run back and forth
  ClampForever,  // hold the last pose and keep playing
};

template <>
struct EnumNames<WrapMode> {
  static constexpr const char* names[] = {"Default", "Once", "Loop", "PingPong", "ClampForever"};
  static constexpr int count = 5;
};

// A key-framed animation of the local pose of an object and its descendants. Immutable once
// loaded and shared by every copy of the object that plays it.
struct AnimationClip {
  enum class Property { Position, Rotation, Scale };

  struct Key {
    float time = 0;
    Vec4 value{0};  // xyz for position and scale; a quaternion (x, y, z, w) for rotation
  };

  struct Track {
    std::string path;  // descendant by relative path ("Model/Head"), empty for the object itself
    Property property = Property::Position;
    std::vector<Key> keys;  // by time

    // The value at `time`, held before the first key and after the last.
    Vec3 SampleVector(float time) const;
    Quat SampleRotation(float time) const;
  };

  // Calls `function` on the components of the animated object when the playhead reaches
  // `time`, once per pass.
  struct Event {
    float time = 0;
    std::string function;
    Arg arg;
  };

  std::string name;
  float length = 0;  // seconds
  WrapMode wrapMode = WrapMode::Default;
  std::vector<Track> tracks;
  std::vector<Event> events;  // by time
};

using ClipRef = std::shared_ptr<const AnimationClip>;

// A clip in a prefab or scene file:
//   {"name": "Jump", "length": 1, "wrapMode": "Once",
//    "tracks": [{"path": "Body", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 2, 0]]},
//               {"path": "Body/Head", "property": "rotation",
//                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}],
//    "events": [{"time": 0.9, "function": "PlayRunAnim"}, {"time": 0.5, "function": "Hit", "arg":
//    2}]}
// Rotation keys are Euler degrees (3 numbers) or a quaternion x, y, z, w (4 numbers). The length
// defaults to the last key or event.
template <>
struct FieldTraits<ClipRef> {
  static constexpr bool kHasRefs = false;
  static void Parse(ClipRef& out, const nlohmann::json& v, FieldContext& ctx);
};

}  // namespace engine
