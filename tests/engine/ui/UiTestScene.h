#pragma once
// Small builders for UI scenes written as scene-file JSON, so the tests read like the files.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/io/SceneLoader.h"
#include "support/Harness.h"

namespace uitest {

// A RectTransform pinned to the bottom-left of its parent: x, y, width, height in canvas units.
inline nlohmann::json PixelRect(float x, float y, float w, float h) {
  return {{"type", "RectTransform"}, {"anchorMin", {0, 0}},        {"anchorMax", {0, 0}},
          {"pivot", {0, 0}},         {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}};
}

inline nlohmann::json Object(const std::string& name, nlohmann::json components,
                             nlohmann::json children = nlohmann::json::array()) {
  return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

// Loads {"objects": objects} as a scene, the way a scene file is loaded.
inline engine::Scene& Load(support::Harness& h, const nlohmann::json& objects,
                           const std::string& name = "ui-test") {
  const nlohmann::json doc = {{"objects", objects}};
  return h.BuildScene(name, [&](engine::Scene& s) { engine::SceneLoader::LoadJson(doc, name, s); });
}

}  // namespace uitest
