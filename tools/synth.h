// Small DSP kit for the sound generator: oscillators, noise, filters,
// envelopes, effects and a 16-bit WAV writer.
#pragma once

#include "rng.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <string>
#include <vector>

namespace tg {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kTwoPi = 2.0f * kPi;

using Buffer = std::vector<float>;

struct Sound {
    int rate = 44100;
    Buffer data;

    Sound() = default;
    Sound(int sampleRate, float seconds)
        : rate(sampleRate), data(static_cast<size_t>(std::lround(seconds * static_cast<float>(sampleRate))), 0.0f)
    {
    }
    size_t size() const { return data.size(); }
    float seconds() const { return static_cast<float>(data.size()) / static_cast<float>(rate); }
    float time(size_t i) const { return static_cast<float>(i) / static_cast<float>(rate); }
    size_t index(float t) const { return static_cast<size_t>(std::max(0.0f, t) * static_cast<float>(rate)); }
    // Mixes `other` (same rate) in at `atSeconds`, clipped to this buffer's length.
    void mix(const Sound& other, float atSeconds, float gain = 1.0f);
};

// ---------------------------------------------------------------- helpers

inline float clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float smoothstep(float e0, float e1, float x)
{
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}
inline float midiToHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }
inline float dbToGain(float db) { return std::pow(10.0f, db / 20.0f); }
// Exponential glide from a to b as t goes 0..1; pitch sweeps sound natural this way.
inline float expLerp(float a, float b, float t) { return a * std::pow(b / a, clamp01(t)); }

// ---------------------------------------------------------------- envelopes

// Linear-ish attack (raised cosine) then exponential decay with time constant `tau`.
float envAttackDecay(float t, float attack, float tau);
// Attack / hold / release shape for a note lasting `length` seconds, release after it.
float envNote(float t, float attack, float decayTau, float sustain, float length, float release);
// A smooth hump: 0 at t<=start and t>=end, peaking at `peakAt` (fraction of the span).
float envHump(float t, float start, float end, float peakAt = 0.5f);

// ---------------------------------------------------------------- oscillators

class Phasor {
public:
    // Advances by one sample at `hz` and returns the phase in [0, 1) before advancing.
    float tick(float hz, float rate)
    {
        float p = static_cast<float>(phase_);
        phase_ += static_cast<double>(hz) / static_cast<double>(rate);
        phase_ -= std::floor(phase_);
        return p;
    }
    float phase() const { return static_cast<float>(phase_); }
    void reset(double p = 0.0) { phase_ = p; }

private:
    double phase_ = 0.0;
};

inline float sineAt(float phase) { return std::sin(kTwoPi * phase); }
// Band-limited sawtooth via polyBLEP: the voices sweep pitch, so naive saws would alias audibly.
float sawBlep(float phase, float dt);
float squareBlep(float phase, float dt, float width = 0.5f);

// ---------------------------------------------------------------- noise

class PinkNoise {
public:
    float tick(Rng& rng);

private:
    float b0_ = 0, b1_ = 0, b2_ = 0, b3_ = 0, b4_ = 0, b5_ = 0, b6_ = 0;
};

class BrownNoise {
public:
    float tick(Rng& rng)
    {
        z_ = z_ * 0.995f + rng.bipolar() * 0.06f;
        return z_ * 2.5f;
    }

private:
    float z_ = 0.0f;
};

// Smoothly interpolated random control signal, one new target every `period` seconds.
class SmoothRandom {
public:
    SmoothRandom(uint64_t seed, float periodSeconds) : rng_(seed), period_(periodSeconds)
    {
        a_ = rng_.uniform();
        b_ = rng_.uniform();
    }
    // 0..1
    float tick(float rate);

private:
    Rng rng_;
    float period_;
    float pos_ = 0.0f;
    float a_, b_;
};

// ---------------------------------------------------------------- filters

class OnePole {
public:
    void setLowpass(float hz, float rate) { a_ = 1.0f - std::exp(-kTwoPi * hz / rate); }
    float lowpass(float x)
    {
        z_ += a_ * (x - z_);
        return z_;
    }
    float highpass(float x) { return x - lowpass(x); }

private:
    float a_ = 1.0f;
    float z_ = 0.0f;
};

// RBJ biquad, transposed direct form II.
class Biquad {
public:
    static Biquad lowpass(float hz, float q, float rate);
    static Biquad highpass(float hz, float q, float rate);
    static Biquad bandpass(float hz, float q, float rate); // 0 dB at the centre
    static Biquad peaking(float hz, float q, float gainDb, float rate);
    float operator()(float x)
    {
        float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    static Biquad make(float b0, float b1, float b2, float a0, float a1, float a2);
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float z1_ = 0, z2_ = 0;
};

// Trapezoidal state-variable filter; stays stable while its cutoff moves every sample,
// which the sweeps (whooshes, formant glides) rely on.
class Svf {
public:
    struct Out {
        float low, band, high;
    };
    Out tick(float x, float hz, float q, float rate);
    float low(float x, float hz, float q, float rate) { return tick(x, hz, q, rate).low; }
    float band(float x, float hz, float q, float rate) { return tick(x, hz, q, rate).band; }
    // Band-pass scaled to unity gain at the centre, whatever the Q.
    float bandUnity(float x, float hz, float q, float rate) { return tick(x, hz, q, rate).band / q; }
    float high(float x, float hz, float q, float rate) { return tick(x, hz, q, rate).high; }

private:
    float ic1_ = 0.0f, ic2_ = 0.0f;
};

// ---------------------------------------------------------------- effects

// Mono reverb of parallel damped combs into series allpasses.
struct ReverbParams {
    float size = 0.8f;    // comb feedback, 0..0.98: longer tails as it rises
    float damping = 0.4f; // high-frequency loss per pass
    float wet = 0.3f;
    float dry = 1.0f;
    float predelay = 0.0f; // seconds
    float spread = 1.0f;   // scales the comb lengths: bigger rooms
};
void reverb(Sound& s, const ReverbParams& p);

// One feedback delay line with a lowpass in the loop: distant, darkening repeats.
void echo(Sound& s, float delaySeconds, float feedback, float mix, float dampHz);

void softClip(Buffer& b, float drive);
void normalizePeak(Buffer& b, float peakDb);
void fadeEdges(Sound& s, float inSeconds, float outSeconds);
void removeDc(Sound& s, float hz = 20.0f);
float peakOf(const Buffer& b);

// Folds a rendering longer than `loopSamples` back onto its start with an
// equal-power crossfade, so the last sample flows into the first.
void crossfadeLoop(Buffer& b, size_t loopSamples, size_t fadeSamples);
// Adds everything past `loopSamples` back onto the start (for sparse events whose
// tails must ring over the loop point) and truncates.
void wrapTail(Buffer& b, size_t loopSamples);

bool writeWav(const std::string& path, const Sound& s);

} // namespace tg
