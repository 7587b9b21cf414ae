/*
 * Keeps the volume sliders, the stored preferences and the audio sources in step. Awake copies the
 * stored volumes into the sliders, then runs setMusic and setSound, which write the slider values
 * to the store and the sources. Closing hides the dialog and shows the menu objects that are set.
 */
#include "ui/settingsScript.h"

#include "ads/OrvAdSdkHelper.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldTraits.h"
#include "engine/io/Store.h"
#include "engine/ui/Slider.h"
#include "state/PrefKeys.h"
#include "ui/ClickSound.h"

namespace {
const bool registered =
    engine::Register<settingsScript>("settingsScript", [](engine::TypeBuilder<settingsScript>& t) {
      t.Field("mainMenuData", &settingsScript::mainMenuData);
      t.Field("mainMenuButtonsData", &settingsScript::mainMenuButtonsData);
      t.Field("scoreHUDData", &settingsScript::scoreHUDData);
      t.Field("gamePlaySoundSource", &settingsScript::gamePlaySoundSource);
      t.Field("environmentSoundSource", &settingsScript::environmentSoundSource);
      t.Field("audio_button", &settingsScript::audio_button);
      t.Field("_musicSlider", &settingsScript::_musicSlider);
      t.Field("_volumeSlider", &settingsScript::_volumeSlider);
      t.Op("setMusic", &settingsScript::setMusic);
      t.Op("setSound", &settingsScript::setSound);
      t.Op("rateUsButtonClicked", &settingsScript::rateUsButtonClicked);
      t.Op("crossButtonClicked", &settingsScript::crossButtonClicked);
      t.Op("PlayButtonSound", &settingsScript::PlayButtonSound);
    });

// An unset source is skipped, so a scene may leave some of them out.
void SetVolume(const engine::Ref<engine::AudioSource>& s, float v) {
  if (s) s->volume = v;
}
void Show(const engine::Ref<engine::GameObject>& g) {
  if (g) g->SetActive(true);
}
}  // namespace

// Both sliders have to be bound, because they are used here without a check.
void settingsScript::Awake() {
  // The sliders hold 0..1 only, so a damaged stored volume shows (and is written back) as the
  // nearest end of the range.
  _musicSlider->SetValueWithoutNotify(PrefKeys::MusicVolume());
  _volumeSlider->SetValueWithoutNotify(PrefKeys::SoundVolume());
  // The sliders were filled without notifying, so the setters are called by hand; otherwise the
  // sources would keep their old volume until a slider moved.
  setMusic();
  setSound();
}

void settingsScript::Start() {
  sound_buttonClick = engine::AudioClip::Load(kButtonClickSound);
}

// One value drives both sources: a slider at 0.4 stores 0.4 and sets game play and environment
// sound to 0.4.
void settingsScript::setMusic() {
  const float v = _musicSlider->value;
  engine::Prefs::SetFloat(PrefKeys::Music, v);
  SetVolume(gamePlaySoundSource, v);
  SetVolume(environmentSoundSource, v);
}

// Sets the source that this dialog's own click plays on, so the next click is heard at the new
// volume.
void settingsScript::setSound() {
  const float v = _volumeSlider->value;
  engine::Prefs::SetFloat(PrefKeys::Sound, v);
  SetVolume(audio_button, v);
}

void settingsScript::rateUsButtonClicked() {
  PlayButtonSound();
  OrvAdSdkHelper::RateApp();
}

void settingsScript::crossButtonClicked() {
  PlayButtonSound();
  gameObject().SetActive(false);
  Show(mainMenuData);
  Show(mainMenuButtonsData);
  Show(scoreHUDData);
}

void settingsScript::PlayButtonSound() {
  PlayClick(audio_button, sound_buttonClick);
}
