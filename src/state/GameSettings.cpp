/*
 * Reads and writes the player's settings in the engine's preference store and passes some of them
 * to the running engine. The getters check a stored value before returning it and fall back to a
 * default, so they also work with no engine or store; the setters check before writing. Text size,
 * render scale and shake are copied into the runtime by Apply, which reads them back through the
 * getters, so a setter must store first and apply afterwards. The other settings take effect when
 * their getter is next called.
 */
#include "state/GameSettings.h"

#include <cmath>

#include "engine/app/FrameCap.h"
#include "engine/core/Runtime.h"
#include "engine/io/Store.h"

namespace GameSettings {
namespace {
using engine::Prefs;

bool HasStore() {
  return engine::Runtime::HasCurrent() && engine::Runtime::Current().store;
}

// A stored float inside [lo, hi], else the default (another type reads as NaN: not inside).
float Float(const char* key, float lo, float hi, float fallback) {
  // The store test must stay first: it keeps the key lookup from running without an engine or a
  // store.
  if (!HasStore() || !Prefs::HasKey(key)) return fallback;
  const float v = Prefs::GetFloat(key, std::nanf(""));
  return std::isfinite(v) && v >= lo && v <= hi ? v : fallback;
}

// A stored int that `ok` accepts, else the default.
template <class Ok>
int Int(const char* key, Ok ok, int fallback) {
  if (!HasStore() || !Prefs::HasKey(key)) return fallback;
  // Marks a key that holds no int. It lies outside what the checks here accept, so it cannot hide
  // a valid choice; a new check must not accept it either.
  constexpr int kNotAnInt = -2147483647;
  const int v = Prefs::GetInt(key, kNotAnInt);
  return v != kNotAnInt && ok(v) ? v : fallback;
}

// Only a stored 1 turns a flag on: a stored 2 is refused by the check, becomes the fallback 0 and
// reads as off.
bool Flag(const char* key) {
  return Int(
             key, [](int v) { return v == 0 || v == 1; }, 0) == 1;
}

bool InRange(float v, float lo, float hi) {
  return std::isfinite(v) && v >= lo && v <= hi;
}

void StoreFlag(const char* key, bool on) {
  if (HasStore()) Prefs::SetInt(key, on ? 1 : 0);
}

bool StoreFloat(const char* key, float v, float lo, float hi) {
  // NaN and infinity are refused here as well, so a failed call leaves the earlier stored value in
  // place.
  if (!InRange(v, lo, hi) || !HasStore()) return false;
  Prefs::SetFloat(key, v);
  return true;
}

constexpr float kMinScale = 0.1f, kMaxScale = 5.0f;
bool TextSizeOk(int v) {
  return v == 100 || v == 125 || v == 150;
}
bool RenderScaleOk(int v) {
  return v == 50 || v == 75 || v == 100;
}
bool CrosshairOk(int v) {
  return v >= 0 && v < kCrosshairCount;
}
}  // namespace

const char* CrosshairName(Crosshair c) {
  switch (c) {
    case Crosshair::Red:
      return "Red";
    case Crosshair::YellowRing:
      return "Yellow ring";
    case Crosshair::CyanDiamond:
      return "Cyan diamond";
  }
  // Reached only by a value outside the enumerators. The switch has no default label, so a
  // compiler can warn when a new crosshair lacks a case.
  return "Red";
}

float LookSensitivity() {
  return Float(lookSensitivityKey, kMinScale, kMaxScale, 1.0f);
}
float LookSmoothing() {
  return Float(lookSmoothingKey, 0.0f, 1.0f, 1.0f);
}
bool InvertLook() {
  return Flag(invertLookKey);
}
float StickSpeed() {
  return Float(stickSpeedKey, kMinScale, kMaxScale, 1.0f);
}
Crosshair OnTargetCrosshair() {
  // The cast yields a named crosshair because CrosshairOk admits only 0 to 2. A new enumerator
  // needs kCrosshairCount raised too, or its number reads back as Red.
  return static_cast<Crosshair>(Int(crosshairKey, CrosshairOk, 0));
}
int TextSizePercent() {
  return Int(textSizeKey, TextSizeOk, 100);
}
int RenderScalePercent() {
  return Int(renderScaleKey, RenderScaleOk, 100);
}
bool ReducedShake() {
  return Flag(reducedShakeKey);
}
bool EdgeCue() {
  return Flag(edgeCueKey);
}
bool ScopeLookScaled() {
  return Flag(scopeLookKey);
}
bool ZoomAsMagnification() {
  return Flag(zoomLabelKey);
}
int FpsCap() {
  return HasStore() ? engine::FrameCap::Stored(*engine::Runtime::Current().store)
                    : engine::FrameCap::kDefault;
}

bool SetLookSensitivity(float v) {
  return StoreFloat(lookSensitivityKey, v, kMinScale, kMaxScale);
}
bool SetLookSmoothing(float v) {
  return StoreFloat(lookSmoothingKey, v, 0.0f, 1.0f);
}
void SetInvertLook(bool on) {
  StoreFlag(invertLookKey, on);
}
void SetEdgeCue(bool on) {
  StoreFlag(edgeCueKey, on);
}
void SetScopeLookScaled(bool on) {
  StoreFlag(scopeLookKey, on);
}
void SetZoomAsMagnification(bool on) {
  StoreFlag(zoomLabelKey, on);
}
bool SetStickSpeed(float v) {
  return StoreFloat(stickSpeedKey, v, kMinScale, kMaxScale);
}
bool SetCrosshair(int choice) {
  if (!CrosshairOk(choice) || !HasStore()) return false;
  Prefs::SetInt(crosshairKey, choice);
  return true;
}
bool SetTextSizePercent(int percent) {
  if (!TextSizeOk(percent) || !HasStore()) return false;
  Prefs::SetInt(textSizeKey, percent);
  // Must follow the write, since Apply takes the size from the store: 125 stored becomes a
  // textScale of 1.25.
  Apply();
  return true;
}
bool SetRenderScalePercent(int percent) {
  if (!RenderScaleOk(percent) || !HasStore()) return false;
  Prefs::SetInt(renderScaleKey, percent);
  Apply();
  return true;
}
void SetReducedShake(bool on) {
  StoreFlag(reducedShakeKey, on);
  Apply();
}
bool SetFpsCap(int fps) {
  // FrameCap decides which rates are valid and owns the key. Apply is not called because it does
  // not handle the cap.
  if (!engine::FrameCap::IsChoice(fps) || !HasStore()) return false;
  Prefs::SetInt(engine::FrameCap::kKey, fps);
  return true;
}

void Apply() {
  // Settings can be applied before an engine exists; nothing is lost, as a later Apply reads the
  // store again. With an engine but no store, all three scales become 1.
  if (!engine::Runtime::HasCurrent()) return;
  engine::Runtime& rt = engine::Runtime::Current();
  rt.textScale = static_cast<float>(TextSizePercent()) / 100.0f;
  rt.shakeScale = ReducedShake() ? kReducedShakeScale : 1.0f;
  rt.renderScale = static_cast<float>(RenderScalePercent()) / 100.0f;
}

// Red keeps the sprite the caller passes in, while the other choices replace it. OnTargetColor
// switches on the same setting, so a new crosshair needs a case in both.
std::string OnTargetSprite(const std::string& writtenSprite) {
  switch (OnTargetCrosshair()) {
    case Crosshair::Red:
      return writtenSprite;
    case Crosshair::YellowRing:
      return "Images/CrosshairRing";
    case Crosshair::CyanDiamond:
      return "Images/CrosshairDiamond";
  }
  return writtenSprite;
}

Rgba OnTargetColor() {
  switch (OnTargetCrosshair()) {
    case Crosshair::Red:
      return {1, 0, 0, 1};
    case Crosshair::YellowRing:
      return {1, 0.84f, 0.04f, 1};
    case Crosshair::CyanDiamond:
      return {0, 0.9f, 1, 1};
  }
  return {1, 0, 0, 1};
}

}  // namespace GameSettings
