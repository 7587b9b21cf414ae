#pragma once
// A gameplay screen reduced to the controls: the canvas with the drag surface, the zoom slider
// and the on-screen buttons, the look view with the main camera, and the player with its input
// record. Built from the same prefabs the hunt uses, on the 1280 x 720 headless screen (one
// canvas unit is one pixel).
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "controls/InputControl.h"
#include "controls/SliderController.h"
#include "controls/SmoothMouseLook.h"
#include "controls/TouchScriptNavy.h"
#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "engine/fps/FpsPlayer.h"
#include "engine/io/SceneLoader.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "support/Harness.h"
#include "support/Player.h"

namespace controlstest {

inline nlohmann::json PixelRect(float x, float y, float w, float h) {
  return {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {0, 0}},
          {"pivot", {0, 0}},         {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}};
}

// An on-screen button that reports press and release to the player's input record, the way
// the gameplay event hub forwards them.
inline nlohmann::json HoldButton(const std::string& name, const std::string& tag, float x, float y) {
  return {{"name", name},
          {"tag", tag},
          {"components",
           {PixelRect(x, y, 120, 120),
            {{"type", "Image"}, {"color", "#808080ff"}},
            {{"type", "Button"},
             {"onPress", {{{"target", "Player"}, {"operation", "ButtonDown"}}}},
             {"onRelease", {{{"target", "Player"}, {"operation", "ButtonUp"}}}}}}}};
}

// Screen points of the rig's controls.
inline const engine::Vec2 kFireButton{100, 100};
inline const engine::Vec2 kReloadButton{260, 100};
inline const engine::Vec2 kZoomButton{100, 280};
inline const engine::Vec2 kOpenField{640, 400};  // only the drag surface is here
// The slider prefab on this screen: lever 400 high from y = 160, handle 50 high, x = 1180.
inline const engine::Vec2 kHandleAtRest{1180, 185};

struct Rig {
  // `rows` replaces the look view's mission rows (an empty list: the default limits).
  explicit Rig(support::Harness& harness,
               std::optional<std::vector<SmoothMouseLook::Constraint>> rows = std::nullopt)
      : h(harness), player(harness) {
    engine::Time::SetTimeScale(1);
    nlohmann::json canvas = {
        {"name", "Canvas"},
        {"components", {{{"type", "Canvas"}}}},
        {"children",
         {{{"prefab", "Controls/DragSurface"}},
          {{"prefab", "Controls/ZoomSlider"}},
          HoldButton("FireButton", "FireButton", 40, 40),
          HoldButton("ReloadButton", "ReloadButton", 200, 40),
          HoldButton("ZoomButton", "ZoomButton", 40, 220),
          {{"name", "PauseButton"}, {"components", {PixelRect(1180, 640, 60, 60), {{"type", "Image"}}}}},
          {{"name", "ScopeOverlay"},
           {"active", false},
           {"components", {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}},
                            {"sizeDelta", {0, 0}}},
                           {{"type", "Image"}, {"color", "#000000a0"}, {"raycastTarget", false}}}}}}}};
    const nlohmann::json doc = {{"objects", {canvas, {{"prefab", "Controls/LookView"}}}}};
    h.BuildScene("controls", [&](engine::Scene& s) {
      engine::GameObject* p = s.CreateObject("Player");
      p->tag = "Player";
      p->AddComponent<engine::FpsPlayer>();
      p->AddComponent<InputControl>();
      engine::SceneLoader::LoadJson(doc, "controls", s);
      engine::GameObject& view = support::Require(s.FindPath("LookView"), "no LookView");
      engine::GameObject* cam = s.CreateObject("MainCamera", &view.transform());
      cam->tag = "MainCamera";
      cam->AddComponent<engine::Camera>();
      support::Require(view.GetComponent<TouchScriptNavy>(), "LookView has no TouchScriptNavy")
          .player = p->GetComponent<engine::FpsPlayer>();
      if (rows)
        support::Require(view.GetComponent<SmoothMouseLook>(), "LookView has no SmoothMouseLook")
            .constraint = *rows;
    });
    h.Step();
  }

  engine::FpsPlayer& fpsPlayer() { return h.Get<engine::FpsPlayer>("Player"); }
  InputControl& input() { return h.Get<InputControl>("Player"); }
  SmoothMouseLook& look() { return h.Get<SmoothMouseLook>("LookView"); }
  TouchScriptNavy& navy() { return h.Get<TouchScriptNavy>("LookView"); }
  SliderController& slider() { return h.Get<SliderController>("Canvas/ZoomSlider"); }
  engine::Transform& view() { return h.Object("LookView").transform(); }
  float handleHeight() {
    return h.Get<engine::RectTransform>("Canvas/ZoomSlider/Lever/Handle").anchoredPosition.y;
  }

  // Pushes the handle up (or down) by `dy` pixels with a finger, from wherever it is now.
  void DragHandle(float dy, int frames = 10) {
    const engine::Vec2 from{kHandleAtRest.x, kHandleAtRest.y + handleHeight()};
    player.Drag(from, from + engine::Vec2{0, dy}, frames);
  }
  // A drag across the open screen, where only the drag surface listens.
  void Swipe(engine::Vec2 by, int frames = 10) { player.Drag(kOpenField, kOpenField + by, frames); }
  // Steps until the view has caught up with the accumulated angles.
  void Settle(int frames = 120) { h.Step(frames); }

  support::Harness& h;
  support::Player player;
};

// Records every raise of a class-wide event for the life of the recorder.
template <class... Args>
class Recorder {
 public:
  explicit Recorder(engine::Event<Args...>& event) : event_(event) {
    event_.Add(this, "record", [this](Args... a) { calls.emplace_back(a...); });
  }
  ~Recorder() { event_.Remove(this, "record"); }
  Recorder(const Recorder&) = delete;
  Recorder& operator=(const Recorder&) = delete;
  std::vector<std::tuple<std::decay_t<Args>...>> calls;

 private:
  engine::Event<Args...>& event_;
};

// Yaw and pitch of a view orientation in degrees, in (-180, 180].
inline engine::Vec2 YawPitch(const engine::Quat& q) {
  const engine::Vec3 f = q * engine::kForward;
  return {glm::degrees(std::atan2(f.x, f.z)), glm::degrees(std::asin(-f.y))};
}

}  // namespace controlstest
