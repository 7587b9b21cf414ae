#pragma once
#include "core/FieldTraits.h"

namespace engine {

// Which point of a text block sits at its anchor: shared by UI labels and world text.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

template <>
struct EnumNames<TextAnchor> {
  static constexpr const char* kNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                           "MiddleLeft", "MiddleCenter", "MiddleRight",
                                           "LowerLeft",  "LowerCenter",  "LowerRight"};
  static constexpr const char* const* names = kNames;
  static constexpr int count = 9;
};

}  // namespace engine
