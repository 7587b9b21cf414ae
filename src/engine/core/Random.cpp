#include "core/Random.h"

namespace engine {

std::mt19937& Random::Engine() {
  static std::mt19937 engine(20261222u);
  return engine;
}

void Random::Seed(std::uint32_t seed) { Engine().seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  std::uniform_int_distribution<int> d(min, max - 1);
  return d(Engine());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // 24 random bits over a closed interval so that both ends can come up.
  const std::uint32_t bits = Engine()() >> 8;
  const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
  return min + (max - min) * t;
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace engine
