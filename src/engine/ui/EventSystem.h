#pragma once
#include <map>
#include <vector>

#include "core/Object.h"
#include "core/Runtime.h"
#include "input/Touch.h"
#include "ui/PointerEvent.h"

namespace engine {

class Canvas;
class GuiTexture;

// Routes every finger (and the mouse standing in for one) to the UI, once per frame before
// Update: a press goes to the topmost raycast target under it (canvases by sort order, then
// hierarchy order; later siblings on top) and from there to the nearest object, itself or a
// parent, whose PointerHandler takes that kind of callback. Per pointer, in this order:
//   down:  OnPointerEnter, OnPointerDown
//   moves: OnPointerExit/Enter as the topmost target changes, OnBeginDrag (at the press
//          position) once the pointer is dragThreshold pixels from where it went down, then
//          OnDrag for every frame it moves
//   up:    OnPointerUp, OnPointerClick (only when released over the object it went down on),
//          OnEndDrag, OnPointerExit
// A cancelled touch gets no click. A touch that began before the scene was loaded is ignored.
// Also draws the canvases and legacy GUI textures (Render) and starts each frame's 2D queue.
class EventSystem final : public System {
 public:
  EventSystem() = default;
  ~EventSystem() override = default;

  // The running game's event system, or null.
  static EventSystem* Current();

  // Pixels a pointer must move from its press before a drag begins.
  float dragThreshold = 10;

  void BeginFrame() override;
  void UpdateUI() override;
  void Render() override;
  void SceneUnloading(Scene& scene) override;

  // The topmost raycast target over all canvases at a screen point, or null. Costs a walk of
  // the canvases' objects.
  GameObject* Raycast(Vec2 screen) const;
  bool IsPointerOverUI(Vec2 screen) const { return Raycast(screen) != nullptr; }
  // Live root canvases, bottom first (the order they draw in).
  std::vector<Canvas*> SortedCanvases() const;

  // Components announce themselves while enabled.
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);
  void Add(GuiTexture& texture);
  void Remove(GuiTexture& texture);

 private:
  struct PointerState {
    Ref<GameObject> press, click, drag, hover;
    Vec2 pressPosition{0, 0};
    Vec2 lastPosition{0, 0};
    Vec2 lastDrag{0, 0};
    bool dragging = false;
  };
  void Process(const Touch& touch);
  void Finish(PointerState& s, PointerEvent& e, GameObject* hit, bool cancelled);
  void UpdateHover(PointerState& s, GameObject* hit, const PointerEvent& e);

  std::map<int, PointerState> pointers_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<GuiTexture>> guiTextures_;
};

}  // namespace engine
