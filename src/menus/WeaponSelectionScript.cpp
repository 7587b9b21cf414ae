/*
 * Runs the weapon store: the player browses the rifles, buys them with cash and picks the one to
 * carry. Two numbers hold the state: index is the rifle on view, lastSelectedIndex the one that
 * will be carried. The browsing handlers move index and then call checkSelectedWeapon to bring the
 * buttons into line; a purchase writes cash and ownership to Prefs. Leave copies the figures of
 * lastSelectedIndex into GameConstants and goes back to the main menu through SceneSwitcher. Start
 * sets up both numbers, so it has to run before the handlers.
 */
#include "menus/WeaponSelectionScript.h"

#include <algorithm>
#include <string>

#include "ads/OrvAdSdkHelper.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/Store.h"
#include "engine/render/TextMesh.h"
#include "engine/services/AppInfo.h"
#include "menus/SceneSwitcher.h"
#include "state/GameConstants.h"
#include "state/PrefKeys.h"
#include "ui/ClickSound.h"

namespace {
const bool registered = engine::Register<WeaponSelectionScript>(
    "WeaponSelectionScript", [](engine::TypeBuilder<WeaponSelectionScript>& t) {
      t.Field("orvAdSdkHelper", &WeaponSelectionScript::orvAdSdkHelper);
      t.Field("weaponsArray", &WeaponSelectionScript::weaponsArray);
      t.Field("powerBarsArray", &WeaponSelectionScript::powerBarsArray);
      t.Field("hands", &WeaponSelectionScript::hands);
      t.Field("obj_Buy", &WeaponSelectionScript::obj_Buy);
      t.Field("BuyButton", &WeaponSelectionScript::BuyButton);
      t.Field("obj_Cost", &WeaponSelectionScript::obj_Cost);
      t.Field("text_Cost", &WeaponSelectionScript::text_Cost);
      t.Field("obj_Equiped", &WeaponSelectionScript::obj_Equiped);
      t.Field("obj_UnEquiped", &WeaponSelectionScript::obj_UnEquiped);
      t.Field("LOCKED", &WeaponSelectionScript::LOCKED);
      t.Field("notEnoughCoinsDialog", &WeaponSelectionScript::notEnoughCoinsDialog);
      t.Field("Weapon_objects", &WeaponSelectionScript::Weapon_objects);
      t.Field("text_total_cash", &WeaponSelectionScript::text_total_cash);
      t.Field("text_cardPrices", &WeaponSelectionScript::text_cardPrices);
      t.Field("text_rank", &WeaponSelectionScript::text_rank);
      t.Field("selectButton", &WeaponSelectionScript::selectButton);
      t.Field("selectedButton", &WeaponSelectionScript::selectedButton);
      t.Field("audio_button", &WeaponSelectionScript::audio_button);
      t.Op("nextButton_OnClickListener", &WeaponSelectionScript::nextButton_OnClickListener);
      t.Op("previousButton_OnClickListener",
           &WeaponSelectionScript::previousButton_OnClickListener);
      t.Op("WeaponSelectionButton_OnClick", &WeaponSelectionScript::WeaponSelectionButton_OnClick);
      t.Op("WeaponUnlockButton_OnClick", &WeaponSelectionScript::WeaponUnlockButton_OnClick);
      t.Op("OkButton_OnClick", &WeaponSelectionScript::OkButton_OnClick);
      t.Op("EquipButton_OnClick", &WeaponSelectionScript::EquipButton_OnClick);
      t.Op("selectButton_OnClickListener", &WeaponSelectionScript::selectButton_OnClickListener);
      t.Op("playButton_OnClickListener", &WeaponSelectionScript::playButton_OnClickListener);
      t.Op("backButton_OnClickListener", &WeaponSelectionScript::backButton_OnClickListener);
      t.Op("video_OnClickListener", &WeaponSelectionScript::video_OnClickListener);
      t.Op("checkSelectedWeapon", &WeaponSelectionScript::checkSelectedWeapon);
      t.Op("checkedLockedStatus", &WeaponSelectionScript::checkedLockedStatus);
      t.Op("ShowInsufficientPointDialog", &WeaponSelectionScript::ShowInsufficientPointDialog);
      t.Op("incentivizeUsers", &WeaponSelectionScript::incentivizeUsers);
      t.Op("PlayButtonSound", &WeaponSelectionScript::PlayButtonSound);
    });

void Show(const engine::Ref<engine::GameObject>& g, bool shown) {
  SetShown(g, shown);
}
void SetText(const engine::Ref<engine::TextMesh>& t, int value) {
  if (t) t->text = std::to_string(value);
}
}  // namespace

// Fills the price, points and kill power arrays, which share one rifle numbering with
// PrefKeys::weapon. std::copy does not check its destination, so each array must be at least as
// long as its table.
WeaponSelectionScript::WeaponSelectionScript() {
  std::copy(std::begin(kWeaponPrice), std::end(kWeaponPrice), priceArray.begin());
  std::copy(std::begin(kWeaponPoints), std::end(kWeaponPoints), weaponPointsArray.begin());
  std::copy(std::begin(kWeaponKillPower), std::end(kWeaponKillPower), weaponKillPowerArray.begin());
}

// Has an effect only until Start clears isWeaponScreenFirst; from then on the choice made in the
// store stands. With no saved choice, a number outside the table or a rifle not owned,
// GameConstants is left as it was.
void WeaponSelectionScript::ApplyStoredChoice() {
  if (!GameConstants::isWeaponScreenFirst || !engine::Prefs::HasKey(PrefKeys::selectedWeapon))
    return;
  const int i = engine::Prefs::GetInt(PrefKeys::selectedWeapon, 0);
  // The Rifle is owned from the start, even before the store first writes so.
  if (i < 0 || i >= kWeaponCount || (i != 0 && !Owned(i))) return;
  GameConstants::SelectWeapon(i);
}

// A missing key reads as 0, so a rifle counts as not owned until a purchase, or Start for rifle 0,
// writes it.
bool WeaponSelectionScript::Owned(int i) {
  return engine::Prefs::GetInt(PrefKeys::weapon(i), 0) != 0;
}

void WeaponSelectionScript::PlayButtonSound() {
  PlayClick(audio_button, sound_buttonClick);
}

// Each array is checked against its own length, so a rifle without a power bar still shows. The
// negative test must come before the cast, which would turn -1 into a huge index.
void WeaponSelectionScript::ShowWeapon(int i, bool shown) {
  if (i < 0) return;
  const auto at = static_cast<std::size_t>(i);
  if (at < weaponsArray.size()) Show(weaponsArray[at], shown);
  if (at < powerBarsArray.size()) Show(powerBarsArray[at], shown);
}

// Cards only ever change to OWNED and the others keep their text, so this can be called again
// after a purchase, once the ownership has been written.
void WeaponSelectionScript::ShowOwnedOnCards() {
  // A price on the card of a rifle already paid for reads as a second charge to come.
  for (std::size_t i = 0; i < text_cardPrices.size() && i < kWeaponCount; ++i)
    if (text_cardPrices[i] && Owned(static_cast<int>(i))) text_cardPrices[i]->text = "OWNED";
}

void WeaponSelectionScript::OnEnable() {
  // While the flag is set, Start has yet to run and will fill the labels from Prefs. On later
  // openings Start does not run again, so cash that changed in the meantime is picked up here.
  if (!GameConstants::isWeaponScreenFirst) {
    totalCash = GameConstants::totalCash;
    SetText(text_total_cash, totalCash);
    SetText(text_rank,
            engine::Prefs::GetInt(PrefKeys::unlockedlevels, PrefKeys::unlockedlevelsDefault));
  }
  // Both limits count as inside the range. The test is made at each opening, so the hint can play
  // more than once.
  if (GameConstants::totalCash >= kHintCashMin && GameConstants::totalCash <= kHintCashMax)
    StartRoutine(delay_weaponchange());
}

void WeaponSelectionScript::Start() {
  using engine::Prefs;
  engine::Time::SetTimeScale(1);
  GameConstants::isWeaponScreenFirst = false;
  if (engine::GameObject* g = engine::GameObject::Find("SceneSwitcher"))
    sceneSwitcher = g->GetComponent<SceneSwitcher>();
  // Written before ShowOwnedOnCards reads it, so the first rifle's card says OWNED from the first
  // visit.
  Prefs::SetInt(PrefKeys::weapon(0), 1);
  ShowOwnedOnCards();
  // A damaged or hand-edited save may name a rifle outside the table: the nearest one is shown
  // and applied (the stored value stays).
  index = std::clamp(Prefs::GetInt(PrefKeys::selectedWeapon, 0), 0, kWeaponCount - 1);
  // Both numbers start on the same rifle, so leaving straight away carries the saved choice.
  lastSelectedIndex = index;
  Show(obj_Buy, false);
  Show(obj_Equiped, true);
  Show(obj_UnEquiped, false);
  Show(obj_Cost, false);
  totalCash = Prefs::GetInt(PrefKeys::totalcash, 0);
  SetText(text_total_cash, totalCash);
  SetText(text_rank, Prefs::GetInt(PrefKeys::unlockedlevels, PrefKeys::unlockedlevelsDefault));
  // All rifles are hidden first, so the one shown next is alone on view whatever the scene had
  // visible.
  for (const auto& w : weaponsArray) Show(w, false);
  ShowWeapon(index, true);
  Show(LOCKED, false);
  sound_buttonClick = engine::AudioClip::Load(kButtonClickSound);
  Show(BuyButton, false);
  Show(notEnoughCoinsDialog, false);
  Prefs::Save();
  if (audio_button) audio_button->volume = PrefKeys::SoundVolume();
}

// Escape counts on Android only. One press does one thing: it closes the dialog if that is open,
// and otherwise leaves the store.
void WeaponSelectionScript::Update() {
  if (!engine::Input::GetKeyUp(engine::Key::Escape) || engine::AppInfo::platformName() != "Android")
    return;
  if (notEnoughCoinsDialog && notEnoughCoinsDialog->activeSelf()) {
    OkButton_OnClick(nullptr);
  } else {
    Leave();
  }
}

// After a second, moves on one rifle as if the next button had been pressed, click included, and
// then shows the hands. Only index moves; lastSelectedIndex stays, so the hint alone does not
// change the rifle carried.
engine::Routine WeaponSelectionScript::delay_weaponchange() {
  co_await engine::WaitForSeconds{1};
  engine::Log::Write("cominnnnnnnnnnnnnngggggg");
  nextButton_OnClickListener(nullptr);
  for (const auto& h : hands) Show(h, true);
}

// Sets the buttons for the rifle on view from two questions: is it owned, and is it the one
// carried? With rifles 0 and 2 owned and 0 carried, index 0 shows the equipped mark, 2 shows
// obj_UnEquiped, and 1 shows its price and the buy button. Call it after a change to index, since
// nothing refreshes the buttons by itself.
void WeaponSelectionScript::checkSelectedWeapon() {
  if (Owned(index) && index == lastSelectedIndex) {
    if (text_Cost) text_Cost->text = "0";
    Show(obj_Equiped, true);
    Show(obj_UnEquiped, false);
    Show(BuyButton, false);
  } else if (Owned(index)) {
    if (text_Cost) text_Cost->text = "0";
    Show(obj_Equiped, false);
    Show(obj_UnEquiped, true);
    Show(BuyButton, false);
    Show(obj_Buy, false);
  } else {
    SetText(text_Cost, priceArray[static_cast<std::size_t>(index)]);
    Show(obj_Equiped, false);
    Show(obj_UnEquiped, false);
    Show(BuyButton, true);
    Show(obj_Buy, true);
  }
  checkedLockedStatus();
}

void WeaponSelectionScript::checkedLockedStatus() {
  if (!LOCKED) return;
  Show(LOCKED, false);
  if (engine::Prefs::GetInt(PrefKeys::weapon(index), 0) == 0) Show(LOCKED, true);
}

void WeaponSelectionScript::nextButton_OnClickListener(engine::GameObject*) {
  PlayButtonSound();
  // The old rifle must be hidden while index still points at it; afterwards its number is lost and
  // it would stay on view.
  ShowWeapon(index, false);
  ++index;
  if (index >= static_cast<int>(weapons.size())) index = 0;
  ShowWeapon(index, true);
  checkSelectedWeapon();
}

void WeaponSelectionScript::previousButton_OnClickListener(engine::GameObject*) {
  PlayButtonSound();
  ShowWeapon(index, false);
  --index;
  // Stepping back from rifle 0 gives -1, which wraps to the last entry: with five rifles in the
  // array, 4.
  if (index < 0) index = static_cast<int>(weaponsArray.size()) - 1;
  ShowWeapon(index, true);
  checkSelectedWeapon();
}

// Jumps straight to the rifle of a card; a number outside the table is ignored, since index is
// used to look up prices. Tapping an owned rifle also makes it the one carried, so
// checkSelectedWeapon marks it as equipped and Leave applies it. The saved choice in Prefs is not
// written here.
void WeaponSelectionScript::WeaponSelectionButton_OnClick(int sender) {
  if (sender < 0 || sender >= kWeaponCount) return;
  Show(BuyButton, true);
  Show(obj_Cost, true);
  Show(obj_Buy, false);
  ShowWeapon(index, false);
  index = sender;
  if (engine::Prefs::GetInt(PrefKeys::weapon(sender), 0) == 1) {
    Show(BuyButton, false);
    Show(obj_Cost, false);
    lastSelectedIndex = sender;
  }
  ShowWeapon(sender, true);
  PlayButtonSound();
  checkSelectedWeapon();
}

void WeaponSelectionScript::ShowInsufficientPointDialog() {
  Show(notEnoughCoinsDialog, true);
  Show(LOCKED, false);
  Show(Weapon_objects, false);
}

// Buys the rifle on view. With a price of 300, a cash of 500 leaves 200, exactly 300 leaves 0, and
// 299 opens the dialog and spends nothing. Buying does not equip: lastSelectedIndex is unchanged
// and obj_UnEquiped appears, so the player still has to choose the rifle.
void WeaponSelectionScript::WeaponUnlockButton_OnClick(engine::GameObject*) {
  using engine::Prefs;
  Show(obj_Cost, true);
  Show(obj_Buy, false);
  Show(BuyButton, true);
  const int price = priceArray[static_cast<std::size_t>(index)];
  if (totalCash < price) {
    ShowInsufficientPointDialog();
    Show(obj_Buy, true);
  } else {
    totalCash = std::max(0, totalCash - price);
    Show(LOCKED, false);
    Show(BuyButton, false);
    Show(obj_Cost, false);
    Show(obj_UnEquiped, true);
    // The payment and the rifle are both set before the one Save, so they are written out
    // together.
    Prefs::SetInt(PrefKeys::totalcash, totalCash);
    Prefs::SetInt(PrefKeys::weapon(index), 1);
    Prefs::Save();
    // The main menu's cash label is drawn from GameConstants, so the new balance has to reach it
    // before the player leaves.
    GameConstants::totalCash = Prefs::GetInt(PrefKeys::totalcash, 0);
    SetText(text_total_cash, GameConstants::totalCash);
    if (text_Cost) text_Cost->text = "0";
    ShowOwnedOnCards();
  }
  PlayButtonSound();
}

void WeaponSelectionScript::OkButton_OnClick(engine::GameObject*) {
  PlayButtonSound();
  Show(notEnoughCoinsDialog, false);
  if (index >= 0 && static_cast<std::size_t>(index) < weaponsArray.size())
    Show(weaponsArray[static_cast<std::size_t>(index)], true);
  // ShowInsufficientPointDialog hid the lock, so closing the dialog brings it back.
  Show(LOCKED, true);
}

void WeaponSelectionScript::EquipButton_OnClick() {
  PlayButtonSound();
  // Has to be set before Leave, which reads the rifle to carry from here and not from index.
  lastSelectedIndex = index;
  Show(obj_Equiped, true);
  Show(obj_UnEquiped, false);
  engine::Prefs::SetInt(PrefKeys::selectedWeapon, index);
  Leave();
}

// Records the choice but stays in the store; GameConstants gets the new rifle's figures only when
// Leave runs.
void WeaponSelectionScript::selectButton_OnClickListener() {
  Show(selectedButton, true);
  Show(selectButton, false);
  lastSelectedIndex = index;
  PlayButtonSound();
  engine::Prefs::SetInt(PrefKeys::selectedWeapon, index);
  engine::Prefs::Save();
}

// Every way out of the store ends here. The arrays are read without a range check, so
// lastSelectedIndex must be a valid rifle number; Start clamps it, and the handlers copy it from
// index or a checked card number.
void WeaponSelectionScript::Leave() {
  PlayButtonSound();
  const auto at = static_cast<std::size_t>(lastSelectedIndex);
  // The scene object's own name is preferred and the table is the fallback for a missing object,
  // so renaming an object in the scene changes SelectedWeaponName.
  GameConstants::SelectedWeaponName = at < weaponsArray.size() && weaponsArray[at]
                                          ? weaponsArray[at]->name
                                          : std::string(kWeaponNames[at]);
  GameConstants::SelectedWeaponPoints = weaponPointsArray[at];
  GameConstants::SelectedWeaponKillPower = weaponKillPowerArray[at];
  engine::Log::Write("Selected ", GameConstants::SelectedWeaponName);
  // Without a SceneSwitcher the rifle is still applied, but the store stays on screen.
  if (sceneSwitcher) sceneSwitcher->LoadMainMenuScene(sceneSwitcher->GetWeaponSelectionScene());
}

void WeaponSelectionScript::playButton_OnClickListener(engine::GameObject*) {
  Leave();
}
void WeaponSelectionScript::backButton_OnClickListener(engine::GameObject*) {
  Leave();
}

void WeaponSelectionScript::video_OnClickListener(engine::GameObject*) {
  PlayButtonSound();
  if (orvAdSdkHelper) orvAdSdkHelper->WatchVideoButtonClicked();
}

// Takes the balance from Prefs, so a reward must already be written there when this is called; it
// adds no cash itself.
void WeaponSelectionScript::incentivizeUsers() {
  totalCash = engine::Prefs::GetInt(PrefKeys::totalcash, 0);
  SetText(text_total_cash, totalCash);
  // Hiding the dialog is best effort: a reward must never fail over a missing dialog.
  try {
    Show(notEnoughCoinsDialog, false);
  } catch (...) {
  }
}
