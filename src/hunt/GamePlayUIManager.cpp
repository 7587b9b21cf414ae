/*
 * Turns presses of the on-screen buttons into class-wide events and keeps the magazine counter and
 * the crosshair up to date. Listeners subscribe to the static events, so they need no reference to
 * this component. The crosshair works the other way round: while enabled, this object listens to
 * ChangeCrossHair and redraws on its answer.
 */
#include "hunt/GamePlayUIManager.h"

#include "controls/ChangeCrossHair.h"
#include "engine/core/FieldTraits.h"
#include "engine/ui/UiTexture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "state/GameSettings.h"

namespace {
const bool registered = engine::Register<GamePlayUIManager>("GamePlayUIManager", [](engine::TypeBuilder<GamePlayUIManager>& t) {
  t.Field("clipText", &GamePlayUIManager::clipText);
  t.Field("zoomSlider", &GamePlayUIManager::zoomSlider);
  t.Field("crossHairImage", &GamePlayUIManager::crossHairImage);
  t.Field("nonEnemySprite", &GamePlayUIManager::nonEnemySprite);
  t.Field("enemySprite", &GamePlayUIManager::enemySprite);
  t.Op("ButtonDown", &GamePlayUIManager::ButtonDown);
  t.Op("ButtonUp", &GamePlayUIManager::ButtonUp);
  t.Op("pauseButtonAction", &GamePlayUIManager::pauseButtonAction);
});
}  // namespace

void GamePlayUIManager::OnEnable() {
  ChangeCrossHair::OnChangeCrossHair.Add(this, "ChangeCrossHair_OnChangeCrossHair",
                                         [this](bool t) { ChangeCrossHair_OnChangeCrossHair(t); });
}

void GamePlayUIManager::OnDisable() {
  ChangeCrossHair::OnChangeCrossHair.Remove(this, "ChangeCrossHair_OnChangeCrossHair");
}

void GamePlayUIManager::ButtonDown(engine::GameObject* obj) {
  OnButtonDown.Raise(obj);
  // Listeners have heard of the press by now, whatever the object was. Only one tagged ZoomButton
  // toggles the slider, so a second press hides it again.
  if (obj && obj->tag == "ZoomButton" && zoomSlider) zoomSlider->SetActive(!zoomSlider->activeInHierarchy());
}

void GamePlayUIManager::ButtonUp(engine::GameObject* obj) { OnButtonUp.Raise(obj); }

void GamePlayUIManager::pauseButtonAction() { OnPauseBtnEvent.Raise(); }

void GamePlayUIManager::updateRemainingBullets(int clipSize, int remainingBullets) {
  // Written as bullets left over magazine size, the reverse of the parameter order: clipSize 5 and
  // remainingBullets 3 give "3/5".
  if (clipText) clipText->text = std::to_string(remainingBullets) + "/" + std::to_string(clipSize);
}

void GamePlayUIManager::ChangeCrossHair_OnChangeCrossHair(bool isTarget) {
  if (!crossHairImage) return;
  // Raised every frame: the picture changes only when the answer does. On target it is the
  // written red, or the player's choice of a colour and shape that colour-blind players tell
  // from the white idle crosshair.
  const std::string want = isTarget ? GameSettings::OnTargetSprite(enemySprite) : nonEnemySprite;
  // Comparing the paths saves building a new texture object on each call.
  if (crossHairImage->sprite.path() != want) crossHairImage->sprite = engine::UiTexture(want);
  const GameSettings::Rgba c = GameSettings::OnTargetColor();
  // The colour is written on each call, so a changed setting shows at the next event and leaving a
  // target brings back white.
  crossHairImage->color = isTarget ? engine::Color(c.r, c.g, c.b, c.a) : engine::Color::White();
}
