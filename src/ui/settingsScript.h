#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
class Slider;
}  // namespace engine

// The settings dialog: music and sound volume sliders that are stored and heard at once, the
// rate button and the close button.
class settingsScript : public engine::Component {
 public:
  engine::Ref<engine::GameObject> mainMenuData;
  engine::Ref<engine::GameObject> mainMenuButtonsData;
  engine::Ref<engine::GameObject> scoreHUDData;
  engine::Ref<engine::AudioSource> gamePlaySoundSource;
  engine::Ref<engine::AudioSource> environmentSoundSource;
  engine::Ref<engine::AudioSource> audio_button;
  std::shared_ptr<engine::AudioClip> sound_buttonClick;
  engine::Ref<engine::Slider> _musicSlider;
  engine::Ref<engine::Slider> _volumeSlider;

  void setMusic();
  void setSound();
  void rateUsButtonClicked();
  void crossButtonClicked();
  void PlayButtonSound();

  void Awake() override;
  void Start() override;
};
