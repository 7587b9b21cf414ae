#pragma once
// The bare program's frame as a benchmark: the floor the game's frames are put beside.
#include <benchmark/benchmark.h>

#include "BareWindow.h"

inline void BM_BareFrame(benchmark::State& state) {
  BareWindow w;
  if (!w.Open()) {
    state.SkipWithError("no bare window");
    return;
  }
  for (int i = 0; i < 10; ++i) w.Frame();
  for (auto _ : state) w.Frame();
}
