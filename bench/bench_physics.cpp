// Ray casts against a herd and a physics step, at the sizes of a busy hunting scene.
#include <benchmark/benchmark.h>

#include <vector>

#include "BenchWorld.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::Vec3;

// 100 animals of 5 colliders each (head, neck, body, two legs) on a kinematic model, on a
// 10 x 10 grid in front of the player.
std::vector<engine::GameObject*> Herd(engine::Scene& s) {
  std::vector<engine::GameObject*> models;
  for (int i = 0; i < 100; ++i) {
    // Ten columns run from x = -27 to 27 and ten rows from z = 30 to 84, 6 apart, so the grid is
    // centred on the player's line of sight. Animal 37 is in column 7, row 3, and stands at (15,
    // 0, 48).
    const Vec3 at(static_cast<float>(i % 10) * 6 - 27, 0, 30 + static_cast<float>(i / 10) * 6);
    engine::GameObject* root = s.CreateObject("Deer" + std::to_string(i));
    root->transform().SetPosition(at);
    engine::GameObject* model = s.CreateObject("Model", &root->transform());
    model->AddComponent<engine::Rigidbody>()->isKinematic = true;
    // Offsets are local to the model, so moving the model carries its five parts along. The new
    // object is returned so that each call can add its own collider shape.
    auto part = [&](const char* name, const Vec3& offset) {
      engine::GameObject* g = s.CreateObject(name, &model->transform());
      g->transform().SetLocalPosition(offset);
      g->tag = "DeerCollider";
      return g;
    };
    part("DeerHeadCollider", {0, 1.6f, 1.2f})->AddComponent<engine::SphereCollider>()->radius =
        0.25f;
    part("DeerNeckCollider", {0, 1.3f, 0.9f})->AddComponent<engine::SphereCollider>()->radius =
        0.2f;
    part("DeerBodyCollider", {0, 1.0f, 0})->AddComponent<engine::BoxCollider>()->size = {0.6f, 0.6f,
                                                                                         1.6f};
    auto* leg = part("joint18", {0.2f, 0.4f, 0.6f})->AddComponent<engine::CapsuleCollider>();
    leg->radius = 0.08f;
    leg->height = 0.8f;
    part("LegBack", {-0.2f, 0.4f, -0.6f})->AddComponent<engine::SphereCollider>()->radius = 0.15f;
    // The models are handed back, not the roots: a caller can move an animal locally while its
    // root keeps the grid place.
    models.push_back(model);
  }
  return models;
}

// 1,000 rays from the player's eye towards the herd, about half of them on an animal.
std::vector<Vec3> Aims() {
  // A fixed seed gives both ray benchmarks the same list of directions, which keeps their times
  // comparable from run to run.
  engine::Random::Seed(7);
  std::vector<Vec3> dirs;
  // Each direction goes from the eye at (0, 1.5, 0) to a random point on the plane z = 40. The
  // benchmarks must cast from that same eye. A target of (30, 0, 40) gives (30, -1.5, 40), about
  // (0.6, -0.03, 0.8) once normalised.
  for (int i = 0; i < 1000; ++i)
    dirs.push_back(glm::normalize(
        Vec3(engine::Random::Range(-30.0f, 30.0f), engine::Random::Range(0.0f, 2.0f), 40) -
        Vec3(0, 1.5f, 0)));
  return dirs;
}

void BM_RaycastNearest(benchmark::State& state) {
  bench::BenchWorld w;
  Herd(w.scene());
  const auto aims = Aims();
  engine::Physics::SyncTransforms();
  std::size_t i = 0, hits = 0;
  for (auto _ : state) {
    engine::RaycastHit hit;
    // The reach of 200 covers the whole herd, whose farthest grid place is about 88 away. Adding
    // up the results gives the hit share reported at the end.
    hits += engine::Physics::Raycast({0, 1.5f, 0}, aims[i], 200, engine::Physics::kAllLayers, hit);
    i = (i + 1) % aims.size();
  }
  state.counters["hitShare"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RaycastNearest)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_RaycastAllSorted(benchmark::State& state) {
  bench::BenchWorld w;
  Herd(w.scene());
  const auto aims = Aims();
  engine::Physics::SyncTransforms();
  std::size_t i = 0;
  for (auto _ : state) {
    auto all = engine::Physics::RaycastAll({0, 1.5f, 0}, aims[i], 200, engine::Physics::kAllLayers,
                                           engine::QueryTriggers::Collide, true);
    // Keeps the compiler from dropping the result as unused. Building and freeing the list are
    // part of the measured time.
    benchmark::DoNotOptimize(all.data());
    i = (i + 1) % aims.size();
  }
}
BENCHMARK(BM_RaycastAllSorted)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// One fixed step with the herd walking (every model moved by its Transform) and 20 crates
// falling onto the ground and piling up.
void BM_StepHerdAndFallingBodies(benchmark::State& state) {
  bench::BenchWorld w;
  engine::Scene& s = w.scene();
  auto models = Herd(s);
  engine::GameObject* ground = s.CreateObject("Ground");
  // With a height of 1 and its centre at -0.5, the box has its top face at y = 0, under both the
  // crates and the herd.
  ground->transform().SetPosition({0, -0.5f, 50});
  ground->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
  for (int i = 0; i < 20; ++i) {
    engine::GameObject* crate = s.CreateObject("Crate");
    // Four layers of five crates, at z = 10 and so clear of the herd. Crate 7 starts at (0, 5,
    // 10).
    crate->transform().SetPosition(
        {static_cast<float>(i % 5) * 2 - 4, 3 + static_cast<float>(i / 5) * 2, 10});
    crate->AddComponent<engine::Rigidbody>();
    crate->AddComponent<engine::BoxCollider>();
  }
  auto* world = w.runtime().Get<engine::PhysicsWorld>();
  float t = 0;
  for (auto _ : state) {
    // Time advances by the same 0.02 as the step. The world is kept between iterations, so each
    // step starts where the last one ended.
    t += 0.02f;
    // Each model walks 1 unit per second from its root and jumps back to 0 after 4 units, about
    // 200 steps. At t = 5 the local z is 1.
    for (engine::GameObject* m : models)
      m->transform().SetLocalPosition({0, 0, std::fmod(t, 4.0f)});
    world->FixedStep(0.02f);
  }
}
BENCHMARK(BM_StepHerdAndFallingBodies)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
