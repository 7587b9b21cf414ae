/*
 * Builds a settings panel out of UI objects in code and keeps it in step with GameSettings. Awake
 * builds the whole tree once and leaves it hidden; Open and Close switch its canvas object on and
 * off. Controls are bound by name to operations registered on this component. An operation that
 * changes a setting writes it and then calls Refresh, which reads the settings back and rewrites
 * the texts, the slider positions and the crosshair preview. The panel therefore shows what
 * GameSettings reports, not what was asked for.
 */
#include "ui/ControlsSettingsPanel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "engine/core/Binding.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/io/Store.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTexture.h"
#include "state/GameSettings.h"

namespace {
const bool registered = engine::Register<ControlsSettingsPanel>(
    "ControlsSettingsPanel", [](engine::TypeBuilder<ControlsSettingsPanel>& t) {
      t.Field("sortOrder", &ControlsSettingsPanel::sortOrder);
      t.Field("hideWhileOpen", &ControlsSettingsPanel::hideWhileOpen);
      // Build binds its controls to these operations by plain text, so the compiler does not
      // notice a mismatch: renaming one here means changing the string in Build as well.
      t.Op("Open", &ControlsSettingsPanel::Open);
      t.Op("Close", &ControlsSettingsPanel::Close);
      t.Op("Defaults", &ControlsSettingsPanel::Defaults);
      t.Op("SetSensitivity", &ControlsSettingsPanel::SetSensitivity);
      t.Op("SetSmoothing", &ControlsSettingsPanel::SetSmoothing);
      t.Op("SetStickSpeed", &ControlsSettingsPanel::SetStickSpeed);
      t.Op("ToggleInvert", &ControlsSettingsPanel::ToggleInvert);
      t.Op("ToggleShake", &ControlsSettingsPanel::ToggleShake);
      t.Op("ToggleEdgeCue", &ControlsSettingsPanel::ToggleEdgeCue);
      t.Op("ToggleScopeLook", &ControlsSettingsPanel::ToggleScopeLook);
      t.Op("ToggleZoomLabel", &ControlsSettingsPanel::ToggleZoomLabel);
      t.Op("CycleCrosshair", &ControlsSettingsPanel::CycleCrosshair);
      t.Op("CycleTextSize", &ControlsSettingsPanel::CycleTextSize);
      t.Op("CycleRenderScale", &ControlsSettingsPanel::CycleRenderScale);
      t.Op("CycleFpsCap", &ControlsSettingsPanel::CycleFpsCap);
    });

using engine::GameObject;
using engine::Vec2;

constexpr float kPanelW = 860, kPanelH = 690;
constexpr float kRow = 40, kHeader = 26;
constexpr float kLabelX = 40, kControlX = 450;
// A row's words sit in a box shorter than the row and short of the next control: larger text
// sizes grow only into that box, so rows keep a clear gap and a label never meets its button.
constexpr float kTextH = kRow - 12, kTextTop = 3, kTextGap = 24;
constexpr std::array<int, 3> kTextSizes{100, 125, 150};
constexpr std::array<int, 3> kRenderScales{100, 75, 50};
// 0 stands for no cap; Refresh shows it as "Unlimited".
constexpr std::array<int, 4> kFpsCaps{30, 60, 120, 0};
const engine::Color kGold{1.0f, 0.84f, 0.37f, 1};
const engine::Color kLabel{0.9f, 0.87f, 0.78f, 1};

// A child laid out from its parent's top left corner, in canvas units.
engine::RectTransform& Place(GameObject& g, float x, float yFromTop, float w, float h) {
  auto* rt = g.AddComponent<engine::RectTransform>();
  rt->anchorMin = rt->anchorMax = {0, 1};
  rt->pivot = {0, 1};
  // Callers count y downwards while the rect's axis runs up, hence the minus sign. With anchor and
  // pivot both at the top left, x and yFromTop give the child's own top left corner.
  rt->anchoredPosition = {x, -yFromTop};
  rt->sizeDelta = {w, h};
  return *rt;
}

engine::Text& Label(GameObject& parent, const std::string& name, const std::string& text, float x,
                    float y, float w, float h, float size, engine::TextAnchor align,
                    const engine::Color& color, bool bold = false) {
  GameObject* g = parent.scene()->CreateObject(name, &parent.transform());
  Place(*g, x, y, w, h);
  auto* t = g->AddComponent<engine::Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = align;
  t->color = color;
  t->bold = bold;
  t->shadow = true;
  t->wrap = false;
  return *t;
}

engine::Binding Bind(GameObject& target, const std::string& op) {
  engine::Binding b;
  b.target = &target;
  b.operation = "ControlsSettingsPanel." + op;
  return b;
}

// The step travels with the binding, so one operation serves both arrows of a row: -1 for the
// previous choice, 1 for the next.
engine::Binding BindInt(GameObject& target, const std::string& op, int arg) {
  engine::Binding b = Bind(target, op);
  b.arg = arg;
  b.hasArg = true;
  return b;
}

GameObject& Pushbutton(GameObject& parent, const std::string& name, const std::string& text,
                       float x, float y, float w, float h, engine::Binding click,
                       const char* sprite = "Images/UI/Button") {
  GameObject* g = parent.scene()->CreateObject(name, &parent.transform());
  Place(*g, x, y, w, h);
  auto* img = g->AddComponent<engine::Image>();
  img->sprite = engine::UiTexture(sprite);
  // Compared as a std::string because == on two char pointers would compare addresses. The plain
  // plate stretches between its 24 unit borders; another sprite keeps its proportions, so the
  // arrows' picture is not distorted in its 44 x 34 box.
  if (std::string(sprite) == "Images/UI/Button") {
    img->imageType = engine::ImageType::Sliced;
    img->border = {24, 24, 24, 24};
  } else {
    img->preserveAspect = true;
  }
  auto* b = g->AddComponent<engine::Button>();
  b->onClick.push_back(std::move(click));
  b->pressedScale = 0.93f;
  b->targetGraphic = img;
  // The text follows the button's height up to a size of 26: a row button 34 high gets 18.7, while
  // DEFAULTS and CLOSE, 56 high, would get 30.8 and are held at 26.
  auto& label = Label(*g, "Label", text, 0, 0, w, h, std::min(26.0f, h * 0.55f),
                      engine::TextAnchor::MiddleCenter, engine::Color::White(), true);
  // Label has pinned the rect to the top left corner. Anchoring it to all four sides with no size
  // of its own makes it cover the button exactly.
  auto* rt = label.GetComponent<engine::RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = {0, 0};
  rt->anchoredPosition = {0, 0};
  return *g;
}

std::string Times(float v) {
  char s[32];
  std::snprintf(s, sizeof s, "%.2f\u00d7", v);
  return s;
}
}  // namespace

// Exponential, so that equal distances on the slider are equal ratios: 0 gives 0.25, 0.25 gives
// 0.5, 0.5 gives 1, 0.75 gives 2 and 1 gives 4. Slowing down gets as much travel as speeding up.
float ControlsSettingsPanel::MultiplierOf(float slider) {
  return 0.25f * std::pow(16.0f, std::clamp(slider, 0.0f, 1.0f));
}
// The inverse of MultiplierOf: a multiplier of 2 gives log 8 / log 16 = 0.75. Multipliers outside
// 0.25 to 4 put the handle at the nearer end, so the slider can't show them apart from the end
// values.
float ControlsSettingsPanel::SliderOf(float multiplier) {
  return std::clamp(std::log(multiplier / 0.25f) / std::log(16.0f), 0.0f, 1.0f);
}

void ControlsSettingsPanel::Awake() {
  Build();
}

void ControlsSettingsPanel::Update() {
  // A keyboard or gamepad player backs out of a panel with the back key, so it is CLOSE too.
  if (isOpen() && engine::Input::GetKeyUp(engine::Key::Escape)) Close();
}

GameObject* ControlsSettingsPanel::root() const {
  return root_.get();
}

// Also false while there is no canvas object, so Update can ask at any time.
bool ControlsSettingsPanel::isOpen() const {
  return root_ && root_->activeSelf();
}

void ControlsSettingsPanel::Build() {
  engine::Scene& scene = *gameObject().scene();
  // A child of this component's object: hiding the canvas does not switch off the component
  // itself, which still has to answer Open.
  GameObject* canvasObject = scene.CreateObject("ControlsCanvas", &transform());
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 0.5f;
  // Copied once, while Awake runs: changing the component's field later does not move the canvas.
  canvas->sortOrder = sortOrder;
  root_ = canvasObject;

  // The dim takes every press that misses the panel, so nothing underneath answers.
  GameObject* dim = scene.CreateObject("Dim", &canvasObject->transform());
  auto* dimRt = dim->AddComponent<engine::RectTransform>();
  dimRt->anchorMin = {0, 0};
  dimRt->anchorMax = {1, 1};
  dimRt->sizeDelta = {0, 0};
  dim->AddComponent<engine::Image>()->color = {0.04f, 0.06f, 0.04f, 0.8f};

  GameObject* panel = scene.CreateObject("Panel", &canvasObject->transform());
  auto* prt = panel->AddComponent<engine::RectTransform>();
  // One row more where the platform offers a render scale (the browser) ...
  const bool renderScaleRow =
      engine::Runtime::HasCurrent() && engine::Runtime::Current().renderScaleApplies;
  // With the extra row the height is 690 + 40 = 730 and the scale below about 0.945, which brings
  // the drawn height back to 690; without it the scale is 1. Whatever is placed from the bottom
  // edge has to use panelH, not kPanelH.
  const float panelH = kPanelH + (renderScaleRow ? kRow : 0);
  prt->sizeDelta = {kPanelW, panelH};
  // ... drawn a little smaller, so that the panel takes the screen's height it takes without it.
  prt->scale = engine::Vec2(kPanelH / panelH);
  auto* pimg = panel->AddComponent<engine::Image>();
  pimg->sprite = engine::UiTexture("Images/UI/Panel");
  pimg->imageType = engine::ImageType::Sliced;
  pimg->border = {32, 32, 32, 32};

  GameObject& self = gameObject();
  Label(*panel, "Title", "CONTROLS", 0, 18, kPanelW, 52, 40, engine::TextAnchor::MiddleCenter,
        kGold, true);
  // The running top edge of the next row, shared by reference with the helpers below. Headers and
  // complete rows place their parts at y and then advance it, so the order of the calls is the
  // order on screen; rowLabel leaves y alone because the row's control still needs it.
  float y = 80;
  auto header = [&](const std::string& name, const std::string& text) {
    Label(*panel, name, text, kLabelX, y, 500, kHeader, 22, engine::TextAnchor::MiddleLeft, kGold,
          true);
    y += kHeader;
  };
  auto rowLabel = [&](const std::string& name, const std::string& text) {
    // The box starts at 40 + 16 = 56 and is 450 - 24 - 40 - 16 = 370 wide, so it ends at 426, 24
    // short of the controls.
    Label(*panel, name + "Label", text, kLabelX + 16, y + kTextTop,
          kControlX - kTextGap - kLabelX - 16, kTextH, 25, engine::TextAnchor::MiddleLeft, kLabel);
  };
  auto slider = [&](const std::string& name, const std::string& text, const std::string& op,
                    engine::Ref<engine::Slider>& out, engine::Ref<engine::Text>& value) {
    rowLabel(name, text);
    // A dark groove 250 long, filled in gold up to the handle.
    GameObject* track = scene.CreateObject(name, &panel->transform());
    Place(*track, kControlX + 10, y + 15, 230, 12);
    track->AddComponent<engine::Image>()->color = {0.05f, 0.06f, 0.05f, 0.9f};
    GameObject* fill = scene.CreateObject("Fill", &track->transform());
    auto* frt = fill->AddComponent<engine::RectTransform>();
    frt->anchorMin = {0, 0};
    frt->anchorMax = {1, 1};
    frt->sizeDelta = {0, 0};
    fill->AddComponent<engine::Image>()->color = {0.86f, 0.68f, 0.25f, 0.95f};
    GameObject* handle = scene.CreateObject("Handle", &track->transform());
    auto* hrt = handle->AddComponent<engine::RectTransform>();
    hrt->anchorMin = {0, 0.5f};
    hrt->anchorMax = {0, 0.5f};
    hrt->sizeDelta = {36, 36};
    auto* himg = handle->AddComponent<engine::Image>();
    himg->sprite = engine::UiTexture("Images/UI/SliderHandle");
    himg->preserveAspect = true;
    auto* s = track->AddComponent<engine::Slider>();
    s->handleRect = hrt;
    s->fillRect = frt;
    s->onValueChanged.push_back(Bind(self, op));
    // The caller passes in the component's own references; filling them here is what lets Refresh
    // reach the control and its text later.
    out = s;
    value = &Label(*panel, name + "Value", "", kControlX + 262, y + kTextTop, 110, kTextH, 24,
                   engine::TextAnchor::MiddleLeft, engine::Color::White(), true);
    y += kRow;
  };
  auto toggle = [&](const std::string& name, const std::string& text, const std::string& op,
                    engine::Ref<engine::Text>& value) {
    rowLabel(name, text);
    // Wide enough for "Scaled to zoom" at the largest text size.
    GameObject& b = Pushbutton(*panel, name, "", kControlX, y + 2, 250, kRow - 6, Bind(self, op));
    // Pushbutton gives its object one child, the label, so child 0 carries the text to rewrite.
    // Adding another child ahead of the label there would break this lookup.
    value = b.transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
    y += kRow;
  };
  auto cycler = [&](const std::string& name, const std::string& text, const std::string& op,
                    engine::Ref<engine::Text>& value) {
    rowLabel(name, text);
    Pushbutton(*panel, name + "Previous", "<", kControlX, y + 2, 44, kRow - 6,
               BindInt(self, op, -1), "Images/UI/Round");
    value = &Label(*panel, name + "Value", "", kControlX + 56, y + kTextTop, 196, kTextH, 24,
                   engine::TextAnchor::MiddleCenter, engine::Color::White(), true);
    Pushbutton(*panel, name + "Next", ">", kControlX + 264, y + 2, 44, kRow - 6,
               BindInt(self, op, 1), "Images/UI/Round");
    y += kRow;
  };

  header("AimHeader", "AIM");
  slider("Sensitivity", "Look sensitivity", "SetSensitivity", sensitivity_, sensitivityText_);
  slider("Smoothing", "Look smoothing", "SetSmoothing", smoothing_, smoothingText_);
  toggle("Invert", "Invert vertical look", "ToggleInvert", invertText_);
  slider("StickSpeed", "Gamepad stick speed", "SetStickSpeed", stickSpeed_, stickSpeedText_);
  header("AccessibilityHeader", "ACCESSIBILITY");
  cycler("Crosshair", "Crosshair on target", "CycleCrosshair", crosshairText_);
  {
    GameObject* preview = scene.CreateObject("CrosshairPreview", &panel->transform());
    // The cycler has already moved y to the next row, so y - kRow returns to the crosshair's. The
    // next arrow ends at kControlX + 308, which leaves 12 units before the preview.
    Place(*preview, kControlX + 320, y - kRow + 1, kRow - 4, kRow - 4);
    auto* img = preview->AddComponent<engine::Image>();
    img->raycastTarget = false;
    img->preserveAspect = true;
    crosshairPreview_ = img;
  }
  cycler("TextSize", "Text size", "CycleTextSize", textSizeText_);
  toggle("Shake", "Reduced camera shake", "ToggleShake", shakeText_);
  header("DisplayHeader", "DISPLAY");
  cycler("FrameRate", "Frame rate", "CycleFpsCap", fpsText_);
  if (renderScaleRow)
    cycler("RenderScale", "Render scale", "CycleRenderScale", renderScaleText_);
  header("AidsHeader", "HUNTING AIDS");
  toggle("EdgeCue", "Cue to the nearest animal", "ToggleEdgeCue", edgeCueText_);
  toggle("ScopeLook", "Scope look speed", "ToggleScopeLook", scopeLookText_);
  toggle("ZoomLabel", "Zoom shown as", "ToggleZoomLabel", zoomLabelText_);

  // Placed from the panel's bottom edge, so both buttons move down with the extra row. They mirror
  // each other: 70 from the left edge here, and 860 - 310 + 240 = 790, again 70 short of the right
  // edge, for CLOSE.
  Pushbutton(*panel, "DefaultsButton", "DEFAULTS", 70, panelH - 74, 240, 56,
             Bind(self, "Defaults"));
  Pushbutton(*panel, "CloseButton", "CLOSE", kPanelW - 310, panelH - 74, 240, 56,
             Bind(self, "Close"));

  canvasObject->SetActive(false);
  Refresh();
}

void ControlsSettingsPanel::Refresh() {
  // Refresh runs inside the sliders' own operations, so the handles are moved without notifying; a
  // notification would call those operations again.
  if (engine::Slider* s = sensitivity_.get())
    s->SetValueWithoutNotify(SliderOf(GameSettings::LookSensitivity()));
  if (engine::Slider* s = smoothing_.get()) s->SetValueWithoutNotify(GameSettings::LookSmoothing());
  if (engine::Slider* s = stickSpeed_.get())
    s->SetValueWithoutNotify(SliderOf(GameSettings::StickSpeed()));
  // Skips a text that does not exist, as renderScaleText_ does not where its row was left out.
  auto put = [](const engine::Ref<engine::Text>& t, const std::string& s) {
    if (t) t->text = s;
  };
  put(sensitivityText_, Times(GameSettings::LookSensitivity()));
  put(stickSpeedText_, Times(GameSettings::StickSpeed()));
  const float smooth = GameSettings::LookSmoothing();
  // The two ends read as words and the rest as a rounded percentage: 0.356 shows "36 %".
  put(smoothingText_, smooth >= 1.0f ? "Default"
                      : smooth <= 0.0f
                          ? "none"
                          : std::to_string(static_cast<int>(std::lround(smooth * 100))) + " %");
  put(invertText_, GameSettings::InvertLook() ? "ON" : "OFF");
  put(shakeText_, GameSettings::ReducedShake() ? "ON" : "OFF");
  put(edgeCueText_, GameSettings::EdgeCue() ? "ON" : "OFF");
  put(scopeLookText_, GameSettings::ScopeLookScaled() ? "Scaled to zoom" : "Fixed");
  put(zoomLabelText_, GameSettings::ZoomAsMagnification() ? "4x" : "Lever value");
  put(crosshairText_, GameSettings::CrosshairName(GameSettings::OnTargetCrosshair()));
  put(textSizeText_, std::to_string(GameSettings::TextSizePercent()) + " %");
  const int fps = GameSettings::FpsCap();
  put(fpsText_, fps == 0 ? "Unlimited" : std::to_string(fps) + " per second");
  put(renderScaleText_, std::to_string(GameSettings::RenderScalePercent()) + " %");
  if (engine::Image* img = crosshairPreview_.get()) {
    const GameSettings::Rgba c = GameSettings::OnTargetColor();
    img->sprite = engine::UiTexture(GameSettings::OnTargetSprite("Images/CrosshairEnemy"));
    img->color = {c.r, c.g, c.b, c.a};
  }
}

void ControlsSettingsPanel::Open() {
  if (!root_) return;
  // Settings may have changed elsewhere since the last time, so the controls are brought up to
  // date before they show.
  Refresh();
  // Notes whether the other object was showing, so that Close does not reveal one that was hidden
  // already.
  hidWhenOpened_ = hideWhileOpen && hideWhileOpen->activeSelf();
  if (hidWhenOpened_) hideWhileOpen->SetActive(false);
  root_->SetActive(true);
}

void ControlsSettingsPanel::Close() {
  if (!root_) return;
  root_->SetActive(false);
  if (hidWhenOpened_ && hideWhileOpen) hideWhileOpen->SetActive(true);
  hidWhenOpened_ = false;
  // The one save this class makes itself; the operations above and below leave it to Close.
  engine::Prefs::Save();
}

// Deleting a key lets the setting's getter fall back to its own default, so those values are not
// repeated here. The frame rate cap is the exception and is written outright as 60. A new setting
// on the panel needs its key added to this list, or DEFAULTS passes it by.
void ControlsSettingsPanel::Defaults() {
  for (const char* key :
       {GameSettings::lookSensitivityKey, GameSettings::lookSmoothingKey,
        GameSettings::invertLookKey, GameSettings::stickSpeedKey, GameSettings::crosshairKey,
        GameSettings::textSizeKey, GameSettings::reducedShakeKey, GameSettings::renderScaleKey,
        GameSettings::edgeCueKey, GameSettings::scopeLookKey, GameSettings::zoomLabelKey})
    engine::Prefs::DeleteKey(key);
  GameSettings::SetFpsCap(60);
  // Comes after the last change, so that it works from the complete set of defaults, and before
  // Refresh reads them back.
  GameSettings::Apply();
  Refresh();
}

// Positions between 0.48 and 0.52 count as halfway; 0.53 already gives about 1.09. Refresh then
// sets the handle from the resulting multiplier, so one let go at 0.51 settles at 0.5.
void ControlsSettingsPanel::SetSensitivity(float v) {
  // Halfway is exactly the written rate, so a player can always find it again.
  GameSettings::SetLookSensitivity(std::abs(v - 0.5f) < 0.02f ? 1.0f : MultiplierOf(v));
  Refresh();
}
void ControlsSettingsPanel::SetSmoothing(float v) {
  // The ends are easy to reach: none, and as written.
  GameSettings::SetLookSmoothing(v < 0.02f ? 0.0f : v > 0.98f ? 1.0f : v);
  Refresh();
}
// Shares its curve and its snap at halfway with SetSensitivity, so equal handle positions mean
// equal multipliers on both sliders.
void ControlsSettingsPanel::SetStickSpeed(float v) {
  GameSettings::SetStickSpeed(std::abs(v - 0.5f) < 0.02f ? 1.0f : MultiplierOf(v));
  Refresh();
}
// Works on any on/off setting given as a getter and setter pair. The new state is the opposite of
// the stored one, not of the word on the button, so a stale text can't turn it the wrong way.
void ControlsSettingsPanel::Flip(bool (*on)(), void (*set)(bool)) {
  set(!on());
  Refresh();
}
void ControlsSettingsPanel::ToggleInvert() {
  Flip(GameSettings::InvertLook, GameSettings::SetInvertLook);
}
void ControlsSettingsPanel::ToggleShake() {
  Flip(GameSettings::ReducedShake, GameSettings::SetReducedShake);
}
void ControlsSettingsPanel::ToggleEdgeCue() {
  Flip(GameSettings::EdgeCue, GameSettings::SetEdgeCue);
}
void ControlsSettingsPanel::ToggleScopeLook() {
  Flip(GameSettings::ScopeLookScaled, GameSettings::SetScopeLookScaled);
}
void ControlsSettingsPanel::ToggleZoomLabel() {
  Flip(GameSettings::ZoomAsMagnification, GameSettings::SetZoomAsMagnification);
}

namespace {
template <std::size_t N>
int Cycle(const std::array<int, N>& choices, int now, int step) {
  const auto it = std::find(choices.begin(), choices.end(), now);
  // A stored value that is not among the choices counts as the first: a text size of 110 stepped
  // by 1 gives 125.
  const int i = it == choices.end() ? 0 : static_cast<int>(it - choices.begin());
  const int n = static_cast<int>(N);
  // In C++ the remainder keeps the sign of its left side, so n is added before the second one.
  // With three choices, -1 from index 0 gives (-1 + 3) % 3 = 2, the last; 1 from index 2 gives 3 %
  // 3 = 0, the first.
  return choices[static_cast<std::size_t>(((i + step) % n + n) % n)];
}
}  // namespace

void ControlsSettingsPanel::CycleCrosshair(int step) {
  const int n = GameSettings::kCrosshairCount;
  const int now = static_cast<int>(GameSettings::OnTargetCrosshair());
  // Wraps the crosshair's number directly instead of searching a list, which relies on the values
  // running from 0 to n - 1 without gaps.
  GameSettings::SetCrosshair(((now + step) % n + n) % n);
  Refresh();
}
void ControlsSettingsPanel::CycleTextSize(int step) {
  GameSettings::SetTextSizePercent(Cycle(kTextSizes, GameSettings::TextSizePercent(), step));
  Refresh();
}
void ControlsSettingsPanel::CycleRenderScale(int step) {
  GameSettings::SetRenderScalePercent(
      Cycle(kRenderScales, GameSettings::RenderScalePercent(), step));
  Refresh();
}
// The uncapped 0 stands last in its list, so the next arrow goes from 120 to unlimited and then
// round to 30.
void ControlsSettingsPanel::CycleFpsCap(int step) {
  GameSettings::SetFpsCap(Cycle(kFpsCaps, GameSettings::FpsCap(), step));
  Refresh();
}
