/*
 * Maps pointer positions to a value from 0 to 1 and the value to anchors. A press on the track or
 * a drag goes from TrackFraction() to SetValue(), which clamps, moves handle and fill, then runs
 * the bindings if the value changed. A press on the handle only records grab_, which the drags
 * after it subtract.
 */
#include "ui/Slider.h"

#include <algorithm>

#include "core/FieldTraits.h"
#include "core/GameObject.h"
#include "core/Transform.h"

namespace engine {

template <>
struct EnumNames<SliderDirection> {
  static constexpr const char* kNames[] = {"LeftToRight", "RightToLeft", "BottomToTop",
                                           "TopToBottom"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 4;
};

namespace {
const bool registered = Register<Slider>("Slider", [](TypeBuilder<Slider>& t) {
  t.Field("value", &Slider::value);
  t.Field("direction", &Slider::direction);
  t.Field("handleRect", &Slider::handleRect);
  t.Field("fillRect", &Slider::fillRect);
  t.Field("interactable", &Slider::interactable);
  t.Field("onValueChanged", &Slider::onValueChanged);
  t.Op("SetValue", &Slider::SetValue);
});

// Calls a binding with a value known only now.
void InvokeWithValue(const Binding& b, float v, GameObject* sender) {
  if (b.hasArg) {
    b.Invoke(sender);
    return;
  }
  GameObject* g = b.target.get();
  if (!g) return;
  // "Slider.SetValue" limits the call to that type; a bare "SetValue" reaches each component that
  // has the operation.
  const std::size_t dot = b.operation.find('.');
  const std::string typeName =
      dot == std::string::npos ? std::string() : b.operation.substr(0, dot);
  const std::string op = dot == std::string::npos ? b.operation : b.operation.substr(dot + 1);
  // Gathered before the first call, because an operation may remove components; the refs are
  // checked again below.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : g->components())
    if ((typeName.empty() || c->type().name == typeName) && c->type().FindOperation(op))
      receivers.emplace_back(c.get());
  for (const Ref<Component>& r : receivers) {
    Component* c = r.get();
    if (!c) continue;
    const OperationInfo* info = c->type().FindOperation(op);
    Arg a;
    if (info->arg == ArgKind::Float || info->arg == ArgKind::Int)
      a = v;
    else if (info->arg == ArgKind::Object)
      a = sender;
    info->call(*c, a);
  }
}
}  // namespace

void Slider::Awake() {
  value = std::clamp(value, 0.0f, 1.0f);
  Layout();
}

void Slider::SetValueWithoutNotify(float v) {
  value = std::clamp(v, 0.0f, 1.0f);
  Layout();
}

void Slider::SetValue(float v) {
  const float before = value;
  SetValueWithoutNotify(v);
  // Compared after clamping: at 1, SetValue(1.3) notifies nobody.
  if (value == before) return;
  const std::vector<Binding> list = onValueChanged;  // a handler may change the list
  // `value` is read anew for each binding, so once a handler sets the slider, the rest get the
  // newer value.
  for (const Binding& b : list) InvokeWithValue(b, value, &gameObject());
}

void Slider::Layout() {
  const int axis = vertical() ? 1 : 0;
  // RightToLeft at 0.3 puts the handle at 0.7 and the fill from 0.7 to 1; anchors across the track
  // stay as they are.
  const float at = reversed() ? 1 - value : value;
  if (RectTransform* h = handleRect.get()) h->anchorMin[axis] = h->anchorMax[axis] = at;
  if (RectTransform* f = fillRect.get()) {
    f->anchorMin[axis] = reversed() ? at : 0;
    f->anchorMax[axis] = reversed() ? 1 : at;
  }
}

float Slider::TrackFraction(Vec2 screen) const {
  const RectTransform* track = nullptr;
  if (const RectTransform* h = handleRect.get(); h && h->transform().parent())
    track = h->transform().parent()->gameObject().GetComponent<RectTransform>();
  if (!track) track = GetComponent<RectTransform>();
  // With no track to measure, the current value is the answer, so a press changes nothing.
  if (!track) return value;
  const RectTransform::Placement p = track->placement();
  const int axis = vertical() ? 1 : 0;
  const float start = axis == 0 ? p.rect.x : p.rect.y;
  const float length = axis == 0 ? p.rect.w : p.rect.h;
  if (p.scale[axis] == 0 || length <= 0) return value;
  // Origin 400, scale 2, rect from -100, length 200: pixel 500 is local 50, so (50 + 100) / 200 =
  // 0.75, or 0.25 reversed.
  const float t = ((screen[axis] - p.origin[axis]) / p.scale[axis] - start) / length;
  return reversed() ? 1 - t : t;
}

float Slider::ValueAt(Vec2 screen) const {
  return std::clamp(TrackFraction(screen), 0.0f, 1.0f);
}

void Slider::OnPointerDown(const PointerEvent& e) {
  if (!interactable) return;
  const RectTransform* h = handleRect.get();
  if (h && h->gameObject().activeInHierarchy() && h->Contains(e.position)) {
    // Value 0.5 touched at 0.53 gives 0.03; dragging to 0.63 then sets 0.6.
    grab_ = TrackFraction(e.position) - value;
  } else {
    // Clears an earlier grab, which would offset the drags that follow.
    grab_ = 0;
    SetValue(ValueAt(e.position));
  }
}

void Slider::OnDrag(const PointerEvent& e) {
  // Clamped after the grab is taken off, so the ends of the track are still reachable.
  if (interactable) SetValue(TrackFraction(e.position) - grab_);
}

}  // namespace engine
