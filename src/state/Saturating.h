#pragma once
#include <limits>

// Cash and counters add without overflow: at the end of the int range they stay there (a win
// at 2,147,483,647 keeps 2,147,483,647; nothing wraps to a negative total).
inline int SaturatingAdd(int a, int b) {
  int sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}
