/*
 * Turns the frame's touches into pointer callbacks on UI objects, and draws the registered GUI
 * textures and root canvases. UpdateUI hands each touch to Process, which raycasts, looks up the
 * parents for receivers and keeps one PointerState per finger id; Finish closes that state on
 * release, on cancel or when the pointer disappears. SortedCanvases gives the order that Render
 * walks forwards and Raycast backwards, so at equal depth the last canvas drawn is hit first.
 * Targets are held as Ref and looked up again for each Send, because a handler may destroy them.
 */
#include "ui/EventSystem.h"

#include <algorithm>

#include "core/GameObject.h"
#include "core/Transform.h"
#include "input/Input.h"
#include "render/Draw2D.h"
#include "ui/Canvas.h"
#include "ui/GuiTexture.h"
#include "ui/PointerHandler.h"

namespace engine {
namespace {

// Receiver and Send share this test, so an object is picked as a target by the same rule that
// later decides which of its components get called.
PointerHandler* HandlerOf(Component& c, unsigned kind) {
  auto* h = dynamic_cast<PointerHandler*>(&c);
  return h && c.isActiveAndEnabled() && (h->pointerKinds() & kind) ? h : nullptr;
}

// The hit object or its nearest parent with a receiver of this kind.
GameObject* Receiver(GameObject* hit, unsigned kind) {
  for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
    for (const auto& c : t->gameObject().components())
      if (HandlerOf(*c, kind)) return &t->gameObject();
  }
  return nullptr;
}

// Calls every receiver of this kind on the target; a receiver destroyed or disabled by an
// earlier one is skipped.
template <class F>
void Send(const Ref<GameObject>& target, unsigned kind, F&& call) {
  GameObject* g = target.get();
  // A target hidden between press and release therefore hears no OnPointerUp or OnEndDrag.
  if (!g || !g->activeInHierarchy()) return;
  // Collected before the first call, since a handler may add or remove components and so disturb a
  // loop over the live list.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : g->components())
    if (HandlerOf(*c, kind)) receivers.emplace_back(c.get());
  for (const Ref<Component>& r : receivers)
    if (Component* c = r.get())
      if (PointerHandler* h = HandlerOf(*c, kind)) call(*h);
}

// Sibling indices from the scene root: the hierarchy order of two canvases.
std::vector<std::size_t> HierarchyKey(const GameObject& g) {
  std::vector<std::size_t> key;
  for (const Transform* t = &g.transform(); t; t = t->parent()) key.push_back(t->GetSiblingIndex());
  // Collected leaf to root, then reversed so that comparison starts at the root. A parent's key is
  // a prefix of its child's and sorts first: {0, 2}, then {0, 2, 1}, then {1}.
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

EventSystem* EventSystem::Current() {
  return Runtime::HasCurrent() ? Runtime::Current().Get<EventSystem>() : nullptr;
}

void EventSystem::BeginFrame() {
  // The 2D queue holds exactly one frame: emptied as the frame begins, so that what the last
  // frame drew can still be read after it (tests, the screenshot).
  Draw2D::Clear();
}

void EventSystem::Add(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
    canvases_.emplace_back(&canvas);
}
void EventSystem::Remove(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.get() == &canvas; });
}
void EventSystem::Add(GuiTexture& texture) {
  if (std::find(guiTextures_.begin(), guiTextures_.end(), &texture) == guiTextures_.end())
    guiTextures_.emplace_back(&texture);
}
void EventSystem::Remove(GuiTexture& texture) {
  std::erase_if(guiTextures_, [&](const Ref<GuiTexture>& r) { return !r || r.get() == &texture; });
}

std::vector<Canvas*> EventSystem::SortedCanvases() const {
  std::vector<std::pair<std::vector<std::size_t>, Canvas*>> live;
  for (const Ref<Canvas>& r : canvases_)
    if (Canvas* c = r.get(); c && c->isActiveAndEnabled() && c->IsRoot())
      live.emplace_back(HierarchyKey(c->gameObject()), c);
  std::stable_sort(live.begin(), live.end(), [](const auto& a, const auto& b) {
    // Hierarchy only breaks ties: sort order 1 goes above 0 wherever the two canvases sit in the
    // scene.
    if (a.second->sortOrder != b.second->sortOrder)
      return a.second->sortOrder < b.second->sortOrder;
    return a.first < b.first;
  });
  std::vector<Canvas*> out;
  out.reserve(live.size());
  for (auto& [key, c] : live) out.push_back(c);
  return out;
}

GameObject* EventSystem::Raycast(Vec2 screen) const {
  const std::vector<Canvas*> canvases = SortedCanvases();
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it)
    if (GameObject* hit = (*it)->Raycast(screen)) return hit;
  return nullptr;
}

void EventSystem::Render() {
  std::erase_if(guiTextures_, [](const Ref<GuiTexture>& r) { return !r; });
  for (const Ref<GuiTexture>& r : guiTextures_)
    if (GuiTexture* t = r.get(); t && t->isActiveAndEnabled()) t->Draw();
  for (Canvas* c : SortedCanvases()) c->Draw();
}

void EventSystem::SceneUnloading(Scene&) {
  // No callbacks are sent. A finger still down becomes unknown to Process, which ignores it until
  // its next Began.
  pointers_.clear();
}

void EventSystem::UpdateUI() {
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
  const std::vector<Touch> touches = Input::touches();  // a copy: handlers may read input
  for (const Touch& t : touches) Process(t);
  // A pointer the input no longer reports (its device went away) ends without a click.
  for (auto it = pointers_.begin(); it != pointers_.end();) {
    const bool present = std::any_of(touches.begin(), touches.end(),
                                     [&](const Touch& t) { return t.fingerId == it->first; });
    if (present) {
      ++it;
      continue;
    }
    // There is no Touch to read any more, so the event is built from the stored positions.
    PointerEvent e;
    e.id = it->first;
    e.position = it->second.lastPosition;
    e.pressPosition = it->second.pressPosition;
    Finish(it->second, e, nullptr, true);
    it = pointers_.erase(it);
  }
}

void EventSystem::UpdateHover(PointerState& s, GameObject* hit, const PointerEvent& e) {
  GameObject* over = Receiver(hit, PointerHandler::kHover);
  // Moving between children of one hover receiver resolves to the same object, so it sends no exit
  // and enter.
  if (s.hover.get() == over) return;
  // The state changes before the callbacks run; the local copy keeps the old target for its exit,
  // which comes before the new target's enter.
  const Ref<GameObject> old = s.hover;
  s.hover = over;
  Send(old, PointerHandler::kHover, [&](PointerHandler& h) { h.OnPointerExit(e); });
  Send(s.hover, PointerHandler::kHover, [&](PointerHandler& h) { h.OnPointerEnter(e); });
}

// Leaves the entry in pointers_; the caller erases it afterwards, as `s` refers into the map.
void EventSystem::Finish(PointerState& s, PointerEvent& e, GameObject* hit, bool cancelled) {
  Send(s.press, PointerHandler::kPress, [&](PointerHandler& h) { h.OnPointerUp(e); });
  // The release is resolved to its click receiver again, so letting go over another child of the
  // pressed button still clicks. Testing s.click first keeps a press and release over nothing from
  // matching as null with null. A drag does not rule out a click.
  if (!cancelled && s.click && Receiver(hit, PointerHandler::kClick) == s.click.get())
    Send(s.click, PointerHandler::kClick, [&](PointerHandler& h) { h.OnPointerClick(e); });
  if (s.dragging) Send(s.drag, PointerHandler::kDrag, [&](PointerHandler& h) { h.OnEndDrag(e); });
  const Ref<GameObject> hover = s.hover;
  s.hover.reset();
  Send(hover, PointerHandler::kHover, [&](PointerHandler& h) { h.OnPointerExit(e); });
}

void EventSystem::Process(const Touch& t) {
  PointerEvent e;
  e.id = t.fingerId;
  e.position = t.position;
  GameObject* hit = Raycast(t.position);
  e.hit = hit;

  if (t.phase == TouchPhase::Began) {
    // A second Began for a held id means its end was not seen, so the old press is closed as
    // cancelled before the new state is made.
    if (auto old = pointers_.find(t.fingerId); old != pointers_.end()) {
      Finish(old->second, e, nullptr, true);
      pointers_.erase(old);
    }
    PointerState& s = pointers_[t.fingerId];
    s.pressPosition = s.lastPosition = t.position;
    e.pressPosition = t.position;
    // The three targets may differ, as with a button inside a draggable list, and stay fixed until
    // release; only hover follows the pointer.
    s.press = Receiver(hit, PointerHandler::kPress);
    s.click = Receiver(hit, PointerHandler::kClick);
    s.drag = Receiver(hit, PointerHandler::kDrag);
    UpdateHover(s, hit, e);
    Send(s.press, PointerHandler::kPress, [&](PointerHandler& h) { h.OnPointerDown(e); });
    return;
  }

  auto it = pointers_.find(t.fingerId);
  if (it == pointers_.end()) return;
  PointerState& s = it->second;
  e.pressPosition = s.pressPosition;
  e.delta = t.position - s.lastPosition;
  const bool cancelled = t.phase == TouchPhase::Canceled;
  const bool ended = cancelled || t.phase == TouchPhase::Ended;
  // Skipped on the last frame, where Finish sends the exit.
  if (!ended) UpdateHover(s, hit, e);
  if (!cancelled) {
    // Also runs on the Ended frame, so a quick flick still gets its begin and drag before the end.
    // With a threshold of 10, a press at (100, 100) and a touch at (106, 108) are exactly 10
    // apart: OnBeginDrag reports (100, 100), then OnDrag follows in the same frame with delta (6,
    // 8).
    if (s.drag && !s.dragging && glm::distance(t.position, s.pressPosition) >= dragThreshold) {
      // Reported where the press was, so a handler that anchors on it sees all of the movement
      // in the drags that follow, the threshold's pixels included.
      s.dragging = true;
      s.lastDrag = s.pressPosition;
      PointerEvent begin = e;
      begin.position = s.pressPosition;
      begin.delta = {0, 0};
      Send(s.drag, PointerHandler::kDrag, [&](PointerHandler& h) { h.OnBeginDrag(begin); });
    }
    if (s.dragging && t.position != s.lastDrag) {
      PointerEvent drag = e;
      drag.delta = t.position - s.lastDrag;
      s.lastDrag = t.position;
      Send(s.drag, PointerHandler::kDrag, [&](PointerHandler& h) { h.OnDrag(drag); });
    }
  }
  s.lastPosition = t.position;
  if (ended) {
    Finish(s, e, hit, cancelled);
    pointers_.erase(it);
  }
}

}  // namespace engine
