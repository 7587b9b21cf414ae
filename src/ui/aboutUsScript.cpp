/*
 * Opens an outside page for each link button and returns to the screens behind the dialog on
 * close. The link handlers pass one address from AboutPages to Open, which plays the click, then
 * opens the page or deals with the failure. Start loads the click clip and sets its source's
 * volume, so it has to run before the first click can use them.
 */
#include "ui/aboutUsScript.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/services/AddressOpener.h"
#include "engine/services/PlatformHelper.h"
#include "state/PrefKeys.h"
#include "ui/AboutPages.h"
#include "ui/ClickSound.h"

namespace {
// The names are plain strings, so renaming a method in the class leaves its registered name
// unchanged.
const bool registered =
    engine::Register<aboutUsScript>("aboutUsScript", [](engine::TypeBuilder<aboutUsScript>& t) {
      t.Field("mainMenuData", &aboutUsScript::mainMenuData);
      t.Field("scoreHUDData", &aboutUsScript::scoreHUDData);
      t.Field("audio_button", &aboutUsScript::audio_button);
      t.Op("facebookButtonClicked", &aboutUsScript::facebookButtonClicked);
      t.Op("twitterButtonClicked", &aboutUsScript::twitterButtonClicked);
      t.Op("gPlusButtonClicked", &aboutUsScript::gPlusButtonClicked);
      t.Op("youtubeButtonClicked", &aboutUsScript::youtubeButtonClicked);
      t.Op("moreButtonClicked", &aboutUsScript::moreButtonClicked);
      t.Op("promotionButton1Clicked", &aboutUsScript::promotionButton1Clicked);
      t.Op("promotionButton2Clicked", &aboutUsScript::promotionButton2Clicked);
      t.Op("promotionButton3Clicked", &aboutUsScript::promotionButton3Clicked);
      t.Op("promotionButton4Clicked", &aboutUsScript::promotionButton4Clicked);
      t.Op("promotionButton5Clicked", &aboutUsScript::promotionButton5Clicked);
      t.Op("PrivacyPolicy", &aboutUsScript::PrivacyPolicy);
      t.Op("crossButtonClicked", &aboutUsScript::crossButtonClicked);
      t.Op("PlayButtonSound", &aboutUsScript::PlayButtonSound);
    });
}  // namespace

void aboutUsScript::Start() {
  sound_buttonClick = engine::AudioClip::Load(kButtonClickSound);
  // The stored volume is read once here; this class does not follow later changes to it.
  if (audio_button) audio_button->volume = PrefKeys::SoundVolume();
}

void aboutUsScript::PlayButtonSound() {
  PlayClick(audio_button, sound_buttonClick);
}

void aboutUsScript::Open(const std::string& address) {
  // The click comes first so that it is also played when the address is empty or cannot be opened.
  // An empty address is only logged, with no toast.
  PlayButtonSound();
  if (address.empty()) {
    engine::Log::Write("about: no address is configured for this page");
    return;
  }
  // Without a browser nothing would show that the button was heard.
  if (!engine::AddressOpener::OpenAddress(address)) engine::PlatformHelper::showToast(kCannotOpen);
}

void aboutUsScript::facebookButtonClicked() {
  Open(AboutPages::Get().facebook);
}
void aboutUsScript::twitterButtonClicked() {
  Open(AboutPages::Get().twitter);
}
void aboutUsScript::gPlusButtonClicked() {
  Open(AboutPages::Get().gplus);
}
void aboutUsScript::youtubeButtonClicked() {
  Open(AboutPages::Get().youtube);
}
void aboutUsScript::moreButtonClicked() {
  Open(AboutPages::Get().more);
}
// Button numbers start at 1 and the promotions at 0, so button 5 opens promotions[4] and the list
// must hold at least five entries.
void aboutUsScript::promotionButton1Clicked() {
  Open(AboutPages::Get().promotions[0]);
}
void aboutUsScript::promotionButton2Clicked() {
  Open(AboutPages::Get().promotions[1]);
}
void aboutUsScript::promotionButton3Clicked() {
  Open(AboutPages::Get().promotions[2]);
}
void aboutUsScript::promotionButton4Clicked() {
  Open(AboutPages::Get().promotions[3]);
}
void aboutUsScript::promotionButton5Clicked() {
  Open(AboutPages::Get().promotions[4]);
}
void aboutUsScript::PrivacyPolicy() {
  Open(AboutPages::Get().privacyPolicy);
}

// The click is requested before the dialog is switched off. Either screen may be unset and is then
// skipped, which lets the dialog serve scenes that have just one of them.
void aboutUsScript::crossButtonClicked() {
  PlayButtonSound();
  gameObject().SetActive(false);
  if (mainMenuData) mainMenuData->SetActive(true);
  if (scoreHUDData) scoreHUDData->SetActive(true);
}
