#pragma once
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

// Lets a control show or hide an object of the scene (a dialog's close button), where no
// component of the object's own has such an operation.
class ObjectSwitch : public engine::Component {
 public:
  void Show() { gameObject().SetActive(true); }
  void Hide() { gameObject().SetActive(false); }
};
