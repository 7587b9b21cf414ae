/*
 * Records the final bullet's flight frame by frame and plays it back on request. While a
 * slow-motion bullet lives, LateUpdate has Record store the poses of bullet, camera and animal in
 * samples_. Play then builds a camera and a bullet model of its own, hides the dialog and hud, and
 * LateUpdate steps Show through the samples until the time runs out or a press skips. The animal
 * is not copied: the real one is posed, so Play saves its pose first and End puts it back.
 */
#include "hunt/ShotReplay.h"

#include <algorithm>

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/services/AdService.h"
#include "hunt/Bullet.h"
#include "state/GameConstants.h"

namespace {
const bool registered =
    engine::Register<ShotReplay>("ShotReplay", [](engine::TypeBuilder<ShotReplay>& t) {
      t.Field("dialog", &ShotReplay::dialog);
      t.Field("button", &ShotReplay::button);
      t.Field("hud", &ShotReplay::hud);
      t.Op("Play", &ShotReplay::Play);
      t.Op("Skip", &ShotReplay::Skip);
    });

using engine::GameObject;
using engine::Transform;

// Every transform under `root`, depth first, the root itself left out.
void Parts(Transform& root, std::vector<engine::Ref<Transform>>& out) {
  // The order matters: entry i of a sample's animalParts belongs to entry i of this list.
  for (Transform* child : root.children()) {
    out.push_back(child);
    Parts(*child, out);
  }
}

ShotReplay::Pose Mix(const ShotReplay::Pose& a, const ShotReplay::Pose& b, float k) {
  // Rotations go through slerp, which keeps them unit length and turns at an even rate; k = 0
  // gives a, k = 1 gives b.
  return {glm::mix(a.position, b.position, k), glm::slerp(a.rotation, b.rotation, k)};
}

bool SkipPressed() {
  using engine::Input;
  using engine::Key;
  return Input::pointerUp() || Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::Return) ||
         Input::GetKeyDown(Key::Space) || Input::GetKeyDown(Key::AndroidBack) ||
         Input::GetGamepadButtonDown(engine::GamepadButton::A) ||
         Input::GetGamepadButtonDown(engine::GamepadButton::B);
}
}  // namespace

ShotReplay::Pose ShotReplay::PoseOf(const Transform& t, bool local) {
  return local ? Pose{t.localPosition(), t.localRotation()} : Pose{t.position(), t.rotation()};
}

engine::Camera* ShotReplay::replayCamera() const {
  GameObject* c = camera_.get();
  return c ? c->GetComponent<engine::Camera>() : nullptr;
}

GameObject* ShotReplay::replayBullet() const {
  return model_.get();
}

void ShotReplay::Start() {
  // Hidden until Record has something to replay.
  if (button) button->SetActive(false);
}

void ShotReplay::OnDestroy() {
  // The replay's objects are created in the scene on their own, so they are removed here if the
  // component goes in mid-replay.
  if (GameObject* c = camera_.get()) engine::Destroy(c);
  if (GameObject* m = model_.get()) engine::Destroy(m);
}

void ShotReplay::LateUpdate() {
  if (playing_) {
    // The press that started the replay is not a skip.
    if (!firstFrame_ && SkipPressed()) return Skip();
    firstFrame_ = false;
    // Unscaled, like the sample times, so slow motion or a stopped game clock does not stretch the
    // replay.
    playTime_ += engine::Time::unscaledDeltaTime();
    if (samples_.empty() || playTime_ > samples_.back().time) return End();
    Show(playTime_);
    engine::TextStyle s;
    s.size = 22;
    s.align = engine::TextAlign::Center;
    s.shadow = true;
    caption_ = CaptionPlace();
    engine::Draw2D::Text("REPLAY  -  tap to skip", caption_, s, kLabelOrder);
    return;
  }
  // Recording: the final bullet is made when the last qualifying hit lands.
  if (!live_) {
    if (!GameConstants::isSlowMotionBullet) return;
    Bullet* b = gameObject().scene()->FindObjectOfType<Bullet>();
    // Without a target there is nothing to record yet; the search is made again next frame.
    if (!b || !b->targetEnemy) return;
    live_ = b;
    // A new final bullet replaces the earlier recording.
    samples_.clear();
    parts_.clear();
    animal_ = nullptr;
    if (GameObject* hit = b->targetEnemy.get()) {
      // The whole animal is recorded from its topmost object, whichever part of it the target is.
      animal_ = &hit->transform().root()->gameObject();
      Parts(animal_->transform(), parts_);
    }
    recordStart_ = engine::Time::unscaledTime();
    // The lens is copied now because the bullet's camera may be gone by the time Play needs it.
    if (b->cam) {
      fov_ = b->cam->fieldOfView;
      near_ = b->cam->nearClipPlane;
      far_ = b->cam->farClipPlane;
      mask_ = b->cam->cullingMask;
    }
    if (button) button->SetActive(false);
  }
  if (Bullet* b = live_.get()) Record(*b);
}

void ShotReplay::Record(Bullet& bullet) {
  Sample s;
  s.time = engine::Time::unscaledTime() - recordStart_;
  s.bullet = PoseOf(bullet.transform(), false);
  // The model goes when the bullet strikes; its camera stays for the pull-back.
  s.bulletShown = false;
  for (Transform* child : bullet.transform().children())
    if (child->gameObject().GetComponentInChildren<engine::MeshRenderer>()) s.bulletShown = true;
  // Once the camera is gone its last pose is held, so the picture stays still instead of jumping
  // to a default pose.
  if (engine::Camera* cam = bullet.cam.get())
    s.camera = PoseOf(cam->transform(), false);
  else if (!samples_.empty())
    s.camera = samples_.back().camera;
  if (GameObject* a = animal_.get()) {
    s.animal = true;
    s.animalRoot = PoseOf(a->transform(), false);
    s.animalParts.reserve(parts_.size());
    // A part that no longer exists still takes a slot with a default pose, which keeps the indices
    // in step with parts_.
    for (const auto& p : parts_) s.animalParts.push_back(p ? PoseOf(*p, true) : Pose{});
  }
  samples_.push_back(std::move(s));
  // Two samples are the least Play accepts.
  if (button && samples_.size() >= 2) button->SetActive(true);
}

// Low on the screen, out of the picture's middle, unless a banner (the results' own, or a large
// one) is there: then just above it, or at the top.
engine::Rect2 ShotReplay::CaptionPlace() {
  const engine::Vec2 screen = engine::Runtime::Current().screenSize;
  constexpr float kHeight = 40, kGap = 8;
  const std::vector<engine::Rect2> banners = engine::AdService::Instance().BannerRects();
  // Places to try, in order: near the bottom, just above each banner, at the top. With a banner
  // from 0 to 90, the caption at 24 overlaps it, so 98 is tried next.
  std::vector<float> heights{24};
  for (const engine::Rect2& b : banners) heights.push_back(b.y + b.h + kGap);
  heights.push_back(screen.y - kHeight - 24);
  for (float y : heights) {
    const engine::Rect2 r{0, y, screen.x, kHeight};
    // Each place is tested against all banners, since the room above one may be taken by another.
    if (std::none_of(banners.begin(), banners.end(),
                     [&](const engine::Rect2& b) { return b.Overlaps(r); }))
      return r;
  }
  // Every place is covered: the top is used all the same.
  return {0, screen.y - kHeight - 24, screen.x, kHeight};
}

bool ShotReplay::Play() {
  if (playing_) return true;
  // While live_ still gives a bullet the recording is growing, so it cannot be played yet.
  if (samples_.size() < 2 || live_) {
    engine::Log::Line("ShotReplay: no finished shot to replay");
    return false;
  }
  engine::Scene& scene = *gameObject().scene();
  GameObject* cam = scene.CreateObject("ShotReplayCamera");
  auto* c = cam->AddComponent<engine::Camera>();
  c->fieldOfView = fov_;
  c->nearClipPlane = near_;
  c->farClipPlane = far_;
  c->depth = 50;           // over the rifle's and the bullet's cameras
  c->cullingMask = mask_;  // as the bullet camera: the first-person rifle is left out
  camera_ = cam;
  // A copy of the bullet's model only: no rigid body, no bullet logic, no camera. The copy keeps
  // its place and turn within the bullet (a case lies along the flight), under a holder that
  // takes the recorded poses.
  GameObject* holder = scene.CreateObject("ShotReplayBullet");
  model_ = holder;
  // If the prefab does not load, the holder stays empty and the replay runs without a visible
  // bullet.
  if (GameObject* templ = engine::Resources::LoadPrefab("Models/Bullet"))
    for (Transform* child : templ->transform().children())
      if (child->gameObject().GetComponentInChildren<engine::MeshRenderer>(true)) {
        GameObject* m = engine::Instantiate(child->gameObject(), &holder->transform());
        m->transform().SetLocalPosition(child->localPosition());
        m->transform().SetLocalRotation(child->localRotation());
        m->transform().SetLocalScale(child->localScale());
        m->SetActive(true);
      }
  if (GameObject* a = animal_.get()) {
    // Must come before Show(0) below, which already moves the real animal to its first recorded
    // pose.
    restore_ = {};
    restore_.animal = true;
    restore_.animalRoot = PoseOf(a->transform(), false);
    for (const auto& p : parts_) restore_.animalParts.push_back(p ? PoseOf(*p, true) : Pose{});
  }
  // Remembered so that End reopens only what was open before.
  dialogWasActive_ = dialog && dialog->activeSelf();
  if (dialog) dialog->SetActive(false);
  hudWasActive_ = hud && hud->activeSelf();
  if (hud) hud->SetActive(false);
  playing_ = true;
  firstFrame_ = true;
  playTime_ = 0;
  engine::Log::Write("ShotReplay: playing ", samples_.size(), " recorded frames, ",
                     samples_.back().time, " s");
  // Poses everything at once, so the new camera does not start from its default place.
  Show(0);
  return true;
}

void ShotReplay::Skip() {
  if (!playing_) return;
  engine::Log::Write("ShotReplay: skipped at ", playTime_, " s");
  End();
}

void ShotReplay::Show(float t) {
  // The two samples around t, and how far between them.
  const auto next = std::upper_bound(samples_.begin(), samples_.end(), t,
                                     [](float v, const Sample& s) { return v < s.time; });
  // next is the first sample later than t. With samples at 0.1 and 0.2 and t = 0.15, a is the
  // first, b the second and k is 0.5. At or past the end both are the last sample, span is 0 and k
  // stays 0, which avoids a division by zero.
  const Sample& b = next == samples_.end() ? samples_.back() : *next;
  const Sample& a = next == samples_.begin() ? samples_.front() : *(next - 1);
  const float span = b.time - a.time;
  const float k = span > 0 ? std::clamp((t - a.time) / span, 0.0f, 1.0f) : 0.0f;
  if (GameObject* c = camera_.get()) {
    const Pose p = Mix(a.camera, b.camera, k);
    c->transform().SetPositionAndRotation(p.position, p.rotation);
  }
  if (GameObject* m = model_.get()) {
    const Pose p = Mix(a.bullet, b.bullet, k);
    m->transform().SetPositionAndRotation(p.position, p.rotation);
    // Visibility cannot be blended, so the nearer sample decides.
    m->SetActive(k < 0.5f ? a.bulletShown : b.bulletShown);
  }
  GameObject* animal = animal_.get();
  // Blending needs the animal in both samples; otherwise it keeps the pose it has.
  if (!animal || !a.animal || !b.animal) return;
  const Pose root = Mix(a.animalRoot, b.animalRoot, k);
  // The root is set in world space, the parts relative to their parents, as they were recorded.
  animal->transform().SetPositionAndRotation(root.position, root.rotation);
  for (std::size_t i = 0; i < parts_.size() && i < a.animalParts.size() && i < b.animalParts.size();
       ++i)
    if (Transform* part = parts_[i].get()) {
      const Pose p = Mix(a.animalParts[i], b.animalParts[i], k);
      part->SetLocalPosition(p.position);
      part->SetLocalRotation(p.rotation);
    }
}

void ShotReplay::End() {
  playing_ = false;
  if (GameObject* c = camera_.get()) engine::Destroy(c);
  if (GameObject* m = model_.get()) engine::Destroy(m);
  // Cleared here so that replayCamera and replayBullet give null from now on.
  camera_ = nullptr;
  model_ = nullptr;
  // Undoes what Show did to the real animal, root first and then each part that still exists.
  if (GameObject* a = animal_.get(); a && restore_.animal) {
    a->transform().SetPositionAndRotation(restore_.animalRoot.position,
                                          restore_.animalRoot.rotation);
    for (std::size_t i = 0; i < parts_.size() && i < restore_.animalParts.size(); ++i)
      if (Transform* part = parts_[i].get()) {
        part->SetLocalPosition(restore_.animalParts[i].position);
        part->SetLocalRotation(restore_.animalParts[i].rotation);
      }
  }
  if (dialog && dialogWasActive_) dialog->SetActive(true);
  if (hud && hudWasActive_) hud->SetActive(true);
  engine::Log::Line("ShotReplay: ended");
}
