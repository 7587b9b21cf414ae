/*
 * Tracks living controls in one list through construction and destruction, and offers the shared
 * liveness test for components.
 */
#include "engine/ui/Focusable.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/FocusNavigator.h"

namespace engine {
namespace {
std::vector<Focusable*>& Registry() {
  static std::vector<Focusable*> all;
  return all;
}
}  // namespace

Focusable::Focusable() {
  Registry().push_back(this);
}
// A copy is a separate object with its own address, so it must register too; an implicit copy
// constructor would leave it unlisted.
Focusable::Focusable(const Focusable&) {
  Registry().push_back(this);
}

Focusable::~Focusable() {
  std::erase(Registry(), this);
  if (FocusNavigator* n = FocusNavigator::Current()) n->Forget(this);
}

const std::vector<Focusable*>& Focusable::All() {
  return Registry();
}

bool Focusable::Live(const Component& c) {
  const GameObject& g = c.gameObject();
  return c.isActiveAndEnabled() && SceneManager::HasActiveScene() &&
         g.scene() == &SceneManager::activeScene();
}

}  // namespace engine
