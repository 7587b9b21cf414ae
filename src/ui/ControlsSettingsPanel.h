#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

// The settings dialog's "Controls" section: aim (look sensitivity, look smoothing, inverted
// vertical look, gamepad stick speed), accessibility (the crosshair on target with a preview,
// text size, reduced camera shake), the frame-rate cap, where the platform offers it the render
// scale, and the hunting aids (the edge cue, the scope's look speed, the zoom's label), each
// stored and applied the moment
// it changes (GameSettings). Its own canvas over the menus, built when it wakes; it opens from
// a button of the settings dialog, which it hides meanwhile, and CLOSE (or the back key: Escape,
// a gamepad's B) brings that back.
// Every control is a canvas button or slider, so the keyboard and a gamepad reach them all.
class ControlsSettingsPanel : public engine::Component {
 public:
  int sortOrder = 40;  // over the menus' canvases
  // Hidden while the panel is open (the settings dialog it was opened from).
  engine::Ref<engine::GameObject> hideWhileOpen;

  void Open();
  void Close();
  bool isOpen() const;
  // Every setting of the panel back to the written behaviour.
  void Defaults();

  // The controls' operations. Sliders give 0..1; the multipliers map it to 0.25..4, 1 halfway.
  void SetSensitivity(float slider);
  void SetSmoothing(float slider);
  void SetStickSpeed(float slider);
  void ToggleInvert();
  void ToggleShake();
  void ToggleEdgeCue();
  void ToggleScopeLook();
  void ToggleZoomLabel();
  void CycleCrosshair(int step);
  void CycleTextSize(int step);
  void CycleFpsCap(int step);
  void CycleRenderScale(int step);

  static float MultiplierOf(float slider);
  static float SliderOf(float multiplier);

  void Awake() override;
  void Update() override;

 private:
  void Build();
  void Refresh();
  // A stored on/off setting turned over, and the panel shown again.
  void Flip(bool (*on)(), void (*set)(bool));
  engine::GameObject* root() const;

  engine::Ref<engine::GameObject> root_;
  engine::Ref<engine::Slider> sensitivity_, smoothing_, stickSpeed_;
  engine::Ref<engine::Text> sensitivityText_, smoothingText_, stickSpeedText_, invertText_,
      shakeText_, crosshairText_, textSizeText_, fpsText_, renderScaleText_, edgeCueText_,
      scopeLookText_, zoomLabelText_;
  engine::Ref<engine::Image> crosshairPreview_;
  bool hidWhenOpened_ = false;
};
