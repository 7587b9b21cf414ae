/*
 * Runs one hunt from the objective screen to the results: it loads the mission's goals and time
 * limit, turns rifle hits into kills, and settles the win or the loss. Start ends on the objective
 * screen with everything paused, and BeginButton_OnClick sets time and the areas going. Rifle hits
 * then reach HitDeer, whose deciding kill sends off a Bullet that later calls MissionSuccessfull;
 * the clock, damage to the player and a broken headshot row lead to MissionFailed. huntEnd_
 * records how far the verdict has got, so competing endings cannot both be shown. The pause, fire
 * and game-over flags sit in GameConstants, which Bullet and EdgeCue read too.
 */
#include "hunt/FPS.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "ads/AdsUtility.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/ScreenOrientation.h"
#include "engine/core/Time.h"
#include "engine/fps/Weapon.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/io/Store.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/services/Analytics.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "hunt/Bullet.h"
#include "hunt/GameOverDialog.h"
#include "hunt/GamePauseDialog.h"
#include "hunt/HuntSeconds.h"
#include "hunt/SoundSource.h"
#include "hunt/Timer.h"
#include "state/GameConstants.h"
#include "state/LevelSelectionTable.h"
#include "state/PrefKeys.h"
#include "targets/Area.h"
#include "targets/Enemy.h"
#include "targets/EnemyWithBazzuka.h"
#include "targets/EnemyWithGun.h"

using engine::GameObject;
using engine::Prefs;

namespace {

// The tweens and Invoke calls below name their callbacks by string, such as "UpdateFieldOfView"
// and "disableHeadShot", and those strings match names registered here. Rename a callback in both
// places.
const bool registered = engine::Register<FPS>("FPS", [](engine::TypeBuilder<FPS>& t) {
  t.Field("headShot", &FPS::headShot);
  t.Field("bodyShot", &FPS::bodyShot);
  t.Field("nosel", &FPS::nosel);
  t.Field("LoadingBackground", &FPS::LoadingBackground);
  t.Field("objectiveDialog", &FPS::objectiveDialog);
  t.Field("scope", &FPS::scope);
  t.Field("TotalCashGameplay", &FPS::TotalCashGameplay);
  t.Field("objectiveText", &FPS::objectiveText);
  t.Field("TimeBarBG", &FPS::TimeBarBG);
  t.Field("gameOverDialog", &FPS::gameOverDialog);
  t.Field("gamePauseDialog", &FPS::gamePauseDialog);
  t.Field("pauseButton", &FPS::pauseButton);
  t.Field("text_time", &FPS::text_time);
  t.Field("pause_objective_text", &FPS::pause_objective_text);
  t.Field("kill_text", &FPS::kill_text);
  t.Field("beginButton", &FPS::beginButton);
  t.Field("objective_text", &FPS::objective_text);
  t.Field("rewardtext", &FPS::rewardtext);
  t.Field("text_timeRule", &FPS::text_timeRule);
  t.Field("weaponControls", &FPS::weaponControls);
  t.Field("healthBars", &FPS::healthBars);
  t.Field("health", &FPS::health);
  t.Field("healthHitOffset", &FPS::healthHitOffset);
  t.Field("poachersOnly", &FPS::poachersOnly);
  t.Op("BeginButton_OnClick", &FPS::BeginButton_OnClick);
  t.Op("PauseButton_OnClick", &FPS::PauseButton_OnClick);
  t.Op("ResumeGameButton_OnClick", &FPS::ResumeGameButton_OnClick);
  t.Op("RestartButton_OnClick", &FPS::RestartButton_OnClick);
  t.Op("HomeButton_OnClick", &FPS::HomeButton_OnClick);
  t.Op("QuitButton_OnClick", &FPS::QuitButton_OnClick);
  t.Op("PauseQuitButton_OnClick", &FPS::PauseQuitButton_OnClick);
  t.Op("nextMissionButton_OnClick", &FPS::nextMissionButton_OnClick);
  t.Op("AnimationEventComplete", &FPS::AnimationEventComplete);
  t.Op("ZoomInCompleteEvent", &FPS::ZoomInCompleteEvent);
  t.Op("ZoomInCompleteEvent2", &FPS::ZoomInCompleteEvent2);
  t.Op("UpdateFieldOfView", &FPS::UpdateFieldOfView);
  t.Op("ZoomOutCompleteEvent", &FPS::ZoomOutCompleteEvent);
  t.Op("zoomIn", &FPS::zoomIn);
  t.Op("zoomOut", &FPS::zoomOut);
  t.Op("StartLoadingWeapon", &FPS::StartLoadingWeapon);
  t.Op("displayAd", &FPS::displayAd);
  t.Op("DoDamage", &FPS::DoDamage);
  t.Op("SetTotalKills", &FPS::SetTotalKills);
  t.Op("shakeHelicopter", &FPS::shakeHelicopter);
  t.Op("resetPosition", &FPS::resetPosition);
  t.Op("enableHeadShot", &FPS::enableHeadShot);
  t.Op("enableBodyShot", &FPS::enableBodyShot);
  t.Op("disableHeadShot", &FPS::disableHeadShot);
  t.Op("disableBodyShot", &FPS::disableBodyShot);
  t.Op("SetFireEnable", &FPS::SetFireEnable);
  t.Op("MissionSuccessfull", &FPS::MissionSuccessfull);
  t.Op("MissionFailed", &FPS::MissionFailed);
});

// This helper and the two after it skip a reference that is not set, so the callers below use them
// without testing each label or panel first.
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (t) t->text = s;
}
void Show(const engine::Ref<GameObject>& g, bool on) {
  if (g) g->SetActive(on);
}
void ShowText(const engine::Ref<engine::Text>& t, bool on) {
  if (t) t->gameObject().SetActive(on);
}
// The mission number as the suffix of the analytics events: mission 3 sends "User_Started_3".
std::string Level() { return std::to_string(GameConstants::levelNo); }
// Both components are looked for on the root object itself, not on its children, so a caller must
// pass the root and not the collider that was struck.
bool IsArmed(const GameObject& root) {
  return root.GetComponent<EnemyWithGun>() || root.GetComponent<EnemyWithBazzuka>();
}

}  // namespace

// Builds the objective line from the mission's own numbers. A headshot row is tested first, then
// plain headshots; any other goal gets the bare sentence. Three kills with headshotKill set give
// "Stop 3 poachers with headshots", and one gives "Stop 1 poacher with a headshot".
std::string FPS::PoacherObjective(int row) {
  using T = LevelSelectionTable;
  const int n = T::KillsRequired(row);
  const std::string stop = "Stop " + std::to_string(n) + (n == 1 ? " poacher" : " poachers");
  if (T::headshotRowKill[row] > 0) return stop + " with headshots in a row";
  if (T::headshotKill[row] > 0) return stop + (n == 1 ? " with a headshot" : " with headshots");
  return stop;
}

// Null when no scene is active or the scene holds no controller, so callers must test the result.
FPS* FPS::Find() {
  return engine::SceneManager::HasActiveScene() ? engine::SceneManager::activeScene().FindObjectOfType<FPS>()
                                                : nullptr;
}

Timer* FPS::CreateTimer(int delay) {
  // Without a template there is no mission clock, which is why each use of gameTimer is preceded
  // by a null test.
  if (!timer_template) return nullptr;
  // The leading :: is needed: inside the class the plain name would find this method instead of
  // the free function.
  return ::CreateTimer(*timer_template, static_cast<float>(delay));
}

// ---- set-up ------------------------------------------------------------------------------

void FPS::Start() {
  // Reset comes first because the lines below set some of the same shared flags for the new hunt.
  GameConstants::Reset();
  // A bullet cut short by a restart or a leave would leave the next hunt in slow motion, and a
  // head hit that did not kill would spare the next kill its wounded skin.
  GameConstants::isSlowMotionBullet = false;
  GameConstants::wasHeadShot = false;
  engine::Analytics::DesignEvent("User_Started_" + Level());

  // Missions count from 1 and table rows from 0, so mission 1 reads row 0. The tables are indexed
  // directly, so levelNo must already name an existing mission.
  const int r = GameConstants::levelNo - 1;
  using T = LevelSelectionTable;
  // These four are counters of kills still to make. HitDeer lowers them, each only while it is
  // above zero, and the hunt is won when all four have reached zero.
  normalKills = T::normalKill[r];
  headshotKill = T::headshotKill[r];
  headshotsKillInRow = T::headshotRowKill[r];
  jumpKill = T::jumpKill[r];
  minutesTokill = T::minutesToKill[r];
  secondsTokill = T::secondsToKill[r];
  GameConstants::currentObjectiveText =
      poachersOnly ? PoacherObjective(r) : T::missionObjectives[r];
  GameConstants::currentObjectivePrice = T::missionPrice[r];
  // ss is the elapsed second at which the current minute runs out, and mm the whole minutes left
  // after that. MissionClockStep moves both on, so they are not constant limits.
  ss = T::timeSeconds[r];
  mm = T::timeMinutes[r];

  // Kept as the fixed total of the "done/total" counter while the goal counters fall.
  totalKillsToMake = T::KillsRequired(r);
  totalHeadshots = 0;
  GameConstants::isShowingObjective = true;

  for (GameObject* a : GameObject::FindGameObjectsWithTag("Area"))
    if (Area* area = a->GetComponent<Area>()) area->SetPlayer(this);

  GameConstants::totalKills = Prefs::GetInt(PrefKeys::totalkills, 0);

  // The label starts fully transparent; Bullet::CollisionDetected fades it in when the final
  // bullet strikes.
  if (GameObject* headshotText = engine::SceneManager::activeScene().Find("HeadshotText", true)) {
    if (auto* label = headshotText->GetComponent<engine::TextMesh>()) label->color = engine::Color(1, 1, 1, 0);
    if (auto* mesh = headshotText->GetComponent<engine::MeshRenderer>()) mesh->color = engine::Color(1, 1, 1, 0);
  }

  const std::string& objective = GameConstants::currentObjectiveText;
  if (gameOverDialog) {
    // The objective is only the dialog's first text. Most losses replace it with their reason
    // before the dialog is shown.
    gameOverDialog->SetTargetObjectiveText(objective);
    gameOverDialog->GivenRewards = GameConstants::currentObjectivePrice;
  }
  if (gamePauseDialog) gamePauseDialog->SetTargetObjectiveText(objective);

  GameObject* bullet = engine::Resources::LoadPrefab("Models/Bullet");
  if (!bullet) {
    // Stopping here leaves the timer, the sounds and the objective screen unmade.
    engine::Log::Line("FPS: the resource \"Models/Bullet\" is missing; the hunt cannot start");
    return;
  }
  bullet_template = bullet;
  // The template itself stays inactive. HitDeer switches on the copy it makes for the final shot.
  bullet->SetActive(false);

  SetText(kill_text, "0/" + std::to_string(totalKillsToMake));
  ShowText(pause_objective_text, false);

  sound_buttonClick = engine::AudioClip::Load("Sound/Button Click2");
  timer_template = GameObject::Find("Timer");
  if (!timer_template) {
    // The mission clock's template may be kept inactive in the scene.
    timer_template = engine::SceneManager::activeScene().Find("Timer", true);
  }
  if (gamePauseDialog) gamePauseDialog->Hide();
  if (gameOverDialog) gameOverDialog->Hide();
  engine::ScreenOrientation::Request(engine::Orientation::LandscapeLeft);

  sound_slowBullet = engine::AudioClip::Load("Sound/Slow Bullet shoot sound effect1");
  sound_reloadWeapon1 = engine::AudioClip::Load("Sound/Gun Loading1");
  sound_gameplayBackgroundMusic = engine::AudioClip::Load("Sound/EnvironmentSound");
  audio_slowBullet = AddSoundSource(gameObject(), sound_slowBullet, PrefKeys::SoundVolume(), false);
  audio_weaponReload = AddSoundSource(gameObject(), sound_reloadWeapon1, PrefKeys::SoundVolume(), false);
  audio_gamePlayBackgroundMusic =
      AddSoundSource(gameObject(), sound_gameplayBackgroundMusic, PrefKeys::MusicVolume(), true);
  audio_gamePlayBackgroundMusic->Play();

  Show(scope, false);
  gameTimer = CreateTimer(4);

  if (objectiveText)
    if (auto* t = objectiveText->GetComponent<engine::Text>()) t->text = objective;

  // The clock is started here, and ShowObjectiveScreen pauses it a few lines on.
  // BeginButton_OnClick only resumes it, so it must have been started by then.
  if (gameTimer) gameTimer->StartTimer();
  GameConstants::isGameStarted = true;

  Show(pauseButton, false);
  ShowObjectiveScreen();
  SetText(TotalCashGameplay, std::to_string(GameConstants::totalCash));
}

// The rifle reports every collider its shot strikes; animal colliders on the default layer are
// the controller's business, the generic impact goes on afterwards.
void FPS::OnEnable() {
  // The rifle shoots only in active play: not on the objective screen, while the final bullet
  // flies, while paused, or once the mission is over.
  engine::Weapon::canFire = [] {
    // A pause leaves isFireEnabled alone, so both flags are tested: one stops the rifle during a
    // pause, the other while the final bullet flies.
    return GameConstants::isFireEnabled && !GameConstants::isGamePaused && !GameConstants::isGameOver;
  };
  engine::Weapon::OnShotHit.Add(this, "HitDeer", [this](const engine::RaycastHit& hit) {
    GameObject* g = hit.gameObject();
    if (g && g->layer() == 0 && g->tag == "DeerCollider") HitDeer(hit);
  });
}

// The listener captures this, so it has to be removed before the component goes away. The canFire
// function captures nothing and reads only shared flags, so it may stay set.
void FPS::OnDisable() { engine::Weapon::OnShotHit.Remove(this, "HitDeer"); }

// Holds the hunt still behind the objective: paused, firing off, the clock and the areas stopped.
// BeginButton_OnClick undoes each of these, so a new thing stopped here needs its counterpart
// there.
void FPS::ShowObjectiveScreen() {
  engine::Log::Write("Objective: ", GameConstants::currentObjectiveText);
  GameConstants::isGamePaused = true;
  GameConstants::isFireEnabled = false;
  GameConstants::isShowingObjective = true;
  if (beginButton) {
    engine::TweenArgs a;
    a.x = 0.5f;
    a.time = 1;
    a.delay = 0.4f;
    a.loop = engine::LoopType::Loop;
    a.ease = engine::EaseType::EaseOutQuad;
    engine::Tween::PunchPosition(*beginButton, a);
  }
  SetText(objective_text, GameConstants::currentObjectiveText);
  SetText(rewardtext, std::to_string(GameConstants::currentObjectivePrice));
  // The clamp keeps the row inside the table: a levelNo of 0 reads row 0, and one past the end
  // reads the last row.
  const int row = std::clamp(GameConstants::levelNo, 1, LevelSelectionTable::kMissionCount) - 1;
  if (const int within = LevelSelectionTable::BindingCompletionSeconds(row); within > 0) {
    char rule[48];
    // The seconds are padded to two digits: 65 reads "1:05". A result of zero or less means there
    // is no such rule, and the label is hidden.
    std::snprintf(rule, sizeof rule, "Make every kill within %d:%02d", within / 60, within % 60);
    SetText(text_timeRule, rule);
    ShowText(text_timeRule, true);
  } else {
    ShowText(text_timeRule, false);
  }
  if (gameTimer) gameTimer->pause();
  if (audio_slowBullet && audio_slowBullet->isPlaying()) audio_slowBullet->Stop();
  if (audio_weaponReload && audio_weaponReload->isPlaying()) audio_weaponReload->Pause();
  PauseAllAreas();
}

void FPS::PauseAllAreas() {
  for (GameObject* a : GameObject::FindGameObjectsWithTag("Area"))
    if (Area* area = a->GetComponent<Area>()) area->Pause();
}

void FPS::ResumeAllAreas() {
  for (GameObject* a : GameObject::FindGameObjectsWithTag("Area"))
    if (Area* area = a->GetComponent<Area>()) area->Resume();
}

// ---- buttons -----------------------------------------------------------------------------

void FPS::PlayButtonClick() {
  // Uses the first audio source on this object and falls back to the slow-bullet source. The
  // volume is read at each click, so a changed setting applies at once.
  engine::AudioSource* first = gameObject().GetComponent<engine::AudioSource>();
  if (!first) first = audio_slowBullet.get();
  if (!first) return;
  first->volume = PrefKeys::SoundVolume();
  first->PlayOneShot(sound_buttonClick);
}

void FPS::BeginButton_OnClick(GameObject*) {
  // The first tap clears isGamePaused, so a second tap on the begin button does nothing.
  if (!GameConstants::isGamePaused) return;
  PlayButtonClick();
  GameConstants::isGamePaused = false;
  GameConstants::isFireEnabled = true;
  GameConstants::isShowingObjective = false;
  if (gamePauseDialog) gamePauseDialog->Hide();
  ShowText(text_time, true);
  ShowText(pause_objective_text, false);
  if (gameTimer) gameTimer->resume();
  Show(objectiveDialog, false);
  ResumeAllAreas();
  Show(pauseButton, true);
  Show(weaponControls, true);
}

void FPS::PauseButton_OnClick(GameObject*) {
  if (GameConstants::isGamePaused || GameConstants::isGameOver) return;
  const int count = Prefs::GetInt(PrefKeys::AdCountPause, 0);
  // The count is kept in the preferences across hunts and tested before it is raised: counts 0, 2
  // and 4 show an ad, so the first pause does, the second does not and the third does.
  if (count % 2 == 0) {
    engine::Log::Line("showAdsOnGamePause () => Pause");
    AdsUtility::showAd(3);
  }
  Prefs::SetInt(PrefKeys::AdCountPause, SaturatingAdd(count, 1));
  PlayButtonClick();
  // isFireEnabled is deliberately not changed with it: ResumeGameButton_OnClick reads that flag to
  // tell ordinary play from a final bullet in flight.
  GameConstants::isGamePaused = true;
  if (gamePauseDialog) gamePauseDialog->Show();
  ShowText(pause_objective_text, true);
  ShowText(text_time, true);
  Show(weaponControls, false);
  if (gameTimer) gameTimer->pause();
  if (audio_slowBullet && audio_slowBullet->isPlaying()) audio_slowBullet->Stop();
  if (audio_weaponReload && audio_weaponReload->isPlaying()) audio_weaponReload->Pause();
  PauseAllAreas();
}

void FPS::ResumeGameButton_OnClick(GameObject*) {
  if (!GameConstants::isGamePaused) return;
  PlayButtonClick();
  GameConstants::isGamePaused = false;
  if (gamePauseDialog) gamePauseDialog->Hide();
  // Paused while the final bullet flies or hands over, the rifle stays put away.
  Show(weaponControls, GameConstants::isFireEnabled);
  ShowText(text_time, true);
  ShowText(pause_objective_text, false);
  if (gameTimer) gameTimer->resume();
  ResumeAllAreas();
  Enemy::resumeAnimations();
}

void FPS::RestartButton_OnClick(GameObject*) {
  // Reset clears the pause below, so a hand-over or delayed failure due in this very frame
  // would otherwise judge the hunt while the scene is being left.
  huntEnd_ = HuntEnd::Left;
  PlayButtonClick();
  Show(LoadingBackground, true);
  GameConstants::Reset();
  engine::SceneManager::LoadScene(engine::SceneManager::activeSceneName());
}

void FPS::HomeButton_OnClick(GameObject*) {
  huntEnd_ = HuntEnd::Left;  // as for a restart
  Show(LoadingBackground, true);
  if (gameOverDialog) gameOverDialog->gameObject().SetActive(false);
  if (gamePauseDialog) gamePauseDialog->gameObject().SetActive(false);
  GameConstants::Reset();
  PlayButtonClick();
  Prefs::SetInt(PrefKeys::ad_flag, SaturatingAdd(Prefs::GetInt(PrefKeys::ad_flag, 0), 1));
  Prefs::SetInt(PrefKeys::rateus, SaturatingAdd(Prefs::GetInt(PrefKeys::rateus, 0), 1));
  // Saved before the scene changes, so both raised counters are stored by the time the menu loads.
  Prefs::Save();
  engine::SceneManager::LoadScene("MainMenu");
}

// This and PauseQuitButton_OnClick leave by the same path and differ only in the Action value they
// set beforehand.
void FPS::QuitButton_OnClick(GameObject* sender) {
  GameConstants::Action = 1;
  HomeButton_OnClick(sender);
}

void FPS::PauseQuitButton_OnClick(GameObject* sender) {
  GameConstants::Action = 0;
  HomeButton_OnClick(sender);
}

// No mission is loaded from here: the player goes to the main menu with the same Action as
// QuitButton_OnClick.
void FPS::nextMissionButton_OnClick(GameObject* sender) {
  PlayButtonClick();
  GameConstants::Action = 1;
  HomeButton_OnClick(sender);
}

// ---- frame step --------------------------------------------------------------------------

void FPS::Update() {
  if (!GameConstants::isGameStarted || GameConstants::isGameOver || GameConstants::isGamePaused) return;
  if (engine::Input::GetKeyUp(engine::Key::Escape)) PauseButton_OnClick(nullptr);
  // The remaining time is worked out only while firing is enabled. From the final shot on it
  // stands still, so the bullet's flight and the wait after it cannot cost the player the mission.
  if (GameConstants::isFireEnabled) MissionClockStep();
}

// ---- scope -------------------------------------------------------------------------------

void FPS::ZoomInCompleteEvent() {
  // Every direct child is switched off while the scope overlay is up, and zoomOut switches every
  // one on again, whatever its state was before.
  for (engine::Transform* child : transform().children()) child->gameObject().SetActive(false);
  Show(scope, true);
  engine::Camera* cam = engine::Camera::main();
  if (!cam) return;
  engine::TweenArgs a;
  a.from = cam->fieldOfView;
  // The zoom is relative to the current angle: from the 60 degrees that zoomOut restores, it ends
  // at 23.
  a.valueTo = cam->fieldOfView - 37;
  a.time = 0.6f;
  a.onUpdate = "UpdateFieldOfView";
  a.onUpdateTarget = &gameObject();
  a.onComplete = "ZoomInCompleteEvent2";
  a.onCompleteTarget = &gameObject();
  engine::Tween::ValueTo(gameObject(), a);
}

// Set only when the zoom tween has finished, so during the zoom itself the hunt still counts as
// not zoomed.
void FPS::ZoomInCompleteEvent2() { isZoom = true; }

void FPS::UpdateFieldOfView(float fov) {
  if (engine::Camera* cam = engine::Camera::main()) cam->fieldOfView = fov;
}

void FPS::zoomIn() { ZoomInCompleteEvent(); }

void FPS::zoomOut() {
  if (engine::Camera* cam = engine::Camera::main()) cam->fieldOfView = 60;
  Show(scope, false);
  for (engine::Transform* child : transform().children()) child->gameObject().SetActive(true);
  isZoom = false;
}

void FPS::ZoomOutCompleteEvent(int) { isZoom = false; }

void FPS::AnimationEventComplete(const std::string& name) {
  if (name == "Reload" && isZoom) ZoomInCompleteEvent();
}

// When zoomed, this also brings back the scope that HitDeer hid for the final bullet.
void FPS::SetFireEnable(bool e) {
  GameConstants::isFireEnabled = e;
  if (isZoom) Show(scope, true);
}

void FPS::StartLoadingWeapon(int) {
  // Replaces the general reload sound loaded by Start with one named after the selected rifle. The
  // source is stopped before its clip is exchanged.
  sound_reloadWeapon1 = engine::AudioClip::Load("Sound/" + GameConstants::SelectedWeaponName + "Starting");
  if (!audio_weaponReload) return;
  audio_weaponReload->Stop();
  audio_weaponReload->clip = sound_reloadWeapon1;
  audio_weaponReload->volume = PrefKeys::SoundVolume();
  audio_weaponReload->Play();
}

void FPS::displayAd() {
  const int count = Prefs::GetInt(PrefKeys::AdCount, 0);
  // Counts 2, 4 and so on show an ad. A stored count of 0 does not, so starting from nothing the
  // third call is the first to show one.
  if (count > 0 && count % 2 == 0) AdsUtility::showAd(2);
  Prefs::SetInt(PrefKeys::AdCount, SaturatingAdd(count, 1));
}

// ---- shot resolution ---------------------------------------------------------------------

void FPS::ShowKillCounter(int remaining) {
  // Turns kills left into kills made: with 5 to make and 3 left, the label reads "2/5".
  SetText(kill_text, std::to_string(totalKillsToMake - remaining) + "/" + std::to_string(totalKillsToMake));
}

// Resolves one rifle hit: it takes health, and if the animal dies, credits the kill to every goal
// it meets, so a single headshot can lower several counters. An ordinary kill ends in HitMe here.
// The deciding kill leaves that to the Bullet.
void FPS::HitDeer(const engine::RaycastHit& hit) {
  GameObject* struck = hit.gameObject();
  if (!struck) return;
  const std::string name = struck->name;
  GameObject& root = struck->transform().root()->gameObject();

  // This records where the latest hit landed, whether or not it kills. A collider with another
  // name, or an animal tagged "Hitted", leaves the earlier value in place.
  if (name == "DeerHeadCollider" && root.tag != "Hitted")
    Prefs::SetInt(PrefKeys::isHeadShot, 1);
  else if ((name == "joint18" || name == "DeerNeckCollider" || name == "DeerBodyCollider") && root.tag != "Hitted")
    Prefs::SetInt(PrefKeys::isHeadShot, 0);

  Enemy* enemy = root.GetComponent<Enemy>();
  if (!enemy || enemy->isHit) return;
  // On poacher missions an unarmed animal gets HitMe at once, and no goal or headshot count
  // changes.
  if (poachersOnly && !IsArmed(root)) {
    enemy->HitMe();
    return;
  }

  const bool head = name.find("Head") != std::string::npos;
  // A body hit lowers health twice and a head hit four times in all.
  enemy->decreaseHealth();
  enemy->decreaseHealth();
  if (head) {
    enemy->decreaseHealth();
    enemy->decreaseHealth();
    // Counts head hits, not headshot kills: a hit the animal survives is included in the number on
    // the results.
    ++totalHeadshots;
    GameConstants::wasHeadShot = true;
  }
  // Health of exactly zero still counts as alive. Only below zero does the hit go on to the goals.
  if (enemy->GetHealth() >= 0) return;

  if (normalKills > 0) {
    --normalKills;
    ShowKillCounter(normalKills);
  }
  if (headshotKill > 0 && head) {
    GameConstants::wasHeadShot = true;
    --headshotKill;
    enemy->decreaseHealth();
    enemy->decreaseHealth();
    ShowKillCounter(headshotKill);
  }
  if (headshotsKillInRow > 0) {
    if (head) {
      GameConstants::wasHeadShot = true;
      --headshotsKillInRow;
      enemy->decreaseHealth();
      enemy->decreaseHealth();
      ShowKillCounter(headshotsKillInRow);
    } else if (huntEnd_ == HuntEnd::Open) {
      // Losing is set at once, so a further body kill cannot start a second failure and no later
      // kill can win. Play goes on until the delayed failure shows the results.
      huntEnd_ = HuntEnd::Losing;
      if (gameOverDialog) gameOverDialog->SetTargetObjectiveText("Headshots in a row failed.");
      StartDelayedFailure();
      engine::Analytics::DesignEvent("User_Failed_" + Level());
    }
  }
  if (jumpKill > 0 && enemy->animationName == "Jump") {
    --jumpKill;
    ShowKillCounter(jumpKill);
  }

  // After a loss the final kill is only a kill: no bullet, no win.
  if (normalKills + headshotKill + headshotsKillInRow + jumpKill <= 0 &&
      huntEnd_ == HuntEnd::Open) {
    // From here MissionFailed turns every loss away, so neither the clock nor damage can overturn
    // the win while the bullet is on its way.
    huntEnd_ = HuntEnd::Winning;
    Show(scope, false);
    GameConstants::isFireEnabled = false;
    enemy->isHeadshotLocked = true;
    Show(pauseButton, false);
    if (bullet_template && nosel) {
      GameObject* copy = engine::Instantiate(*bullet_template, nosel->position(), nosel->rotation());
      copy->SetActive(true);
      if (Bullet* b = copy->GetComponent<Bullet>()) {
        // The bullet gets the struck collider, not the root, so it flies to the part that was hit;
        // it finds the Enemy again through the root. showCamera also stores the starting rotation,
        // which the bullet restores on impact.
        b->setTargetObject(struck);
        b->showCamera();
      }
    }
    Show(weaponControls, false);
    GameConstants::isSlowMotionBullet = true;
    if (engine::Transform* model = root.transform().GetChild(0))
      if (auto* anim = model->gameObject().GetComponent<engine::Animation>()) anim->SetSpeed("RunLoop", 0.1f);
    if (audio_slowBullet) audio_slowBullet->PlayOneShot(sound_slowBullet);
    // Returning before HitMe matters: the bullet calls it on arrival, and calling it here would
    // strike the animal down before the bullet gets there.
    return;
  }
  enemy->HitMe();
}

void FPS::DoDamage() {
  // Only every sixth hit costs health once the offset is 5: five calls bring it to 0 and return,
  // and the next makes it -1, takes the health and sets it to 5 again.
  --healthHitOffset;
  if (healthHitOffset >= 0) return;
  healthHitOffset = 5;
  // With health 3, bar 2 is hidden; with health 2, bar 1; with health 1 the mission fails instead,
  // so bar 0 is not hidden here.
  if (health - 1 < 1) {
    if (huntEnd_ == HuntEnd::Open && gameOverDialog)
      gameOverDialog->SetTargetObjectiveText(kKilledByRifleFire);
    MissionFailed();
  } else if (health - 1 < static_cast<int>(healthBars.size())) {
    Show(healthBars[static_cast<std::size_t>(health - 1)], false);
  }
  --health;
}

// The argument is ignored: the running total in GameConstants is stored, the same value Start
// loads for the next hunt.
void FPS::SetTotalKills(int) {
  Prefs::SetInt(PrefKeys::totalkills, GameConstants::totalKills);
  Prefs::Save();
}

void FPS::shakeHelicopter() {
  // The shake moves the grandparent, so this object must sit two levels below it. With fewer
  // levels nothing happens.
  engine::Transform* parent = transform().parent();
  engine::Transform* rig = parent ? parent->parent() : nullptr;
  if (!rig) return;
  engine::TweenArgs a;
  a.x = 1.0f;
  a.y = 0.4f;
  a.isLocal = false;
  a.onComplete = "resetPosition";
  a.onCompleteTarget = &gameObject();
  engine::Tween::ShakePosition(rig->gameObject(), a);
}

void FPS::resetPosition() {
  engine::Transform* parent = transform().parent();
  // Clears any offset the shake left behind, which takes the local origin to be the place of rest.
  if (engine::Transform* rig = parent ? parent->parent() : nullptr) rig->SetLocalPosition({0, 0, 0});
}

void FPS::enableHeadShot() {
  Show(headShot, true);
  Invoke("disableHeadShot", 1.5f);
}
void FPS::enableBodyShot() {
  Show(bodyShot, true);
  Invoke("disableBodyShot", 1.5f);
}
void FPS::disableHeadShot() { Show(headShot, false); }
void FPS::disableBodyShot() { Show(bodyShot, false); }

// ---- mission clock and end ---------------------------------------------------------------

void FPS::MissionClockStep() {
  if (!gameTimer) return;
  const int e = gameTimer->GetElapsedTime();
  seconds = e;
  if (e == ss) {
    if (mm == 0) {
      // Time running out after a broken row shows that loss now, with its own reason.
      const bool first = huntEnd_ == HuntEnd::Open;
      if (first && gameOverDialog) gameOverDialog->SetTargetObjectiveText("Time's Up !");
      MissionFailed();
      if (first) engine::Analytics::DesignEvent("User_Failed_" + Level());
      return;
    }
    // Moving a whole minute from mm into ss keeps the time left unchanged. With mm 1 and ss 30, at
    // second 30 there are 60 + 30 - 30 = 60 seconds left; afterwards mm is 0 and ss 90, again 60.
    ss = e + 60;
    --mm;
  }
  SetText(text_time, std::to_string(mm) + ":" + std::to_string(ss - seconds));
}

// True means too late. It passes on the seconds left at the last clock step: mm 1, ss 90 and 70
// elapsed give 80.
bool FPS::checkMissionTime() {
  return LevelSelectionTable::MissesCompletionTime(GameConstants::levelNo - 1,
                                                   mm * 60 + ss - seconds);
}

void FPS::StartDelayedFailure() { StartRoutine(ShowMissionFailed()); }

engine::Routine FPS::ShowMissionFailed() {
  HuntSeconds wait(2);
  do co_await engine::NextFrame{};
  while (!wait.Over());
  // The player may restart or go home during the wait, and then no results may be shown over the
  // scene being left.
  if (left()) co_return;
  GameConstants::isGameOver = true;
  MissionFailed();
}

// Whatever ends the hunt while it is paused closes the pause: the results are the last screen.
void FPS::ClosePauseForResults() {
  if (!GameConstants::isGamePaused) return;
  GameConstants::isGamePaused = false;
  if (gamePauseDialog) gamePauseDialog->Hide();
  ShowText(pause_objective_text, false);
}

engine::Routine FPS::showAdsOnGameover() {
  AdsUtility::showBanner(7);
  co_await engine::WaitForSeconds{1};
  AdsUtility::showAd(2);
}

// Judges a hunt whose kills are all made; Bullet calls it after its wait. The goals alone do not
// win: the completion time and the required rifle are checked first, and either can still turn the
// hunt into a loss.
void FPS::MissionSuccessfull() {
  if (huntEnd_ != HuntEnd::Open && huntEnd_ != HuntEnd::Winning) return;
  Show(headShot, false);
  Show(bodyShot, false);
  Show(weaponControls, false);
  // Bullet has just called SetFireEnable, which may have shown the scope again. With its image
  // disabled the scope is not drawn even if its object is active.
  if (scope)
    if (auto* img = scope->GetComponent<engine::Image>()) img->SetEnabled(false);
  if (checkMissionTime()) {
    // MissionFailed refuses a hunt marked Winning, so the state has to change before it is called.
    huntEnd_ = HuntEnd::Losing;
    GameConstants::isGameOver = true;
    MissionFailed();
    return;
  }
  const int level = GameConstants::levelNo;
  const std::string& rifle = GameConstants::SelectedWeaponName;
  // An empty name means that any rifle will do.
  if (const std::string required = LevelSelectionTable::RequiredRifle(level - 1); !required.empty() && rifle != required) {
    huntEnd_ = HuntEnd::Losing;
    if (gameOverDialog) gameOverDialog->SetTargetObjectiveText("Unable to clear with required weapon");
    GameConstants::isGameStarted = false;
    GameConstants::isGameOver = true;
    Show(scope, false);
    engine::Analytics::DesignEvent("User_Failed_" + Level());
    StartDelayedFailure();
    return;
  }
  // Set before the reward is added: a second call returns at the guard above and cannot pay twice.
  huntEnd_ = HuntEnd::Over;
  engine::Analytics::DesignEvent("User_Completed_" + Level());
  ClosePauseForResults();
  GameConstants::totalCash = SaturatingAdd(GameConstants::totalCash, GameConstants::currentObjectivePrice);
  GameConstants::isGameOver = true;
  if (gameOverDialog) {
    gameOverDialog->Show(true);
    gameOverDialog->TotalScore = GameConstants::totalCash;
    gameOverDialog->SetHeadshotText(totalHeadshots);
  }
  ShowText(text_time, false);
  Show(scope, false);
  Show(pauseButton, false);
  Show(TimeBarBG, false);
  // "rateUsValue" + 1, cash, unlocks, save: one operation in this order.
  PrefKeys::WriteMissionWon(level, GameConstants::totalCash);
  StartRoutine(showAdsOnGameover());
  AdsUtility::showBanner(6);
}

// Shows the loss with whatever reason the dialog was last given, so callers set their text first.
// A hunt marked Losing passes the guard, which is how a delayed failure reaches the results.
void FPS::MissionFailed() {
  // A loss runs once, and never over a win that the final kill has already decided.
  if (huntEnd_ == HuntEnd::Winning || huntEnd_ == HuntEnd::Over || left()) return;
  // Once this is set, a delayed failure still waiting returns at the guard, so time running out
  // after a broken row shows the results only once.
  huntEnd_ = HuntEnd::Over;
  ClosePauseForResults();
  Show(headShot, false);
  Show(bodyShot, false);
  Show(weaponControls, false);
  if (gameTimer) gameTimer->pause();
  Show(TimeBarBG, false);
  ShowText(text_time, false);
  if (scope)
    if (auto* img = scope->GetComponent<engine::Image>()) img->SetEnabled(false);
  if (gameOverDialog) {
    gameOverDialog->TotalScore = GameConstants::totalCash;
    gameOverDialog->Show(false);
    gameOverDialog->SetHeadshotText(totalHeadshots);
  }
  GameConstants::isGameOver = true;
  Show(pauseButton, false);
  Show(scope, false);
  StartRoutine(showAdsOnGameover());
}
