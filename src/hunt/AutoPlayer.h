#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "hunt/HumanAim.h"

class FPS;
class WeaponBehaviourExtention;
class Enemy;
namespace engine {
class Camera;
class Collider;
}

// Plays the running mission the way a player would, through the player's controls only: it
// taps the begin button, drags on the drag surface to bring an animal under the crosshair,
// raises the zoom slider, holds the fire button while the crosshair is red, and leaves the
// scene from the results dialog. It may read where the animals are and what lies under the
// crosshair, nothing more. On headshot missions it aims at the head and fires only with the head
// under the crosshair; on jump missions it follows an animal and fires only once it is in its
// "Jump" clip. When the mission ends it prints one line and asks the game to quit.
//
// What it looks up (the hunt controller, the animals and their hit colliders) it keeps, and looks
// again only when that is gone or a while has passed: walking every object each frame would cost
// more than the hunt itself.
class AutoPlayer final : public engine::System {
 public:
  AutoPlayer();
  ~AutoPlayer() override;
  void BeginFrame() override;
  // The line printed at the end of the last hunt (empty before), and how many hunts have ended.
  const std::string& result() const { return result_; }
  int results() const { return results_; }
  // Done: the results dialog's button has been pressed and the scene has changed (or could not).
  bool done() const { return phase_ == Phase::Done; }
  // A hunt is under way: begun from its objective screen and not yet judged.
  bool hunting() const { return phase_ == Phase::Playing; }
  // Quit once the mission has been left; off when another player carries on in the menus.
  bool quitWhenLeft = true;
  // Play with a person's eye and hand instead of perfect aim (see HumanAim).
  void SetSkill(HumanAim::Skill skill, std::uint32_t seed);

 private:
  enum class Phase { WaitForObjective, Playing, Results, Leaving, Done };
  void Play(FPS& fps);
  void Aim(FPS& fps, const engine::Vec2& error);
  void RaiseZoom(FPS& fps);
  void PlayAsHuman(FPS& fps, engine::Camera& cam);
  void SetFire(FPS& fps, bool hold);
  void ReleaseLook();
  // An animal with the hit colliders the player aims at.
  struct Quarry {
    engine::Ref<Enemy> enemy;
    engine::Ref<engine::Collider> head, body;
  };
  FPS* Controller();
  void StartOver(FPS& fps);
  void RefreshQuarry();
  const Quarry* PickTarget(FPS& fps, engine::Vec3& aimPoint);
  // Whether the shot would now count: what the crosshair's ray meets, judged by the objective.
  bool ShotCounts(FPS& fps, const Quarry& target) const;
  std::string ResultLine(FPS& fps) const;

  engine::Ref<FPS> fps_;
  engine::Ref<FPS> playing_;  // the hunt being played
  int findIn_ = 0;            // frames until the controller is looked for again
  std::vector<Quarry> quarry_;
  int refreshIn_ = 0;  // frames until the animals are gathered again

  Phase phase_ = Phase::WaitForObjective;
  int frames_ = 0;  // in the current phase
  bool lookDown_ = false;
  engine::Vec2 lookAt_{0, 0};
  bool fireDown_ = false;
  int zoomStep_ = -1;  // -1: not yet raised; 0..n: dragging the handle; n+1: done
  engine::Vec2 zoomFrom_{0, 0};
  bool crosshairRed_ = false;
  const Enemy* lastTarget_ = nullptr;
  engine::Vec2 lead_{0, 0};
  int stillFrames_ = 0;  // frames the view has been held still on a head
  bool zoomLowering_ = false;  // the zoom finger is pulling the lever down
  float zoomShare_ = 1;        // of the lever's travel, when pushing it up
  int shots_ = 0;
  std::unique_ptr<HumanAim> human_;
  engine::Ref<WeaponBehaviourExtention> scope_;  // the rifle's zoom, for the human's choice
  std::string result_;
  int results_ = 0;
};
