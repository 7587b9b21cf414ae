#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
class Texture;
}  // namespace engine

// The heads-up display widgets that are not the hunt controller's (magazine counter,
// crosshair, zoom slider visibility), and the class-wide events of the on-screen buttons.
class GamePlayUIManager : public engine::Component {
 public:
  engine::Ref<engine::Text> clipText;
  engine::Ref<engine::GameObject> zoomSlider;
  engine::Ref<engine::Image> crossHairImage;
  std::string nonEnemySprite = "Images/CrosshairNormal";
  std::string enemySprite = "Images/CrosshairEnemy";

  static inline engine::Event<engine::GameObject*> OnButtonDown;
  static inline engine::Event<engine::GameObject*> OnButtonUp;
  static inline engine::Event<> OnPauseBtnEvent;

  void OnEnable() override;
  void OnDisable() override;
  void ButtonDown(engine::GameObject* obj);
  void ButtonUp(engine::GameObject* obj);
  void pauseButtonAction();
  void updateRemainingBullets(int clipSize, int remainingBullets);
  void ChangeCrossHair_OnChangeCrossHair(bool isTarget);
};
