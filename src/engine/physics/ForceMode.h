#pragma once
#include "core/FieldTraits.h"

namespace engine {

// How Rigidbody::AddForce reads its vector.
enum class ForceMode {
  Force,           // newtons, spread over the next physics step (depends on mass)
  Impulse,         // newton seconds, at once (depends on mass)
  VelocityChange,  // metres per second added at once (ignores mass)
  Acceleration,    // metres per second squared over the next step (ignores mass)
};

template <>
struct EnumNames<ForceMode> {
  static constexpr const char* names[] = {"Force", "Impulse", "VelocityChange", "Acceleration"};
  static constexpr int count = 4;
};

}  // namespace engine
