#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {
class AudioSource;
class TextMesh;
}  // namespace engine

// The menu scene's three panels (main menu, level selection, weapon store), of which exactly
// one shows. At start-up it opens the one a returning mission asked for through
// GameConstants::Action.
class SceneSwitcher : public engine::Component {
 public:
  static constexpr int kStoreCashThreshold = 700;

  engine::Ref<engine::GameObject> MainMenuScene;
  engine::Ref<engine::GameObject> LevelSelectionScene;
  engine::Ref<engine::GameObject> WeaponSelectionScene;
  engine::Ref<engine::GameObject> PrivacyPolicyButton;
  engine::Ref<engine::GameObject> LoadingBackground;
  engine::Ref<engine::TextMesh> text_cash;
  engine::Ref<engine::TextMesh> text_rank;
  engine::Ref<engine::AudioSource> environmentSoundSource;

  void ShowLoading(bool s);
  void LoadMainMenuScene(engine::GameObject* currentScene);
  void LoadLevelSelectionScene(engine::GameObject* currentScene);
  void LoadWeaponSelectionScene(engine::GameObject* currentScene);
  void LoadGamePlayScene(engine::GameObject* currentScene);
  engine::GameObject* GetMainMenuScene() const { return MainMenuScene.get(); }
  engine::GameObject* GetLevelSelectionScene() const { return LevelSelectionScene.get(); }
  engine::GameObject* GetWeaponSelectionScene() const { return WeaponSelectionScene.get(); }
  void onChangeScreen();

  void Start() override;
};

// Shows or hides an object set in the scene.
inline void SetShown(const engine::Ref<engine::GameObject>& g, bool shown) {
  if (g) g->SetActive(shown);
}
