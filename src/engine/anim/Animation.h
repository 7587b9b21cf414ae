#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "anim/AnimationClip.h"
#include "anim/AnimationState.h"
#include "core/Component.h"

namespace engine {

// Plays key-framed clips on its object and its descendants, stepped on scaled time by the
// AnimationSystem after routines and delayed calls. Clip events call a named operation on the
// components of this object (GameObject::SendMessage), once per pass through the event's time;
// at speed 0 nothing advances and no event fires.
class Animation final : public Component {
 public:
  std::vector<ClipRef> clips;
  std::string clip;                       // the default clip
  bool playAutomatically = true;          // play the default clip at start when nothing plays yet
  WrapMode wrapMode = WrapMode::Default;  // for clips that leave theirs at Default

  Animation() = default;
  // A copy has the clips and the states' speeds, but nothing playing.
  Animation(const Animation& other);

  // Stops every other clip and plays this one from its start (restarting it if it plays).
  // False, with a log line, for an unknown clip.
  bool Play(std::string_view name);
  bool Play();  // the default clip
  // Fades `name` in from its start and the others out over fadeLength seconds.
  bool CrossFade(std::string_view name, float fadeLength = 0.3f);
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;

  // The state of a clip, or null. States exist from the first look on, also before Awake, so
  // speeds can be set on a fresh copy; pointers stay valid until AddClip.
  AnimationState* State(std::string_view name);
  void SetSpeed(std::string_view name, float speed);
  // Every clip state, to set all speeds at once.
  std::vector<AnimationState>& states();
  void AddClip(ClipRef clip);
  const AnimationClip* GetClip(std::string_view name) const;

  // Advances the playing clips by `dt` scaled seconds, poses the objects, then fires the events
  // that were passed. Called by the AnimationSystem.
  void Step(float dt);

  // Operations for bindings and clip events.
  void PlayOp(const std::string& name);
  void CrossFadeOp(const std::string& name);
  void StopOp();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct DueEvent {
    std::size_t state;
    std::uint32_t generation;
    ClipRef clip;  // keeps the event alive while it is called
    const AnimationClip::Event* event;
  };
  void EnsureStates();
  void Restart(AnimationState& s);
  void Advance(std::size_t index, float dt, std::vector<DueEvent>& due);
  void Pose(AnimationState& s);
  WrapMode ModeOf(const AnimationClip& c) const;

  std::vector<AnimationState> states_;
  bool built_ = false;
  bool registered_ = false;
};

}  // namespace engine
