// Screenshots of the menu screens in a real window (run under Xvfb), for looking at them:
//   menu_screens SCENE OUT.png [size:WxH] [noads] [autoplay] [key=value ...] [tap:PATH | wait:FRAMES | key:escape] ...
// SCENE is "Loading", "MainMenu" or a mission "LevelN" (set up as the menus would, with the
// rifle it requires); "begin" closes a mission's objective screen, "zoom" raises the scope;
// key=value pairs are written to a fresh store first (ints,
// or floats with a dot); the steps run in order, then a second passes and the picture is taken.
// A tap names a control by its path or a screen point "X,Y" (pixels, origin bottom left).
// The first-run movie is skipped unless "movie" is among the steps.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/io/Store.h"
#include "engine/services/AdService.h"
#include "engine/ui/RectTransform.h"
#include "hunt/AutoPlayer.h"
#include "hunt/FPS.h"
#include "menus/MenuAutoPlayer.h"
#include "menus/MissionLaunch.h"
#include "state/GameConstants.h"
#include "state/LevelSelectionTable.h"

namespace {
void Frames(engine::Application& app, int n) {
  for (int i = 0; i < n && !app.runtime().quitRequested; ++i) app.Frame(1.0f / 60.0f);
}

bool PointOf(const std::string& path, engine::Vec2& at) {
  engine::GameObject* g = engine::SceneManager::activeScene().FindPath(path);
  if (!g) return false;
  if (auto* rt = g->GetComponent<engine::RectTransform>()) {
    at = rt->screenRect().center();
    return true;
  }
  return MenuAutoPlayer::ScreenPointOf(*g, at);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: %s SCENE OUT.png [key=value] [tap:PATH] [wait:FRAMES] [key:escape]\n",
                 argv[0]);
    return 2;
  }
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("menu_screens_" + std::to_string(::getpid()));
  std::filesystem::remove_all(data);
  engine::AppOptions o;
  o.scene = argv[1];
  o.dataDir = data;
  o.screenshot = argv[2];
  for (int i = 3; i < argc; ++i)
    if (std::sscanf(argv[i], "size:%dx%d", &o.width, &o.height) == 2) o.sizeGiven = true;
  engine::Application app(std::move(o));
  if (!app.SetUpPlatform()) return 1;
  std::vector<std::string> steps;
  GameConstants::isFirstTime = false;
  for (int i = 3; i < argc; ++i) {
    const std::string a = argv[i];
    if (a.rfind("size:", 0) == 0) continue;
    if (a == "autoplay") {  // the automatic hunter plays the loaded mission (a frame-stepped still)
      app.runtime().Add(std::make_unique<AutoPlayer>())->quitWhenLeft = false;
      continue;
    }
    if (a == "noads") {  // the pause's interstitial would cover the dialog
      engine::AdService::SetShowAds(false);
      continue;
    }
    if (a == "movie") {
      GameConstants::isFirstTime = true;
      continue;
    }
    const auto eq = a.find('=');
    if (eq != std::string::npos && a.find(':') == std::string::npos) {
      const std::string key = a.substr(0, eq), value = a.substr(eq + 1);
      if (value.find('.') != std::string::npos)
        engine::Prefs::SetFloat(key, std::stof(value));
      else
        engine::Prefs::SetInt(key, std::stoi(value));
    } else {
      steps.push_back(a);
    }
  }
  if (int level = 0; std::sscanf(argv[1], "Level%d", &level) == 1) {
    const std::string rifle = LevelSelectionTable::RequiredRifle(level - 1);
    MissionLaunch::PrepareMission(level, rifle.empty() ? 0 : MissionLaunch::WeaponIndex(rifle));
  }
  if (!app.LoadFirstScene()) return 1;
  Frames(app, 30);
  for (const std::string& s : steps) {
    if (s.rfind("wait:", 0) == 0) {
      Frames(app, std::stoi(s.substr(5)));
    } else if (s == "begin" || s == "zoom") {
      FPS* fps = FPS::Find();
      if (!fps) {
        std::fprintf(stderr, "menu_screens: %s needs a mission\n", s.c_str());
        return 1;
      }
      if (s == "begin")
        fps->BeginButton_OnClick(nullptr);
      else
        fps->zoomIn();
    } else if (s == "key:escape") {
      engine::Input::Script().KeyDown(engine::Key::Escape);
      Frames(app, 1);
      engine::Input::Script().KeyUp(engine::Key::Escape);
      Frames(app, 1);
    } else if (s.rfind("tap:", 0) == 0) {
      engine::Vec2 at;
      const std::string what = s.substr(4);
      const auto comma = what.find(',');
      if (comma != std::string::npos && what.find('/') == std::string::npos) {
        at = {std::stof(what.substr(0, comma)), std::stof(what.substr(comma + 1))};
      } else if (!PointOf(what, at)) {
        std::fprintf(stderr, "menu_screens: no control %s\n", s.substr(4).c_str());
        return 1;
      }
      engine::Input::Script().TouchDown(0, at);
      Frames(app, 1);
      engine::Input::Script().TouchUp(0, at);
      Frames(app, 20);
    }
  }
  Frames(app, 60);
  for (auto& f : app.atExit) f();
  std::filesystem::remove_all(data);
  return 0;
}
