#pragma once
#include "engine/ui/FocusProvider.h"

// The menus' world-space push buttons (DialogButton) and the loading scene's sprite button
// (SpriteButton) for the keyboard and gamepad focus. A button counts while a pointer pressing
// its middle would reach it: active, with a click bound, not under a canvas dialog, and the
// first thing the menu camera's ray meets there (a world-space dialog's dim stops that ray for
// the buttons behind it). Level buttons scrolled off the strip still count while the strip
// itself is reachable; focusing one scrolls it into view.
class MenuFocus final : public engine::FocusProvider {
 public:
  void Collect(std::vector<Control>& out) const override;
  void Press(engine::GameObject& control) override;
  void Reveal(engine::GameObject& control) override;
};
