// docs/examples/Blinker.cpp
#include "Blinker.h"

#include "engine/core/FieldTraits.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace {
const bool registered = engine::Register<Blinker>("Blinker", [](engine::TypeBuilder<Blinker>& t) {
  t.Field("target", &Blinker::target);
  t.Field("interval", &Blinker::interval, 0.05f, 60.0f);  // the loader refuses other values
  t.Op("Stop", &Blinker::Stop);                            // callable from a button or a clip
});
}  // namespace

void Blinker::Update() {
  if (!running_ || !target) return;
  sinceToggle_ += engine::Time::deltaTime();
  if (sinceToggle_ < interval) return;
  sinceToggle_ -= interval;
  target->SetActive(!target->activeSelf());
}
