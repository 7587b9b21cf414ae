/*
 * Builds a JSON snapshot of the running game and, when a path is given, finds that object and
 * works out where to tap it. The text is kept in one static string that each call overwrites,
 * which is what keeps the returned pointer alive.
 */
#include "menus/MenuProbe.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/fps/Weapon.h"
#include "engine/io/Store.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "menus/MenuAutoPlayer.h"
#include "state/PrefKeys.h"
#include "ui/Button.h"

extern "C" const char* tallgrass_menu_probe(const char* path) {
  static std::string text;
  nlohmann::json j = nlohmann::json::object();
  // Without a running game or scene the answer is a bare "{}", so a caller has to allow for
  // missing keys.
  if (!engine::Runtime::HasCurrent() || !engine::SceneManager::HasActiveScene()) {
    text = j.dump();
    return text.c_str();
  }
  const float height = static_cast<float>(engine::Screen::height());
  j["scene"] = engine::SceneManager::activeSceneName();
  j["panel"] = MenuAutoPlayer::ShownPanel();
  j["screen"] = {engine::Screen::width(), engine::Screen::height()};
  j["time"] = engine::Time::unscaledTime();
  j["cash"] = engine::Prefs::GetInt(PrefKeys::totalcash);
  j["unlocked"] = engine::Prefs::GetInt(PrefKeys::unlockedlevels, PrefKeys::unlockedlevelsDefault);
  if (const engine::Camera* cam = engine::Camera::main()) {
    const engine::Vec3 f = cam->transform().forward();
    // Radians to degrees: facing +z (0, 0, 1) gives 0 and facing +x (1, 0, 0) gives 90.
    j["yaw"] = std::atan2(f.x, f.z) * 57.29578f;
  }
  if (const auto* w = engine::SceneManager::activeScene().FindObjectOfType<engine::Weapon>())
    j["bullets"] = w->bulletsLeft;
  if (path && *path) {
    engine::Scene& scene = engine::SceneManager::activeScene();
    const engine::GameObject* g = scene.FindPath(path);
    if (!g) g = scene.Find(path);
    j["shown"] = g && g->activeInHierarchy();
    engine::Vec2 at;
    bool placed = false;
    // The kinds of control are tried in turn, each ending in pixels from the top left. A Button's
    // rectangle already counts from there; the other two count from the bottom, so on a screen 720
    // high a y of 100 becomes 620.
    if (const auto* b = g ? g->GetComponent<Button>() : nullptr) {
      const engine::Rect2 r = b->createRect();  // GUI rectangle, origin top left
      at = {r.x + r.w / 2, r.y + r.h / 2};
      placed = true;
    } else if (const auto* rt = g ? g->GetComponent<engine::RectTransform>() : nullptr) {
      at = rt->screenRect().center();  // origin bottom left
      at.y = height - at.y;
      placed = true;
    } else if (g && MenuAutoPlayer::ScreenPointOf(*g, at)) {
      at.y = height - at.y;
      placed = true;
    }
    // "at" is left out when no position was found, while "shown" is still written, as false for an
    // unknown path.
    if (placed) j["at"] = {at.x, at.y};
  }
  text = j.dump();
  return text.c_str();
}
