/*
 * Adds half a degree to the step on each drag event and turns the model by the whole step about
 * its own up axis: from zero, three events turn it 0.5, 1 and 1.5 degrees, 3 in all.
 */
#include "controls/StoreWeaponRotation.h"

#include "controls/OrvFPSTouchesHandler.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Transform.h"

namespace {
const bool registered = engine::Register<StoreWeaponRotation>(
    "StoreWeaponRotation", [](engine::TypeBuilder<StoreWeaponRotation>& t) {
      t.Field("rotation", &StoreWeaponRotation::rotation);
    });
}  // namespace

void StoreWeaponRotation::Start() {
  OrvFPSTouchesHandler::onTouchMovEvent.Add(this, "OnTouchMoved",
                                            [this](engine::Vec2 p) { OnTouchMoved(p); });
}

void StoreWeaponRotation::OnDestroy() { OrvFPSTouchesHandler::onTouchMovEvent.Remove(this, "OnTouchMoved"); }

void StoreWeaponRotation::OnTouchMoved(engine::Vec2) {
  rotation += 0.5f;
  transform().Rotate(engine::kUp, rotation, engine::Space::Self);
}
