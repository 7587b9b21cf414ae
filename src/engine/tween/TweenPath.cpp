/*
 * Offers a named list of points to the tween system: enabling the component registers it,
 * disabling takes it out, and the points are gathered afresh on each request.
 */
#include "tween/TweenPath.h"

#include "core/FieldTraits.h"
#include "core/GameObject.h"
#include "core/Runtime.h"
#include "core/Transform.h"
#include "tween/TweenSystem.h"

namespace engine {
namespace {
const bool registered = Register<TweenPath>("TweenPath", [](TypeBuilder<TweenPath>& t) {
  t.Field("pathName", &TweenPath::pathName);
  t.Field("nodes", &TweenPath::nodes);
});

// May be null, as when no runtime is current; both hooks below then skip their call.
TweenSystem* Tweens() {
  return Runtime::HasCurrent() ? Runtime::Current().Get<TweenSystem>() : nullptr;
}
}  // namespace

const std::string& TweenPath::PathName() const {
  return pathName.empty() ? gameObject().name : pathName;
}

std::vector<Vec3> TweenPath::Points() const {
  // Given nodes win over children; with neither, the path is empty.
  if (!nodes.empty()) return nodes;
  std::vector<Vec3> out;
  out.reserve(transform().childCount());
  for (const Transform* c : transform().children()) out.push_back(c->position());
  return out;
}

void TweenPath::OnEnable() {
  if (TweenSystem* s = Tweens()) s->RegisterPath(*this);
}

void TweenPath::OnDisable() {
  if (TweenSystem* s = Tweens()) s->UnregisterPath(*this);
}

}  // namespace engine
