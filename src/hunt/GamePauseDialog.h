#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

// The pause dialog: the mission objective while the game is paused. Its buttons are bound to
// the hunt controller.
class GamePauseDialog : public engine::Component {
 public:
  engine::Ref<engine::GameObject> pause_resume_button;
  engine::Ref<engine::GameObject> pause_quit_button;
  engine::Ref<engine::GameObject> pause_restart_button;
  engine::Ref<engine::Text> text_target_objective;

  void Show();
  void Hide();
  void SetTargetObjectiveText(const std::string& text);
};
