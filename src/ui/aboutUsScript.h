#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class AudioClip;
class AudioSource;
class Text;
}  // namespace engine

// The about dialog: buttons that open the publisher's pages outside the game, and close.
class aboutUsScript : public engine::Component {
 public:
  // Toast text for an address that could not be opened.
  static constexpr const char* kCannotOpen = "Could not open the page.";

  engine::Ref<engine::GameObject> mainMenuData;
  engine::Ref<engine::GameObject> scoreHUDData;
  engine::Ref<engine::AudioSource> audio_button;
  std::shared_ptr<engine::AudioClip> sound_buttonClick;
  // The page buttons' labels, in AboutPages::InButtonOrder's order, named from the pages file.
  std::vector<engine::Ref<engine::Text>> pageLabels;

  void facebookButtonClicked();
  void twitterButtonClicked();
  void gPlusButtonClicked();
  void youtubeButtonClicked();
  void moreButtonClicked();
  void promotionButton1Clicked();
  void promotionButton2Clicked();
  void promotionButton3Clicked();
  void promotionButton4Clicked();
  void promotionButton5Clicked();
  void PrivacyPolicy();
  void crossButtonClicked();
  void PlayButtonSound();

  void Awake() override;
  void Start() override;

 private:
  // An empty address is logged and not opened.
  void Open(const std::string& address);
};
