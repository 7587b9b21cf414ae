/*
 * Drives the about dialog's buttons. A page button looks its address up in AboutPages at the
 * moment of the click and passes it to Open, which plays the click and asks the platform to show
 * the page. Awake puts configured names on the labels, and Start prepares the sound that Open and
 * the close button share. Closing hides the dialog and shows the two objects it refers to.
 */
#include "ui/aboutUsScript.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/services/AddressOpener.h"
#include "engine/services/PlatformHelper.h"
#include "engine/ui/Text.h"
#include "state/PrefKeys.h"
#include "ui/AboutPages.h"
#include "ui/ClickSound.h"

namespace {
// Initialised for its side effect, which ties the fields and click operations to names. The click
// sound has no entry because Start loads it.
const bool registered =
    engine::Register<aboutUsScript>("aboutUsScript", [](engine::TypeBuilder<aboutUsScript>& t) {
      t.Field("mainMenuData", &aboutUsScript::mainMenuData);
      t.Field("scoreHUDData", &aboutUsScript::scoreHUDData);
      t.Field("audio_button", &aboutUsScript::audio_button);
      t.Field("pageLabels", &aboutUsScript::pageLabels);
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

void aboutUsScript::Awake() {
  // The publisher names the pages with their addresses; the scene's labels stand in for a
  // page the configuration leaves unnamed.
  const auto pages = AboutPages::Get().InButtonOrder();
  // Labels and pages pair up by index, and the loop stops at the shorter list: three labels
  // against five pages touch only the first three. A null label is skipped.
  for (std::size_t i = 0; i < pages.size() && i < pageLabels.size(); ++i)
    if (engine::Text* t = pageLabels[i].get(); t && !pages[i]->label.empty())
      t->text = pages[i]->label;
}

void aboutUsScript::Start() {
  sound_buttonClick = engine::AudioClip::Load(kButtonClickSound);
  // The stored volume is copied to the source here only, so this class does not pick up a later
  // change.
  if (audio_button) audio_button->volume = PrefKeys::SoundVolume();
}

void aboutUsScript::PlayButtonSound() {
  PlayClick(audio_button, sound_buttonClick);
}

// The click comes first, so a press is heard even when no page opens. An empty address ends in a
// log line without a toast; a failed open ends in a toast.
void aboutUsScript::Open(const std::string& address) {
  PlayButtonSound();
  if (address.empty()) {
    engine::Log::Write("about: no address is configured for this page");
    return;
  }
  // Without a browser nothing would show that the button was heard.
  if (!engine::AddressOpener::OpenAddress(address)) engine::PlatformHelper::showToast(kCannotOpen);
}

void aboutUsScript::facebookButtonClicked() {
  Open(AboutPages::Get().facebook.address);
}
void aboutUsScript::twitterButtonClicked() {
  Open(AboutPages::Get().twitter.address);
}
// Opens the news entry, whatever the handler's name suggests.
void aboutUsScript::gPlusButtonClicked() {
  Open(AboutPages::Get().news.address);
}
void aboutUsScript::youtubeButtonClicked() {
  Open(AboutPages::Get().youtube.address);
}
void aboutUsScript::moreButtonClicked() {
  Open(AboutPages::Get().more.address);
}
// Buttons 1 to 5 read promotions 0 to 4 without a bounds check, so the list must hold five
// entries.
void aboutUsScript::promotionButton1Clicked() {
  Open(AboutPages::Get().promotions[0].address);
}
void aboutUsScript::promotionButton2Clicked() {
  Open(AboutPages::Get().promotions[1].address);
}
void aboutUsScript::promotionButton3Clicked() {
  Open(AboutPages::Get().promotions[2].address);
}
void aboutUsScript::promotionButton4Clicked() {
  Open(AboutPages::Get().promotions[3].address);
}
void aboutUsScript::promotionButton5Clicked() {
  Open(AboutPages::Get().promotions[4].address);
}
void aboutUsScript::PrivacyPolicy() {
  Open(AboutPages::Get().privacyPolicy.address);
}

// Both objects are optional; a null one is skipped.
void aboutUsScript::crossButtonClicked() {
  PlayButtonSound();
  gameObject().SetActive(false);
  if (mainMenuData) mainMenuData->SetActive(true);
  if (scoreHUDData) scoreHUDData->SetActive(true);
}
