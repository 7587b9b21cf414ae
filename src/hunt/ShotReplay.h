#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Draw2D.h"
#include "engine/render/LayerMask.h"
#include "hunt/Bullet.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine

// The replay of the final shot. While the slow-motion bullet flies it watches it from outside
// (the bullet itself is not changed) and records, every frame, the poses of the bullet, of its
// camera and of the struck animal (its root and every part of its rig). After a win the
// results dialog's "WATCH THE SHOT" button plays the recording back: a camera of its own
// follows the recorded camera, a copy of the bullet's model the recorded bullet, and the
// animal takes its recorded poses; nothing is simulated again. A tap, a click, Escape, Enter,
// Space or a gamepad's A or B skips to the end; the dialog comes back as it was.
class ShotReplay : public engine::Component {
 public:
  static constexpr int kLabelOrder = 15000;  // over the game's canvases, under ads

  struct Pose {
    engine::Vec3 position{0};
    engine::Quat rotation{1, 0, 0, 0};
  };
  struct Sample {
    float time = 0;  // unscaled seconds since the bullet left the rifle
    Pose bullet;     // world
    bool bulletShown = true;
    Pose camera;                    // world
    bool animal = false;            // the animal was there
    Pose animalRoot;                // world
    std::vector<Pose> animalParts;  // local, in the order of the rig's parts
  };

  // The results dialog, hidden while the replay plays, and the button that starts it.
  engine::Ref<engine::GameObject> dialog;
  engine::Ref<engine::GameObject> button;
  // The heads-up display, out of the picture while the replay plays.
  engine::Ref<engine::GameObject> hud;

  // The operation of the button. False (one log line) when no shot was recorded.
  bool Play();
  void Skip();
  bool playing() const { return playing_; }
  bool recording() const { return static_cast<bool>(live_); }
  const std::vector<Sample>& samples() const { return samples_; }
  // The pose shown now: the replay's camera, and its bullet copy (null when not playing).
  engine::Camera* replayCamera() const;
  engine::GameObject* replayBullet() const;
  float playTime() const { return playTime_; }
  // Where the "REPLAY" caption is drawn while playing (screen pixels).
  engine::Rect2 captionRect() const { return caption_; }

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Record(Bullet& bullet);
  void Show(float t);
  void End();
  static Pose PoseOf(const engine::Transform& t, bool local);
  static engine::Rect2 CaptionPlace();

  engine::Ref<Bullet> live_;
  engine::Ref<engine::GameObject> animal_;
  std::vector<engine::Ref<engine::Transform>> parts_;
  std::vector<Sample> samples_;
  float recordStart_ = 0;
  float fov_ = 50, near_ = 0.01f, far_ = 2500;
  engine::LayerMask mask_;
  engine::Ref<engine::GameObject> camera_;
  engine::Ref<engine::GameObject> model_;
  bool playing_ = false;
  bool firstFrame_ = false;
  float playTime_ = 0;
  engine::Rect2 caption_;
  Sample restore_;  // the animal as it was before the replay
  bool dialogWasActive_ = false;
  bool hudWasActive_ = false;
};
