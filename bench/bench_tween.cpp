// The cost of one frame of the tweening facility with many tweens running.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSystem.h"

namespace {

using engine::Vec3;

// 500 tweens at once: moves, scales and punches mixed as on a busy menu and hunting scene,
// looping so none ends during the run.
void BM_TweenFrame500(benchmark::State& state) {
  bench::BenchWorld w;
  for (int i = 0; i < 500; ++i) {
    engine::GameObject* g = w.scene().CreateObject("Thing" + std::to_string(i));
    const float f = static_cast<float>(i);
    switch (i % 3) {
      case 0:
        engine::Tween::MoveTo(*g, {.to = Vec3(f, 2, 5),
                                   .time = 2,
                                   .ease = engine::EaseType::EaseInOutSine,
                                   .loop = engine::LoopType::PingPong});
        break;
      case 1:
        engine::Tween::ScaleTo(*g, {.to = Vec3(1.2f),
                                    .time = 0.4f,
                                    .ease = engine::EaseType::EaseOutElastic,
                                    .loop = engine::LoopType::PingPong});
        break;
      default:
        engine::Tween::PunchPosition(*g, {.x = 0.5f, .time = 1, .loop = engine::LoopType::Loop});
        break;
    }
  }
  auto* tweens = w.runtime().Get<engine::TweenSystem>();
  for (auto _ : state) tweens->Animate(1.0f / 60);
  state.counters["tweens"] = engine::Tween::Count();
}
BENCHMARK(BM_TweenFrame500)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
