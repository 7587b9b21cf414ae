#pragma once
#include <vector>

#include "core/Object.h"
#include "core/Runtime.h"
#include "render/Draw2D.h"

namespace engine {

class FocusProvider;
class GameObject;

// Menus without a mouse: the arrow keys, Tab (Shift+Tab back) and a gamepad's d-pad move a
// visible focus between the controls that a pointer could press right now (canvas buttons and
// sliders, and the controls of registered FocusProviders such as the menus' sprite buttons); Enter
// or A presses the focused one as a click would, left and right move a focused slider, and a
// gamepad's B is the back key (Escape). The focus shows from the first such key and hides again at
// the next touch or click, so pointer play looks as written. Canvases with `navigation` off (the
// hunt's HUD, which has keys of its own) are left out.
class FocusNavigator final : public System {
 public:
  static constexpr int kOrder = 19500;  // over the game's canvases, under banners and ads
  static constexpr float kSliderStep = 0.1f;

  static FocusNavigator* Current();

  // One control that can have the focus.
  struct Target {
    Ref<GameObject> object;             // the control's object
    FocusProvider* provider = nullptr;  // null: a canvas button or slider
    Rect2 rect;
    bool operator==(const Target& o) const { return object == o.object && provider == o.provider; }
  };
  // What could have the focus now, in reading order (top to bottom, then left to right).
  std::vector<Target> Targets() const;
  // The focused control, when the focus is shown.
  bool focusShown() const { return shown_; }
  const Target* focused() const { return shown_ && valid_ ? &focus_ : nullptr; }

  void UpdateUI() override;
  void Present() override;

 private:
  enum class Move { None, Up, Down, Left, Right, Next, Previous };
  bool Refresh();  // checks the focused control is still there; false when it is not
  void Go(Move m, const std::vector<Target>& all);
  void Focus(const Target& t);
  void Press();
  bool Adjust(int dir);
  void Back();

  Target focus_;
  bool shown_ = false;
  bool valid_ = false;
  int backFrames_ = 0;  // a gamepad's B: Escape held for this many more frames
};

}  // namespace engine
