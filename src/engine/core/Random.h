#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The one seeded random generator of the game (--seed), so a headless run repeats exactly.
class Random {
 public:
  static void Seed(std::uint32_t seed);
  // Whole number in [min, max): the maximum is excluded; min when max <= min.
  static int Range(int min, int max);
  // Float in [min, max], both ends included.
  static float Range(float min, float max);
  // Float in [0, 1].
  static float Value();

 private:
  static std::mt19937& Engine();
};

}  // namespace engine
