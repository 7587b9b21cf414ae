/*
 * Switches the pause dialog's object on and off and writes the mission objective into its label.
 * Showing it does not stop the game's time; the handler of the pause event does that.
 */
#include "hunt/GamePauseDialog.h"

#include "engine/core/FieldTraits.h"
#include "engine/ui/Text.h"

namespace {
const bool registered = engine::Register<GamePauseDialog>("GamePauseDialog", [](engine::TypeBuilder<GamePauseDialog>& t) {
  t.Field("pause_resume_button", &GamePauseDialog::pause_resume_button);
  t.Field("pause_quit_button", &GamePauseDialog::pause_quit_button);
  t.Field("pause_restart_button", &GamePauseDialog::pause_restart_button);
  t.Field("text_target_objective", &GamePauseDialog::text_target_objective);
  t.Op("Show", &GamePauseDialog::Show);
  t.Op("Hide", &GamePauseDialog::Hide);
  t.Op("SetTargetObjectiveText", &GamePauseDialog::SetTargetObjectiveText);
});
}  // namespace

void GamePauseDialog::Show() { gameObject().SetActive(true); }
void GamePauseDialog::Hide() { gameObject().SetActive(false); }

void GamePauseDialog::SetTargetObjectiveText(const std::string& text) {
  // Without a label the text is dropped, not kept for later.
  if (text_target_objective) text_target_objective->text = text;
}
