/*
 * Goes through the weapon objects in order and switches on the first whose name matches the
 * selection; without a match nothing is switched on.
 */
#include "hunt/GamePlay.h"

#include "engine/core/FieldTraits.h"
#include "state/GameConstants.h"

namespace {
const bool registered = engine::Register<GamePlay>("GamePlay", [](engine::TypeBuilder<GamePlay>& t) {
  t.Field("playerWeaponsArray", &GamePlay::playerWeaponsArray);
});
}  // namespace

void GamePlay::Start() {
  for (const auto& w : playerWeaponsArray) {
    if (w && w->name == GameConstants::SelectedWeaponName) {
      w->SetActive(true);
      return;
    }
  }
}
