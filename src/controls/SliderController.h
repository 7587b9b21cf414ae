#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/PointerEvent.h"

namespace engine {
class RectTransform;
}

// The zoom slider: a handle pushed up and down a lever by the finger's movement (it follows
// the finger by the distance moved, it never jumps to it). The handle's height over the
// lever is the zoom, 0 to 1, and the top stop is exactly 1. The mouse wheel and a gamepad's
// left trigger move the handle the same way.
class SliderController : public engine::Component {
 public:
  using SliderDelegate = engine::Event<float>;
  using SetZoomBG = engine::Event<bool>;
  using UpdateXFactor = engine::Event<const std::string&>;
  using TutorialSliderDelegate = engine::Event<>;

  engine::Ref<engine::RectTransform> handleRT;       // pivot at its bottom edge
  engine::Ref<engine::RectTransform> handleLeverRT;
  int sliderXFactorValue = 6;
  float maxYRect = 0;
  float sliderValue = 0;
  float prevPosY = 0;
  // Lever units one wheel notch moves the handle.
  float wheelStep = 40;

  static inline SliderDelegate onSliderValueChange;
  static inline SetZoomBG OnSetZoomBG;
  static inline UpdateXFactor OnUpdateXFactor;
  static inline TutorialSliderDelegate OnTutorialSliderDelegate;

  void onDragBegin(const engine::PointerEvent& data);
  void onDrag(const engine::PointerEvent& data);
  void updateSliderXFactorText();
  // Moves the handle by dy lever units and publishes, exactly as one drag step does.
  void MoveHandle(float dy);
  // "3x" for a value of 0.5 with the factor 6; never below 1x.
  static std::string XFactorLabel(float value, int factor);
  // How many times larger the picture is at `fov` than at `unzoomedFov` (degrees), and as the
  // zoom's label: "4x", "3.3x".
  static float Magnification(float unzoomedFov, float fov);
  static std::string MagnificationLabel(float magnification);

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void FollowLever();
  float LocalY(const engine::PointerEvent& data) const;
  float lastTrigger_ = 0;
};
