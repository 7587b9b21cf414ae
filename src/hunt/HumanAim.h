#pragma once
#include <cstdint>
#include <map>
#include <random>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

class Enemy;
namespace engine {
class Collider;
}

// A person's eye and hand for the automatic player (`--skill`): what it may aim at is only what
// a person would make out on screen, it notices it a reaction time late, moves the finger in
// aimed strokes whose time follows Fitts's law and whose scatter follows the stroke's speed, leads
// a moving animal by a misjudged speed, and fires when it believes the crosshair is on the zone.
// The figures and where they come from are in docs/difficulty.md; the numbers live only here.
// It draws on a generator of its own, seeded from the run's seed, so a skill does not change the
// animals' own draws and a seed repeats exactly.
class HumanAim {
 public:
  enum class Skill { Novice, Average, Expert };
  static constexpr int kSkills = 3;
  static const char* Name(Skill s);
  // "novice", "average" or "expert".
  static bool Parse(std::string_view name, Skill& out);

  // One skill's figures (seconds, drag pixels, fractions).
  struct Figures {
    float reaction;           // mean time to notice an animal that has come into sight
    float reactionSpread;     // its standard deviation
    float feedbackDelay;      // how old what the eye has taken in is when the hand acts on it
    float fittsA, fittsB;     // stroke time: a + b log2(D / W + 1), b in s/bit
    float replant;            // lifting the finger off and setting it down again
    float speedError;         // spread of the misjudged speed of a moving animal (fraction)
    float leadGain;           // share of the animal's speed the swing and the lead match
    float fireTolerance;      // fires with the believed aim this far inside the zone's radius
    float minDiameter;        // pixels an animal must cover on screen to be made out at all
    float contrastThreshold;  // Weber contrast needed for a large target
    float searchDwell;        // a look across the view between two scanning strokes
  };
  static const Figures& FiguresOf(Skill s);

  // What a person knows of the view: the camera, where the finger has sent the view (the look
  // glides after the finger), how a drag turns it, and the screen.
  struct View {
    engine::Vec3 eye{0};
    engine::Quat heading{1, 0, 0, 0};  // where the view is going
    engine::Quat actual{1, 0, 0, 0};   // where the view is now (the crosshair)
    float fieldOfView = 60;            // vertical, degrees
    engine::Vec2 screen{1280, 720};
    // Finger pixels per degree of turn, right and up (y negative: the look is inverted).
    engine::Vec2 dragPerDegree{5, 5};
    bool zoomed = false;
    // The scope's field of view at the bottom and at the top of the lever's travel (degrees).
    float scopeWidest = 45, scopeNarrowest = 20;
  };
  // An animal alive in the scene, with the collider a shot must meet and the body that is seen.
  struct Animal {
    const Enemy* enemy = nullptr;
    const engine::Collider* zone = nullptr;
    const engine::Collider* body = nullptr;
  };
  // What the hands do this frame: the look finger (down, moved or lifted at `at`), the fire
  // button held or not, and the zoom lever: left alone (below 0), pulled down (0) or pushed up
  // to that share of its travel.
  struct Hands {
    enum class Finger { Still, Down, Move, Up };
    Finger finger = Finger::Still;
    engine::Vec2 at{0, 0};
    bool fire = false;
    float zoom = -1;
  };
  // What the mission asks of a shot: a head, or an animal in mid-leap.
  struct Task {
    bool head = false;
    bool jump = false;
  };

  HumanAim(Skill skill, std::uint32_t seed);
  Skill skill() const { return skill_; }
  // A new hunt: forget what was seen; the finger is off the screen.
  void Reset();
  // One frame of `dt` seconds. `redCrosshair`: the crosshair shows a hit.
  Hands Step(float dt, const View& view, const std::vector<Animal>& animals, const Task& task,
             bool redCrosshair);

  // How well an animal of `colour` stands out against the place's ground at `distance` metres,
  // as a Weber contrast (0 none) under the scene's light and fog.
  static float Contrast(const engine::Color& colour, float distance);
  // Whether something covering `diameter` pixels at `contrast` is made out: the threshold rises
  // as the target shrinks (Ricco's law below a few pixels).
  static bool MadeOut(const Figures& f, float diameter, float contrast);
  // Where a hit collider's shape sits in the world.
  static engine::Vec3 ShapeCentre(const engine::Collider& c);
  // How large it looks from `eye`: the angular radius in degrees of a sphere, of a capsule's
  // girth (a box counts as 0.2 m).
  static float AngularRadius(const engine::Collider& c, const engine::Vec3& eye);
  // Stroke time in seconds to a zone `width` pixels wide `distance` pixels away.
  static float StrokeTime(const Figures& f, float distance, float width);

 private:
  struct Track {
    float firstSeen = 0, lastSeen = 0, noticeAt = 0;
    float jumpSeen = -1;    // when the leap began, as seen; -1: not leaping
    float speedFactor = 1;  // the misjudgement of this animal's speed
    struct Sample {
      float t;
      engine::Vec3 p;
    };
    std::vector<Sample> history;  // the zone's centre, a second or so back
    engine::Color colour{0.5f, 0.5f, 0.5f, 1};
    bool colourKnown = false;
  };
  bool Sees(const View& view, const Animal& a, Track& track) const;
  // Where the zone is believed to be `ahead` seconds after what the eye last took in.
  engine::Vec3 Believed(const Track& t, float ahead) const;
  // How fast (degrees a second, right and up) the animal was seen to cross the view.
  engine::Vec2 AngularSpeed(const View& view, const Track& t) const;
  // Turn (yaw right, pitch up) in degrees from `q`'s forward to `p`.
  engine::Vec2 Offset(const View& view, const engine::Quat& q, const engine::Vec3& p) const;
  void PlanStroke(const View& view, engine::Vec2 dragTo, float width, Hands& out);
  float Gauss(float mean, float sd);

  Skill skill_;
  const Figures* f_;
  std::uint32_t seed_;
  std::mt19937 rng_;
  float now_ = 0;
  std::map<const Enemy*, Track> tracks_;
  const Enemy* target_ = nullptr;
  // The finger: where it is, and the stroke it is making.
  bool fingerDown_ = false;
  engine::Vec2 finger_{0, 0};
  engine::Vec2 strokeFrom_{0, 0}, strokeTo_{0, 0};
  float strokeStart_ = 0, strokeTime_ = 0;
  bool stroking_ = false;
  engine::Vec2 pursuit_{0, 0};  // drag pixels a second the finger swings with the animal
  float handFreeAt_ = 0;        // the next stroke waits for the eye's news of the last one
  float fireUntil_ = 0, nextShotAt_ = 0;
  float lastSeenAny_ = -100;
  float scanYaw_ = 0;  // degrees turned while scanning, from where the hunt began
  int scanDirection_ = 1;
};
