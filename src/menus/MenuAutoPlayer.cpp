#include "menus/MenuAutoPlayer.h"

#include <iostream>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/services/AdService.h"
#include "engine/services/MoviePlayer.h"
#include "menus/MissionLaunch.h"
#include "menus/SceneSwitcher.h"
#include "ui/Button.h"

namespace {
bool Showing(const engine::GameObject* g) {
  return g && g->activeInHierarchy();
}

engine::GameObject* Find(const char* path) {
  return engine::SceneManager::HasActiveScene() ? engine::SceneManager::activeScene().FindPath(path)
                                                : nullptr;
}
}  // namespace

std::string MenuAutoPlayer::ShownPanel() {
  const engine::GameObject* g = engine::GameObject::Find("SceneSwitcher");
  const auto* s = g ? g->GetComponent<SceneSwitcher>() : nullptr;
  if (!s) return "";
  if (Showing(s->GetWeaponSelectionScene())) return "weapon store";
  if (Showing(s->GetLevelSelectionScene())) return "level selection";
  if (Showing(s->GetMainMenuScene())) return "main menu";
  return "";
}

bool MenuAutoPlayer::ScreenPointOf(const engine::GameObject& control, engine::Vec2& out) {
  const engine::GameObject* hud = engine::GameObject::FindWithTag("HUDCamera");
  const engine::Camera* cam = hud ? hud->GetComponent<engine::Camera>() : nullptr;
  if (!cam) return false;
  const engine::Vec3 s = cam->WorldToScreenPoint(control.transform().position());
  out = {s.x, s.y};
  return true;
}

void MenuAutoPlayer::Tap(engine::Vec2 at) {
  engine::Input::Script().TouchDown(0, at);
  fingerDown_ = true;
  fingerAt_ = at;
  idle_ = 0;
}

void MenuAutoPlayer::Finish(const std::string& line) {
  result_ = line;
  std::cout << line << std::endl;
  step_ = Step::Done;
  engine::Quit();
}

void MenuAutoPlayer::BeginFrame() {
  if (step_ == Step::Done || !engine::SceneManager::HasActiveScene()) return;
  // A finger that went down last frame lifts now: a tap is two frames, as on a screen.
  if (fingerDown_) {
    engine::Input::Script().TouchUp(0, fingerAt_);
    fingerDown_ = false;
    return;
  }
  const std::string& scene = engine::SceneManager::activeSceneName();
  if (scene != scene_) {
    scene_ = scene;
    frames_ = 0;
  }
  ++frames_;
  if (++idle_ > kGiveUpFrames) {
    Finish("menu: stuck on " + scene_ + (ShownPanel().empty() ? "" : " (" + ShownPanel() + ")"));
    return;
  }
  // Nothing to tap while a movie or an ad covers the screen, and the screen gets a look first.
  if (engine::MoviePlayer::IsPlaying() ||
      engine::AdService::Instance().overlay() != engine::AdService::Overlay::None ||
      frames_ < kSettleFrames)
    return;
  if (scene.rfind("Level", 0) == 0 || scene == MissionLaunch::kOutpostScene) {
    step_ = Step::Playing;
    idle_ = 0;  // the hunt's own player has the controls
    return;
  }
  if (scene == "Loading" && step_ == Step::ToMenu) {
    if (engine::GameObject* tap = Find("Loading/TapToPlay"))
      if (auto* b = tap->GetComponent<Button>()) {
        const engine::Rect2 r = b->createRect();
        Tap({r.x + r.w / 2, static_cast<float>(engine::Screen::height()) - (r.y + r.h / 2)});
      }
    return;
  }
  if (scene != "MainMenu") return;
  if (step_ == Step::Playing || step_ == Step::Report) {
    step_ = Step::Report;
    Finish("menu: " + ShownPanel());
    return;
  }
  const std::string panel = ShownPanel();
  engine::Vec2 at;
  if (panel == "main menu") {
    if (engine::GameObject* play = engine::SceneManager::activeScene().Find("PlayButton"))
      if (ScreenPointOf(*play, at)) Tap(at);
    step_ = Step::ToLevels;
  } else if (panel == "level selection") {
    if (engine::GameObject* play = Find("Menu/LevelSelection/PlayButton"))
      if (frames_ > 2 * kSettleFrames && ScreenPointOf(*play, at)) {
        Tap(at);
        step_ = Step::ToMission;
      }
  }
}
