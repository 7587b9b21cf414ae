#pragma once
#include <string>

// Settings beyond the written game: aim, accessibility and the frame rate, chosen in the
// settings dialog and stored under keys of their own ("settings.*"); the written keys are never
// touched. Every read checks what is stored: a key of another type or out of its range reads as
// its default, and the stored value is left alone. The defaults are the written behaviour.
// Each setter stores the value and applies it at once (the controls read the settings as they
// use them; Apply hands the rest to the engine).
namespace GameSettings {

// Look sensitivity: a multiplier on the written drag rate, 0.1 to 5 (default 1).
inline constexpr const char* lookSensitivityKey = "settings.lookSensitivity";
// Look smoothing: 1 as written (the view glides after the finger), 0 none (it stops with the
// finger), in between a blend (default 1).
inline constexpr const char* lookSmoothingKey = "settings.lookSmoothing";
// Invert vertical look: 1 turns an upward drag or stick into a lowered view (default 0).
inline constexpr const char* invertLookKey = "settings.invertLook";
// Gamepad look stick speed: a multiplier on the written stick rate, 0.1 to 5 (default 1).
inline constexpr const char* stickSpeedKey = "settings.stickSpeed";
// The crosshair on target: 0 the written red, 1 a yellow ring, 2 a cyan diamond (default 0).
inline constexpr const char* crosshairKey = "settings.crosshair";
// HUD and dialog text size in percent: 100, 125 or 150 (default 100).
inline constexpr const char* textSizeKey = "settings.textSize";
// Reduced camera shake: 1 makes shakes and the rifle's kick a fifth as large (default 0).
inline constexpr const char* reducedShakeKey = "settings.reducedShake";

// Render scale in percent of the display's pixels: 50, 75 or 100 (default 100); where the
// platform offers it (Runtime::renderScaleApplies), a lighter frame on a phone's dense screen.
inline constexpr const char* renderScaleKey = "settings.renderScale";
// Hunting aids the written game leaves open; 0 is the written game.
// A cue at the edge of the view towards the nearest animal after a few seconds with none in view.
inline constexpr const char* edgeCueKey = "settings.edgeCue";
// The scope's look speed: 1 scales the drag to the zoom, so a drag moves the picture the same
// distance at every zoom; 0 the written rate (the further the zoom, the slower).
inline constexpr const char* scopeLookKey = "settings.scopeLookScaled";
// The zoom's label on the HUD: 1 the magnification ("4x"), 0 the lever's written value.
inline constexpr const char* zoomLabelKey = "settings.zoomMagnification";

inline constexpr float kReducedShakeScale = 0.2f;

enum class Crosshair { Red = 0, YellowRing = 1, CyanDiamond = 2 };
inline constexpr int kCrosshairCount = 3;
// "Red", "Yellow ring", "Cyan diamond".
const char* CrosshairName(Crosshair c);

float LookSensitivity();
float LookSmoothing();
bool InvertLook();
float StickSpeed();
Crosshair OnTargetCrosshair();
int TextSizePercent();
int RenderScalePercent();
bool ReducedShake();
bool EdgeCue();
bool ScopeLookScaled();
bool ZoomAsMagnification();
// Frames per second of the cap: 30, 60 (default), 120 or 0 for unlimited (the engine's key).
int FpsCap();

// Out-of-range values are refused (false) and nothing is stored.
bool SetLookSensitivity(float v);
bool SetLookSmoothing(float v);
void SetInvertLook(bool on);
bool SetStickSpeed(float v);
bool SetCrosshair(int choice);
bool SetTextSizePercent(int percent);
bool SetRenderScalePercent(int percent);
void SetReducedShake(bool on);
void SetEdgeCue(bool on);
void SetScopeLookScaled(bool on);
void SetZoomAsMagnification(bool on);
bool SetFpsCap(int fps);

// Hands the text size, the shake and the render scale to the running engine
// (Runtime::textScale, shakeScale, renderScale):
// at start-up and after each change.
void Apply();

// The on-target crosshair's sprite and colour for the current choice.
std::string OnTargetSprite(const std::string& writtenSprite);
struct Rgba {
  float r, g, b, a;
};
Rgba OnTargetColor();

}  // namespace GameSettings
