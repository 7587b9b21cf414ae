#pragma once
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "core/Component.h"
#include "core/FieldTraits.h"
#include "render/Mesh.h"
#include "render/Texture.h"

namespace engine {

// `count` particles at once, `time` seconds into each cycle. In a file: {"time": 0, "count": 40}.
struct ParticleBurst {
  float time = 0;
  int count = 10;
};

template <>
struct FieldTraits<ParticleBurst> {
  static constexpr bool kHasRefs = false;
  static void Parse(ParticleBurst& out, const nlohmann::json& v, FieldContext& ctx);
};

// Sparks, dust, blood: camera-facing quads emitted from the object's position into a cone
// around its forward, simulated in world space with the game's scaled time (times
// playbackSpeed), so slow motion slows them too.
class ParticleSystem final : public Component {
 public:
  // Emission.
  bool playOnAwake = true;
  bool looping = true;
  float duration = 5;       // seconds of one cycle
  float emissionRate = 10;  // particles per second while playing
  std::vector<ParticleBurst> bursts;
  int maxParticles = 1000;
  float shapeRadius = 0;  // start positions within this sphere
  float spread = 25;      // half angle of the cone around forward, degrees (180: all round)
  // Each particle.
  float startLifetime = 2;
  float startSpeed = 5;
  float randomness = 0.3f;  // 0..1: how much lifetime, speed and size vary
  float startSize = 0.5f;
  std::vector<float> sizeOverLife;  // multipliers over the life, evenly spaced; empty: 1
  Color startColor = Color::White();
  std::vector<Color> colorOverLife;  // tints over the life, evenly spaced; empty: fade out
  float gravityModifier = 0;         // times 9.81 down
  float drag = 0;                    // per second
  float rotationSpeed = 0;           // degrees per second, random sign
  float playbackSpeed = 1;
  std::shared_ptr<Texture> texture;  // null: a soft round dot
  bool additive = false;

  void Play();
  // Stops emitting; live particles finish their lives.
  void Stop();
  // Stops emitting and removes every live particle.
  void StopAndClear();
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  std::size_t particleCount() const { return particles_.size(); }

  // One simulation step of `dt` scaled seconds (the renderer's Animate).
  void Simulate(float dt);

  struct Particle {
    Vec3 position, velocity;
    float age = 0, lifetime = 1, size = 1, rotation = 0, spin = 0;
  };
  const std::vector<Particle>& particles() const { return particles_; }
  float SizeAt(const Particle& p) const;
  Color ColorAt(const Particle& p) const;
  Bounds worldBounds() const;

  ParticleSystem() = default;
  ParticleSystem(const ParticleSystem& other);
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  ~ParticleSystem() override;

 private:
  void Spawn();
  float Rand01() { return std::uniform_real_distribution<float>(0, 1)(rng_); }
  float Vary(float v) { return v * (1 + randomness * (Rand01() * 2 - 1)); }

  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0;
  float emitOwed_ = 0;
  std::size_t nextBurst_ = 0;
  std::minstd_rand rng_;
  Bounds bounds_;
};

}  // namespace engine
