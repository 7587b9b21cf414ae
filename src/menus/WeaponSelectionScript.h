#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "state/WeaponNames.h"

namespace engine {
class AudioClip;
class AudioSource;
class TextMesh;
}  // namespace engine
class SceneSwitcher;
class OrvAdSdkHelper;

// The five rifles of the weapon table, by index.
enum class WeaponType { Rifle, Dragonov, Hawk, MK11, Mini };

// The weapon store: browse the five rifles, buy them with cash, equip one; leaving hands the
// chosen rifle's name and figures to the next hunt.
class WeaponSelectionScript : public engine::Component {
 public:
  // Cash range, both ends included, in which opening the store starts the hint. Its lower end
  // equals SceneSwitcher::kStoreCashThreshold, so a store opened by Action 1 with 700 to 1248 in
  // cash also gives the hint.
  static constexpr int kHintCashMin = 700;
  static constexpr int kHintCashMax = 1248;

  // The next button takes its wrap point from the size of this array.
  std::array<WeaponType, kWeaponCount> weapons{WeaponType::Rifle, WeaponType::Dragonov,
                                               WeaponType::Hawk, WeaponType::MK11,
                                               WeaponType::Mini};
  std::array<int, kWeaponCount> priceArray{};
  std::array<int, kWeaponCount> weaponPointsArray{};
  std::array<int, kWeaponCount> weaponKillPowerArray{};

  // The rifle on view, which need not be owned.
  int index = 0;
  // The rifle that Leave hands to the hunt; browsing with next and previous leaves it alone.
  int lastSelectedIndex = 0;
  // The store's own copy of the cash, which purchases are checked against. It has to be refreshed
  // whenever the saved total changes elsewhere, as OnEnable and incentivizeUsers do.
  int totalCash = 0;
  // Found by object name in Start; while it is empty, Leave still sets the rifle but switches no
  // panel.
  engine::Ref<SceneSwitcher> sceneSwitcher;
  engine::Ref<OrvAdSdkHelper> orvAdSdkHelper;

  std::vector<engine::Ref<engine::GameObject>> weaponsArray;
  std::vector<engine::Ref<engine::GameObject>> powerBarsArray;
  std::vector<engine::Ref<engine::GameObject>> hands;
  engine::Ref<engine::GameObject> obj_Buy;
  engine::Ref<engine::GameObject> BuyButton;
  engine::Ref<engine::GameObject> obj_Cost;
  engine::Ref<engine::TextMesh> text_Cost;
  engine::Ref<engine::GameObject> obj_Equiped;
  engine::Ref<engine::GameObject> obj_UnEquiped;
  engine::Ref<engine::GameObject> LOCKED;
  engine::Ref<engine::GameObject> notEnoughCoinsDialog;
  engine::Ref<engine::GameObject> Weapon_objects;
  engine::Ref<engine::TextMesh> text_total_cash;
  // Each rifle's card line with its price, in table order: it reads "OWNED" once the rifle is.
  std::vector<engine::Ref<engine::TextMesh>> text_cardPrices;
  engine::Ref<engine::TextMesh> text_rank;
  engine::Ref<engine::GameObject> selectButton;
  engine::Ref<engine::GameObject> selectedButton;
  engine::Ref<engine::AudioSource> audio_button;
  // Empty until Start loads it.
  std::shared_ptr<engine::AudioClip> sound_buttonClick;

  WeaponSelectionScript();

  void nextButton_OnClickListener(engine::GameObject* sender);
  void previousButton_OnClickListener(engine::GameObject* sender);
  void WeaponSelectionButton_OnClick(int sender);
  void WeaponUnlockButton_OnClick(engine::GameObject* sender);
  void OkButton_OnClick(engine::GameObject* sender);
  void EquipButton_OnClick();
  void selectButton_OnClickListener();
  void playButton_OnClickListener(engine::GameObject* sender);
  void backButton_OnClickListener(engine::GameObject* sender);
  void video_OnClickListener(engine::GameObject* sender);

  void checkSelectedWeapon();
  void checkedLockedStatus();
  void ShowInsufficientPointDialog();
  void incentivizeUsers();
  void PlayButtonSound();

  // Until the store has been opened in this run, the rifle it shows as equipped (stored and
  // still owned) is the one the next hunt uses, with its figures: a rifle bought and equipped
  // in an earlier run must not fall back to the starting one because the game was restarted.
  // A save without a choice keeps the starting rifle. Nothing is stored.
  static void ApplyStoredChoice();

  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  // Waits on the engine's clock, so it finishes well after the OnEnable that started it.
  engine::Routine delay_weaponchange();
  void ShowWeapon(int i, bool shown);
  void ShowOwnedOnCards();
  void Leave();
  static bool Owned(int i);
};
