#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

// Shows the hunter where fire comes from: for a moment after a poacher's shot or rocket, a red
// mark points at him, over him when he is in view, else at the edge of the screen on his side
// (the top for ahead, the bottom for behind), with the word RIFLE or ROCKET.
class IncomingFireCue : public engine::Component {
 public:
  enum class Kind { Rifle, Rocket };
  static constexpr float kShowSeconds = 1.5f;  // of game time after the last shot from there

  // Raised by a poacher as he fires a shot or launches a rocket, with where from.
  static engine::Event<engine::Vec3, Kind> OnIncomingFire;

  struct Mark {
    engine::Vec2 at;      // screen pixels, origin bottom left
    std::string arrow;    // a triangle pointing from the screen's middle towards the source
    bool inView = false;  // the source is on screen: the mark is over him, pointing down
    Kind kind = Kind::Rifle;
    float alpha = 1;
  };
  // What the cue shows this frame (nothing while the hunt is paused, over or in slow motion).
  std::vector<Mark> Marks() const;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct Source {
    engine::Vec3 from;
    Kind kind;
    float at;  // game time of its last shot
  };
  void Heard(const engine::Vec3& from, Kind kind);
  std::vector<Source> sources_;
};
