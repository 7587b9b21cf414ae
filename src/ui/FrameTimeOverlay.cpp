/*
 * Builds a new canvas with one text line for each loaded scene and keeps a reference to the
 * latest. `shown_` lives in the system rather than in the scene, so SceneLoaded can give the new
 * object the state the last toggle left.
 */
#include "ui/FrameTimeOverlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/FPSDisplay.h"

void FrameTimeOverlay::BeginFrame() {
  if (engine::Input::GetKeyDown(engine::Key::F3)) SetShown(!shown_);
}

void FrameTimeOverlay::SetShown(bool shown) {
  // Stored even when no overlay exists yet; SceneLoaded applies it later.
  shown_ = shown;
  if (engine::GameObject* g = overlay_.get()) g->SetActive(shown);
}

void FrameTimeOverlay::SceneLoaded(engine::Scene& scene) {
  engine::GameObject* root = scene.CreateObject("FrameTimeOverlay");
  // Inactive while its components are added and set up; the last line activates it only if the
  // overlay is to show.
  root->SetActive(false);
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortOrder = 32000;  // over the hunt's dialogs and any movie or ad canvas

  engine::GameObject* line = scene.CreateObject("Line", &root->transform());
  auto* rect = line->AddComponent<engine::RectTransform>();
  rect->SetFixed({0, 1}, {360, 34}, {12, -8});
  rect->pivot = {0, 1};
  auto* text = line->AddComponent<engine::Text>();
  text->fontSize = 22;
  text->bold = true;
  text->outline = true;
  text->wrap = false;
  text->color = engine::Color(1, 0.95f, 0.3f, 1);
  line->AddComponent<FPSDisplay>();

  overlay_ = root;
  root->SetActive(shown_);
}
