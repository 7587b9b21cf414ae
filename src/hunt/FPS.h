#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
class Text;
class Transform;
struct RaycastHit;
}  // namespace engine

class GameOverDialog;
class GamePauseDialog;
class Timer;

// The gameplay scene's controller, on the selected rifle's object. It sets the mission up from
// the mission table, runs the objective screen, the buttons of the hunt and the mission clock,
// resolves hits on animals and counts kills, launches the slow-motion bullet for the final
// kill, and ends the mission.
class FPS : public engine::Component {
 public:
  // Scene references.
  engine::Ref<engine::GameObject> headShot;
  engine::Ref<engine::GameObject> bodyShot;
  engine::Ref<engine::Transform> nosel;
  engine::Ref<engine::GameObject> LoadingBackground;
  engine::Ref<engine::GameObject> objectiveDialog;
  engine::Ref<engine::GameObject> scope;
  engine::Ref<engine::Text> TotalCashGameplay;
  engine::Ref<engine::GameObject> objectiveText;
  engine::Ref<engine::GameObject> TimeBarBG;
  engine::Ref<GameOverDialog> gameOverDialog;
  engine::Ref<GamePauseDialog> gamePauseDialog;
  engine::Ref<engine::GameObject> pauseButton;
  engine::Ref<engine::Text> text_time;
  engine::Ref<engine::Text> pause_objective_text;
  engine::Ref<engine::Text> kill_text;
  engine::Ref<engine::GameObject> beginButton;
  engine::Ref<engine::Text> objective_text;
  engine::Ref<engine::Text> rewardtext;
  // The completion time on the objective screen, shown only where it can fail the hunt.
  engine::Ref<engine::Text> text_timeRule;
  engine::Ref<engine::GameObject> weaponControls;
  std::vector<engine::Ref<engine::GameObject>> healthBars;
  // The poachers' camp: only armed men count towards the mission's kills (an animal shot there
  // dies for nothing), and the objective says so.
  bool poachersOnly = false;

  // Run state.
  engine::Ref<engine::GameObject> timer_template;
  engine::Ref<engine::AudioSource> audio_slowBullet;
  engine::Ref<engine::AudioSource> audio_weaponReload;
  engine::Ref<engine::AudioSource> audio_gamePlayBackgroundMusic;
  std::shared_ptr<engine::AudioClip> sound_slowBullet;
  std::shared_ptr<engine::AudioClip> sound_reloadWeapon1;
  std::shared_ptr<engine::AudioClip> sound_gameplayBackgroundMusic;
  bool isZoom = false;
  int seconds = 0;
  engine::Ref<engine::GameObject> bullet_template;
  engine::Ref<Timer> gameTimer;
  int health = 10;
  int healthHitOffset = 1;
  std::shared_ptr<engine::AudioClip> sound_buttonClick;
  int ss = 0;
  int mm = 0;
  int totalHeadshots = 0;
  int normalKills = 0;
  int headshotKill = 0;
  int headshotsKillInRow = 0;
  int jumpKill = 0;
  int minutesTokill = 0;
  int secondsTokill = 0;
  int totalKillsToMake = 0;

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

  // Buttons of the hunt (each takes the sender and ignores it).
  void BeginButton_OnClick(engine::GameObject* sender);
  void PauseButton_OnClick(engine::GameObject* sender);
  void ResumeGameButton_OnClick(engine::GameObject* sender);
  void RestartButton_OnClick(engine::GameObject* sender);
  void HomeButton_OnClick(engine::GameObject* sender);
  void QuitButton_OnClick(engine::GameObject* sender);
  void PauseQuitButton_OnClick(engine::GameObject* sender);
  void nextMissionButton_OnClick(engine::GameObject* sender);

  // Scope operations and clip events.
  void AnimationEventComplete(const std::string& name);
  void ZoomInCompleteEvent();
  void ZoomInCompleteEvent2();
  void UpdateFieldOfView(float fov);
  void ZoomOutCompleteEvent(int);
  void zoomIn();
  void zoomOut();
  void StartLoadingWeapon(int);
  void displayAd();

  // Shot resolution and scoring.
  void HitDeer(const engine::RaycastHit& hit);
  void DoDamage();
  void SetTotalKills(int kil);
  void shakeHelicopter();
  void resetPosition();
  void enableHeadShot();
  void enableBodyShot();
  void disableHeadShot();
  void disableBodyShot();
  void SetFireEnable(bool e);

  // Mission clock and end.
  void MissionClockStep();
  bool checkMissionTime();
  void MissionSuccessfull();
  void MissionFailed();
  engine::Routine ShowMissionFailed();
  engine::Routine showAdsOnGameover();

  Timer* CreateTimer(int delay);
  // The hunt controller of the loaded scene, if any.
  static FPS* Find();
  // The objective a camp shows for a mission's row: its kills of its kind, made on poachers.
  static std::string PoacherObjective(int row);
  static constexpr const char* kKilledByRifleFire = "Shot down by rifle fire";
  // The player has restarted the hunt or gone home from it (the scene is being left).
  bool left() const { return huntEnd_ == HuntEnd::Left; }

 private:
  void ShowObjectiveScreen();
  void PlayButtonClick();
  void PauseAllAreas();
  void ResumeAllAreas();
  void ShowKillCounter(int remaining);
  void StartDelayedFailure();
  void ClosePauseForResults();

  // The end of a hunt is final: the first of win or loss stands and whatever would end the
  // hunt after it does nothing. A win is decided by the final kill (the bullet's hand-over
  // judges it 2 s after the strike); a loss by the event that causes it, though a broken row
  // shows its results only 2 s later. Left: the player restarted or went home; the scene is on
  // its way out and nothing of the hunt is judged any more, whatever was due in that frame.
  enum class HuntEnd { Open, Winning, Losing, Over, Left };
  HuntEnd huntEnd_ = HuntEnd::Open;
};
