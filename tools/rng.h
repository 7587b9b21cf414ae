// Seeded pseudo-random numbers shared by the asset generators.
//
// Assets must come out byte-identical on every build, so nothing here may
// depend on the clock, the address space or std::random_device, and the
// sequence must not change with the standard library's distributions.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace tg {

class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}

    // splitmix64: tiny, fast and well mixed even for consecutive seeds.
    uint64_t next()
    {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // [0, 1)
    float uniform() { return static_cast<float>(next() >> 40) * (1.0f / 16777216.0f); }
    // [-1, 1)
    float bipolar() { return uniform() * 2.0f - 1.0f; }
    float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }
    // Inclusive on both ends.
    int integer(int lo, int hi)
    {
        return lo + static_cast<int>(next() % static_cast<uint64_t>(hi - lo + 1));
    }
    bool chance(float p) { return uniform() < p; }

    // Box-Muller; one value per call keeps the stream easy to reason about.
    float gauss()
    {
        float u1 = uniform();
        float u2 = uniform();
        if (u1 < 1e-7f) u1 = 1e-7f;
        return std::sqrt(-2.0f * std::log(u1)) * std::cos(2.0f * std::numbers::pi_v<float> * u2);
    }

private:
    uint64_t state_;
};

// Stateless hash for lattice noise: the same (x, y, seed) always gives the same value.
inline uint32_t hash32(int32_t x, int32_t y, uint32_t seed)
{
    uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA77u;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE3Du;
    h *= 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

inline float hashUnit(int32_t x, int32_t y, uint32_t seed)
{
    return static_cast<float>(hash32(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

} // namespace tg
