#include "hunt/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string_view>

#include "controls/ChangeCrossHair.h"
#include "controls/SmoothMouseLook.h"
#include "controls/TouchScriptNavy.h"
#include "controls/WeaponBehaviourExtention.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/fps/FpsPlayer.h"
#include "engine/fps/Weapon.h"
#include "engine/input/Input.h"
#include "engine/io/Store.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/services/AdService.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hunt/FPS.h"
#include "hunt/GameOverDialog.h"
#include "hunt/Timer.h"
#include "state/GameConstants.h"
#include "state/GameSettings.h"
#include "targets/Enemy.h"

namespace {

constexpr int kLookFinger = 1;
constexpr int kFireFinger = 2;
constexpr int kZoomFinger = 3;
constexpr int kZoomFrames = 12;
constexpr int kSettleFrames = 2;  // frames the view is held still before a headshot

engine::ScriptedInput& Script() {
  return engine::Input::Script();
}

bool Showing(const engine::GameObject* g) {
  return g && g->activeInHierarchy();
}

engine::Vec2 CentreOf(const engine::GameObject& g) {
  if (auto* rt = g.GetComponent<engine::RectTransform>()) return rt->screenRect().center();
  return {0, 0};
}

engine::GameObject* Child(engine::GameObject& g, const char* path) {
  engine::Transform* t = g.transform().Find(path);
  return t ? &t->gameObject() : nullptr;
}

// The prefabs keep their colliders deep in the rig (Fall/Frame/Rig/...), so they are found among
// all the model's descendants once per animal: the model's origin is at the hooves, where a ray
// meets no collider at all.
engine::Collider* NamedCollider(const engine::Transform& model, std::string_view name) {
  for (engine::Collider* c : model.gameObject().GetComponentsInChildren<engine::Collider>())
    if (c->gameObject().name == name) return c;
  return nullptr;
}

}  // namespace

AutoPlayer::AutoPlayer() {
  ChangeCrossHair::OnChangeCrossHair.Add(this, "autoplayer",
                                         [this](bool red) { crosshairRed_ = red; });
  engine::Weapon::OnFireOneShot.Add(this, "autoplayer", [this] { ++shots_; });
}

void AutoPlayer::SetSkill(HumanAim::Skill skill, std::uint32_t seed) {
  human_ = std::make_unique<HumanAim>(skill, seed);
}

AutoPlayer::~AutoPlayer() {
  ChangeCrossHair::OnChangeCrossHair.RemoveAll(this);
  engine::Weapon::OnFireOneShot.RemoveAll(this);
}

FPS* AutoPlayer::Controller() {
  if (FPS* f = fps_.get()) return f;
  // Between scenes there is none; looking every few frames is soon enough.
  if (--findIn_ > 0) return nullptr;
  findIn_ = 10;
  FPS* f = FPS::Find();
  fps_ = f;
  quarry_.clear();
  refreshIn_ = 0;
  return f;
}

void AutoPlayer::StartOver(FPS& fps) {
  ReleaseLook();
  playing_ = &fps;
  phase_ = Phase::WaitForObjective;
  frames_ = 0;
  fireDown_ = false;
  zoomStep_ = -1;
  crosshairRed_ = false;
  lastTarget_ = nullptr;
  lead_ = engine::Vec2(0);
  stillFrames_ = 0;
  quarry_.clear();
  refreshIn_ = 0;
  zoomLowering_ = false;
  zoomShare_ = 1;
  scope_ = nullptr;
  shots_ = 0;
  if (human_) human_->Reset();
}

void AutoPlayer::RefreshQuarry() {
  // Animals come in waves a few seconds apart: a look four times a second finds each in time,
  // and the colliders of one already known are kept.
  if (--refreshIn_ > 0) return;
  refreshIn_ = 15;
  std::vector<Quarry> next;
  for (Enemy* e : engine::SceneManager::activeScene().FindObjectsOfType<Enemy>()) {
    if (e->isHit) continue;
    auto known =
        std::find_if(quarry_.begin(), quarry_.end(), [e](const Quarry& q) { return q.enemy == e; });
    if (known != quarry_.end() && known->body) {
      next.push_back(*known);
      continue;
    }
    engine::Transform* model = e->transform().GetChild(0);
    if (!model) continue;
    next.push_back(
        {e, NamedCollider(*model, "DeerHeadCollider"), NamedCollider(*model, "DeerBodyCollider")});
  }
  quarry_ = std::move(next);
}

void AutoPlayer::BeginFrame() {
  ++frames_;
  FPS* fps = Controller();
  if (phase_ == Phase::Leaving) {
    // The leave button has asked for the next scene; once it is loaded (or could not be),
    // this hunt is over.
    if (!playing_ || fps != playing_.get() || frames_ > 30) {
      phase_ = Phase::Done;
      if (quitWhenLeft) engine::Quit();
    }
    return;
  }
  // Another hunt (a replay, the next mission): play it from its objective screen.
  if (fps && fps != playing_.get()) StartOver(*fps);
  if (!fps || phase_ == Phase::Done) return;
  switch (phase_) {
    case Phase::WaitForObjective:
      // Give the player a moment to read the objective, then tap begin.
      if (GameConstants::isShowingObjective && Showing(fps->beginButton.get()) && frames_ > 40) {
        const engine::Vec2 at = CentreOf(*fps->beginButton);
        Script().TouchDown(0, at);
        Script().TouchUp(0, at);
        frames_ = 0;
      }
      if (!GameConstants::isShowingObjective && GameConstants::isGameStarted) {
        phase_ = Phase::Playing;
        frames_ = 0;
      }
      break;
    case Phase::Playing:
      Play(*fps);
      break;
    case Phase::Results: {
      // Let the count-up finish, then leave the way the dialog offers; an ad that covers the
      // screen would take the tap.
      if (frames_ < 200 ||
          engine::AdService::Instance().overlay() != engine::AdService::Overlay::None)
        break;
      engine::GameObject& dialog = fps->gameOverDialog->gameObject();
      engine::GameObject* button = nullptr;
      if (engine::GameObject* won = Child(dialog, "Panel/CompleteStuff"); Showing(won))
        button = Child(*won, "NextButton");
      else if (engine::GameObject* lost = Child(dialog, "Panel/FailStuff"); Showing(lost))
        button = Child(*lost, "QuitButton");
      if (button) {
        const engine::Vec2 at = CentreOf(*button);
        Script().TouchDown(0, at);
        Script().TouchUp(0, at);
      }
      phase_ = Phase::Leaving;
      frames_ = 0;
      break;
    }
    default:
      break;
  }
}

void AutoPlayer::Play(FPS& fps) {
  if (fps.gameOverDialog && Showing(&fps.gameOverDialog->gameObject())) {
    ReleaseLook();
    SetFire(fps, false);
    result_ = ResultLine(fps);
    ++results_;
    std::cout << result_ << std::endl;
    phase_ = Phase::Results;
    frames_ = 0;
    return;
  }
  if (GameConstants::isGameOver || !GameConstants::isFireEnabled || GameConstants::isGamePaused) {
    // The final bullet is flying, or the mission is being judged: hands off.
    ReleaseLook();
    SetFire(fps, false);
    return;
  }
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  if (human_) {
    PlayAsHuman(fps, *cam);
    return;
  }
  engine::Vec3 aim;
  RefreshQuarry();
  const Quarry* target = PickTarget(fps, aim);
  if (!target) {
    ReleaseLook();
    SetFire(fps, false);
    return;
  }
  const engine::Vec3 s = cam->WorldToScreenPoint(aim);
  const engine::Rect2 px = cam->pixelRect();
  const engine::Vec2 centre{px.x + std::floor(px.w / 2), px.y + std::floor(px.h / 2)};
  const engine::Vec2 raw = engine::Vec2(s.x, s.y) - centre;
  // Swing with a moving animal: what stays behind frame after frame builds up a lead, as a
  // hunter's swing does, so a running deer ends up under the crosshair, not just behind it.
  if (target->enemy.get() != lastTarget_) lead_ = engine::Vec2(0);
  lastTarget_ = target->enemy.get();
  lead_ = glm::clamp(lead_ + raw * 0.08f, engine::Vec2(-60), engine::Vec2(60));
  const engine::Vec2 error = raw + lead_;
  const bool zoomed = zoomStep_ > kZoomFrames;
  const bool counts = zoomed && crosshairRed_ && glm::length(raw) < 8 && ShotCounts(fps, *target);
  // In a row a body kill ends the hunt: with a head under the crosshair the finger stops and the
  // view settles for a couple of frames before the press, or the view still turning in the frame
  // of the shot could take it into the neck. Elsewhere a near miss only costs an animal, and a
  // quick cat's head would be gone by then.
  if (fps.headshotsKillInRow > 0 && counts) {
    if (++stillFrames_ <= kSettleFrames) {
      SetFire(fps, false);
      return;
    }
    SetFire(fps, true);
    return;
  }
  stillFrames_ = 0;
  Aim(fps, error);
  if (glm::length(error) < 90 && zoomStep_ <= kZoomFrames) RaiseZoom(fps);
  SetFire(fps, counts);
}

void AutoPlayer::PlayAsHuman(FPS& fps, engine::Camera& cam) {
  RefreshQuarry();
  const HumanAim::Task task{fps.headshotKill > 0 || fps.headshotsKillInRow > 0, fps.jumpKill > 0};
  std::vector<HumanAim::Animal> animals;
  for (const Quarry& q : quarry_) {
    const Enemy* e = q.enemy.get();
    if (!e || e->isHit || !q.body) continue;
    animals.push_back({e, task.head && q.head ? q.head.get() : q.body.get(), q.body.get()});
  }
  HumanAim::View view;
  view.eye = cam.transform().position();
  view.actual = view.heading = cam.transform().rotation();
  view.fieldOfView = cam.fieldOfView;
  view.screen = {static_cast<float>(engine::Screen::width()),
                 static_cast<float>(engine::Screen::height())};
  if (auto* navy = cam.gameObject().GetComponent<TouchScriptNavy>()) {
    // Drag pixels per degree as the look turns them, with the player's own settings.
    const float d = navy->CurrentDivisor() / GameSettings::LookSensitivity();
    view.dragPerDegree = {d, GameSettings::InvertLook() ? -d : d};
    if (const SmoothMouseLook* look = navy->smoothMouseLook.get())
      view.heading = look->TargetRotation();
  }
  view.zoomed = zoomStep_ > kZoomFrames;
  if (!scope_) {
    const auto rifles =
        engine::SceneManager::activeScene().FindObjectsOfType<WeaponBehaviourExtention>();
    if (!rifles.empty()) scope_ = rifles.front();
  }
  if (const WeaponBehaviourExtention* s = scope_.get()) {
    view.scopeWidest = s->defaultZoom;
    view.scopeNarrowest = s->defaultZoom - s->zoomDiff;
  }
  const HumanAim::Hands hands =
      human_->Step(engine::Time::deltaTime(), view, animals, task, crosshairRed_);
  switch (hands.finger) {
    case HumanAim::Hands::Finger::Down:
      if (lookDown_) Script().TouchUp(kLookFinger, lookAt_);
      Script().TouchDown(kLookFinger, hands.at);
      lookDown_ = true;
      lookAt_ = hands.at;
      break;
    case HumanAim::Hands::Finger::Move:
      if (lookDown_) Script().TouchMove(kLookFinger, hands.at);
      lookAt_ = hands.at;
      break;
    case HumanAim::Hands::Finger::Up:
      ReleaseLook();
      break;
    case HumanAim::Hands::Finger::Still:
      break;
  }
  // A thumb on the lever finishes its push or pull before doing anything else with it.
  const bool sliding = zoomStep_ >= 0 && zoomStep_ <= kZoomFrames;
  if (!sliding && hands.zoom > 0 && zoomStep_ < 0) zoomShare_ = hands.zoom;
  if (sliding || (hands.zoom > 0 && zoomStep_ < 0)) {
    RaiseZoom(fps);
  } else if (hands.zoom == 0 && zoomStep_ > kZoomFrames) {
    zoomLowering_ = true;
    zoomStep_ = -1;
    RaiseZoom(fps);
  }
  SetFire(fps, hands.fire);
}

bool AutoPlayer::ShotCounts(FPS& fps, const Quarry& target) const {
  engine::Camera* cam = engine::Camera::main();
  const engine::Vec3 eye = cam->transform().position();
  const engine::Vec3 forward = cam->transform().forward();
  // The rifle's own ray, as the crosshair casts it.
  engine::RaycastHit hit;
  const auto* rifle = fps.GetComponent<engine::Weapon>();
  if (!rifle || !rifle->Aim(hit)) return false;
  engine::GameObject* struck = hit.gameObject();
  if (!struck || !struck->CompareTag("DeerCollider")) return false;
  auto* animal = struck->transform().root()->gameObject().GetComponent<Enemy>();
  if (!animal || animal->isHit) return false;
  // A kill out of the jump does not count on a jump mission: wait for the leap.
  if (fps.jumpKill > 0 && animal->animationName != "Jump") return false;
  if (fps.headshotKill > 0 || fps.headshotsKillInRow > 0) {
    if (struck->name.find("Head") == std::string::npos) return false;
    // Well inside the head, not at its rim, where the next frame's sway would take the shot
    // into the neck: on the mission of headshots in a row that ends the hunt.
    const engine::Collider* head = target.head.get();
    if (!head || animal != target.enemy.get()) return false;
    const engine::Vec3 to = glm::normalize(HumanAim::ShapeCentre(*head) - eye);
    const float off = glm::degrees(std::acos(std::clamp(glm::dot(to, forward), -1.0f, 1.0f)));
    if (off > 0.45f * HumanAim::AngularRadius(*head, eye)) return false;
  }
  return true;
}

const AutoPlayer::Quarry* AutoPlayer::PickTarget(FPS& fps, engine::Vec3& aimPoint) {
  engine::Camera* cam = engine::Camera::main();
  const bool wantHead = fps.headshotKill > 0 || fps.headshotsKillInRow > 0;
  const Quarry* best = nullptr;
  float bestScore = 1e9f;
  for (const Quarry& q : quarry_) {
    const Enemy* e = q.enemy.get();
    if (!e || e->isHit) continue;
    const engine::Collider* zone = (wantHead ? q.head : q.body).get();
    if (!zone) zone = q.body.get();
    if (!zone) continue;
    const engine::Vec3 p = HumanAim::ShapeCentre(*zone);
    const engine::Vec3 toTarget = p - cam->transform().position();
    const float ahead = glm::dot(glm::normalize(toTarget), cam->transform().forward());
    // Prefer what is nearest to the crosshair; anything in front will do.
    const float score = 1.0f - ahead;
    if (score < bestScore) {
      bestScore = score;
      best = &q;
      aimPoint = p;
    }
  }
  return best;
}

void AutoPlayer::Aim(FPS&, const engine::Vec2& error) {
  engine::Camera* cam = engine::Camera::main();
  const float height = static_cast<float>(engine::Screen::height());
  const float width = static_cast<float>(engine::Screen::width());
  // How far a finger must travel to turn the view by the error: degrees per pixel on screen,
  // times the look's pixels per degree.
  float divisor = 5;
  if (engine::GameObject* view = cam ? &cam->gameObject() : nullptr)
    if (auto* navy = view->GetComponent<TouchScriptNavy>()) {
      const engine::FpsPlayer* p = navy->player.get();
      divisor = p && p->sightRaised ? navy->ZoomedTouchDrag : navy->UnZoomedTouchDrag;
    }
  const float degreesPerPixel = (cam ? cam->fieldOfView : 60) / height;
  engine::Vec2 drag = error * degreesPerPixel * divisor * 0.25f;
  // A finger moving up the screen raises the view, like the world following the finger.
  const float len = glm::length(drag);
  if (len > 40) drag *= 40 / len;
  if (len < 0.05f) return;
  // One finger on the drag surface, kept in the left half clear of the buttons.
  const engine::Vec2 home{width * 0.42f, height * 0.45f};
  engine::Vec2 next = lookAt_ + drag;
  const bool outside = next.x < width * 0.2f || next.x > width * 0.62f || next.y < height * 0.2f ||
                       next.y > height * 0.8f;
  if (!lookDown_ || outside) {
    if (lookDown_) Script().TouchUp(kLookFinger, lookAt_);
    lookDown_ = true;
    lookAt_ = home;
    Script().TouchDown(kLookFinger, lookAt_);
    return;
  }
  lookAt_ = next;
  Script().TouchMove(kLookFinger, lookAt_);
}

void AutoPlayer::RaiseZoom(FPS&) {
  engine::GameObject* handle =
      engine::SceneManager::activeScene().Find("Hunt/HUD/ZoomSlider/Lever/Handle", false);
  if (!handle) handle = engine::SceneManager::activeScene().FindWithTag("ZoomHandle");
  if (!handle) {
    zoomStep_ = kZoomFrames + 1;
    return;
  }
  if (zoomStep_ < 0) {
    zoomFrom_ = CentreOf(*handle);
    Script().TouchDown(kZoomFinger, zoomFrom_);
    zoomStep_ = 0;
    return;
  }
  // The lever's whole travel, over a dozen frames, as a thumb would.
  const float travel =
      static_cast<float>(engine::Screen::height()) * (zoomLowering_ ? -0.6f : 0.6f * zoomShare_);
  ++zoomStep_;
  const engine::Vec2 at =
      zoomFrom_ +
      engine::Vec2(0, travel * static_cast<float>(std::min(zoomStep_, kZoomFrames)) / kZoomFrames);
  if (zoomStep_ <= kZoomFrames) {
    Script().TouchMove(kZoomFinger, at);
  } else {
    Script().TouchUp(kZoomFinger, at);
    if (zoomLowering_) zoomStep_ = -1;
    zoomLowering_ = false;
  }
}

void AutoPlayer::SetFire(FPS& fps, bool hold) {
  if (hold == fireDown_ || !fps.weaponControls) return;
  engine::GameObject* fire = Child(*fps.weaponControls, "FireButton");
  if (!fire) return;
  const engine::Vec2 at = CentreOf(*fire);
  if (hold)
    Script().TouchDown(kFireFinger, at);
  else
    Script().TouchUp(kFireFinger, at);
  fireDown_ = hold;
}

void AutoPlayer::ReleaseLook() {
  if (!lookDown_) return;
  Script().TouchUp(kLookFinger, lookAt_);
  lookDown_ = false;
}

std::string AutoPlayer::ResultLine(FPS& fps) const {
  GameOverDialog& d = *fps.gameOverDialog;
  const bool won = d.CompleteStuff && d.CompleteStuff->activeInHierarchy();
  // A win is reported only once it is on disk: the hunt saved it when it was judged, and a save
  // that failed then is tried once more here (the game's exit code says the rest).
  engine::Store* store = engine::Runtime::Current().store;
  const bool kept = !won || !store || store->Save();
  const engine::Text* objective =
      won ? d.text_target_objective_complete.get() : d.text_target_objective_fail.get();
  const float seconds = fps.gameTimer ? fps.gameTimer->GetElapsedSeconds() : 0;
  char time[32];
  std::snprintf(time, sizeof time, "%.1f", static_cast<double>(seconds));
  return "Level" + std::to_string(GameConstants::levelNo) + ": " + (won ? (kept ? "won" : "not saved") : "lost") + " (" +
         (objective ? objective->text : std::string()) + ") in " + time + " s, kills " +
         (fps.kill_text ? fps.kill_text->text : std::string("?")) + ", headshots " +
         std::to_string(fps.totalHeadshots) + ", shots " + std::to_string(shots_) + ", cash " +
         std::to_string(GameConstants::totalCash);
}
