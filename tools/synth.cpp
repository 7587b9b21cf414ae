/*
 * Builds sounds as float sample buffers, shapes them and saves them as 16-bit mono WAV. Envelopes
 * and oscillators are pure functions of time or phase, so a caller evaluates them sample by
 * sample. Noise sources and filters carry state from tick to tick, so each voice needs its own
 * instance, fed in sample order. Effects then rework a whole buffer in place, and writeWav clamps
 * whatever exceeds full scale at the end.
 */
#include "synth.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace tg {

// Adds sample for sample without resampling, so both sounds need the same rate. The target never
// grows: at 44100 Hz, atSeconds 0.5 starts at sample 22050, and whatever falls before the start or
// past the end is dropped.
void Sound::mix(const Sound& other, float atSeconds, float gain)
{
    const long start = std::lround(atSeconds * static_cast<float>(rate));
    for (size_t i = 0; i < other.data.size(); ++i) {
        const long j = start + static_cast<long>(i);
        if (j < 0) continue;
        if (static_cast<size_t>(j) >= data.size()) break;
        data[static_cast<size_t>(j)] += other.data[i] * gain;
    }
}

// ---------------------------------------------------------------- envelopes

float envAttackDecay(float t, float attack, float tau)
{
    if (t < 0.0f) return 0.0f;
    // Both branches equal 1 at t == attack, so there is no click. A zero attack skips this line
    // and its division.
    if (t < attack) return 0.5f - 0.5f * std::cos(kPi * t / attack);
    return std::exp(-(t - attack) / tau);
}

float envNote(float t, float attack, float decayTau, float sustain, float length, float release)
{
    if (t < 0.0f) return 0.0f;
    auto held = [&](float u) {
        if (u < attack) return 0.5f - 0.5f * std::cos(kPi * u / attack);
        return sustain + (1.0f - sustain) * std::exp(-(u - attack) / decayTau);
    };
    if (t < length) return held(t);
    // Release starts from the level reached at length, so a note cut off during its attack fades
    // without a jump.
    return held(length) * std::exp(-(t - length) / release);
}

// peakAt is a fraction of the span, not a time: start 1, end 3 and peakAt 0.25 put the top at t =
// 1.5. The end must be later than the start.
float envHump(float t, float start, float end, float peakAt)
{
    const float u = (t - start) / (end - start);
    if (u <= 0.0f || u >= 1.0f) return 0.0f;
    const float s = u < peakAt ? u / peakAt : (1.0f - u) / (1.0f - peakAt);
    return s * s * (3.0f - 2.0f * s);
}

// ---------------------------------------------------------------- oscillators

namespace {
// Polynomial that rounds off a step over one sample on either side of the phase wrap; dt is cycles
// per sample. At t = 0 it gives -1, so sawBlep returns 0, the middle of its jump, instead of -1.
float blep(float t, float dt)
{
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}
} // namespace

float sawBlep(float phase, float dt) { return 2.0f * phase - 1.0f - blep(phase, dt); }

float squareBlep(float phase, float dt, float width)
{
    float v = phase < width ? 1.0f : -1.0f;
    v += blep(phase, dt);
    // Moves the falling edge to phase 0 so the same correction fits it: with width 0.25, phase 0.3
    // becomes 1.05 and wraps to 0.05.
    float shifted = phase + 1.0f - width;
    shifted -= std::floor(shifted);
    v -= blep(shifted, dt);
    return v;
}

// ---------------------------------------------------------------- noise

float PinkNoise::tick(Rng& rng)
{
    // Paul Kellet's filter bank: flat to within a fraction of a dB across the audio band.
    const float w = rng.bipolar();
    b0_ = 0.99886f * b0_ + w * 0.0555179f;
    b1_ = 0.99332f * b1_ + w * 0.0750759f;
    b2_ = 0.96900f * b2_ + w * 0.1538520f;
    b3_ = 0.86650f * b3_ + w * 0.3104856f;
    b4_ = 0.55000f * b4_ + w * 0.5329522f;
    b5_ = -0.7616f * b5_ - w * 0.0168980f;
    const float out = b0_ + b1_ + b2_ + b3_ + b4_ + b5_ + b6_ + w * 0.5362f;
    // Set after the sum, so this term adds the previous tick's white noise.
    b6_ = w * 0.115926f;
    return out * 0.11f;
}

// Glides between random levels, drawing a new one every period_ seconds. The old target becomes
// the next start, which keeps the curve continuous. Only one wrap is handled per tick, so a period
// must last at least one sample.
float SmoothRandom::tick(float rate)
{
    pos_ += 1.0f / (period_ * rate);
    if (pos_ >= 1.0f) {
        pos_ -= 1.0f;
        a_ = b_;
        b_ = rng_.uniform();
    }
    const float s = pos_ * pos_ * (3.0f - 2.0f * pos_);
    return a_ + (b_ - a_) * s;
}

// ---------------------------------------------------------------- filters

Biquad Biquad::make(float b0, float b1, float b2, float a0, float a1, float a2)
{
    Biquad f;
    f.b0_ = b0 / a0;
    f.b1_ = b1 / a0;
    f.b2_ = b2 / a0;
    f.a1_ = a1 / a0;
    f.a2_ = a2 / a0;
    return f;
}

Biquad Biquad::lowpass(float hz, float q, float rate)
{
    // Capping below half the rate keeps sin(w) above zero, so alpha does not vanish.
    const float w = kTwoPi * std::min(hz, rate * 0.49f) / rate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    return make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::highpass(float hz, float q, float rate)
{
    const float w = kTwoPi * std::min(hz, rate * 0.49f) / rate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    return make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::bandpass(float hz, float q, float rate)
{
    const float w = kTwoPi * std::min(hz, rate * 0.49f) / rate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    return make(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

Biquad Biquad::peaking(float hz, float q, float gainDb, float rate)
{
    // Dividing by 40 gives the square root of the linear gain. It multiplies alpha above and
    // divides it below, so the centre gain is a squared; 0 dB gives a = 1 and leaves the signal
    // unchanged.
    const float a = std::pow(10.0f, gainDb / 40.0f);
    const float w = kTwoPi * std::min(hz, rate * 0.49f) / rate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float c = std::cos(w);
    return make(1 + alpha * a, -2 * c, 1 - alpha * a, 1 + alpha / a, -2 * c, 1 - alpha / a);
}

// Coefficients are recomputed on each call, so hz and q may sweep per sample while ic1_ and ic2_
// carry the state. Returns low, band and high outputs in that order.
Svf::Out Svf::tick(float x, float hz, float q, float rate)
{
    // tan() shoots up towards infinity at half the rate, hence the upper limit.
    hz = std::clamp(hz, 10.0f, rate * 0.45f);
    const float g = std::tan(kPi * hz / rate);
    const float k = 1.0f / std::max(q, 0.05f);
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    const float a3 = g * a2;
    const float v3 = x - ic2_;
    const float v1 = a1 * ic1_ + a2 * v3;
    const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    return {v2, v1, x - k * v1 - v2};
}

// ---------------------------------------------------------------- effects

namespace {
// Ring buffer with one position for both ends: reading before writing gives a delay of n samples,
// writing first gives n - 1. The minimum size of 1 keeps the modulo valid.
class DelayLine {
public:
    explicit DelayLine(size_t n) : buf_(std::max<size_t>(n, 1), 0.0f) {}
    float read() const { return buf_[pos_]; }
    void write(float x)
    {
        buf_[pos_] = x;
        pos_ = (pos_ + 1) % buf_.size();
    }

private:
    Buffer buf_;
    size_t pos_ = 0;
};
} // namespace

// Eight damped combs in parallel feed four allpasses in series. The buffer is not extended, so
// callers must leave silence at the end for the tail.
void reverb(Sound& s, const ReverbParams& p)
{
    // Comb and allpass lengths are mutually prime-ish so the echoes never line up into a flutter.
    static constexpr int kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int kAllpasses[4] = {556, 441, 341, 225};
    // The lengths are samples at 44100 Hz; at 22050 Hz with spread 1, 1116 becomes 558.
    const float scale = static_cast<float>(s.rate) / 44100.0f * p.spread;

    std::vector<DelayLine> combs;
    std::vector<float> store(8, 0.0f);
    for (int len : kCombs) combs.emplace_back(static_cast<size_t>(static_cast<float>(len) * scale));
    std::vector<DelayLine> alls;
    for (int len : kAllpasses) alls.emplace_back(static_cast<size_t>(static_cast<float>(len) * scale));
    // The extra slot makes up for writing before reading, so a predelay of 0 returns the current
    // sample.
    DelayLine pre(static_cast<size_t>(p.predelay * static_cast<float>(s.rate)) + 1);

    for (float& x : s.data) {
        pre.write(x);
        const float in = pre.read() * 0.03f;
        float acc = 0.0f;
        for (size_t c = 0; c < combs.size(); ++c) {
            const float y = combs[c].read();
            // Lowpass inside the feedback loop, so highs die away sooner than lows. p.size is the
            // loop gain and must stay below 1 for the tail to decay.
            store[c] = y * (1.0f - p.damping) + store[c] * p.damping;
            combs[c].write(in + store[c] * p.size);
            acc += y;
        }
        for (auto& a : alls) {
            const float b = a.read();
            a.write(acc + b * 0.5f);
            acc = b - acc;
        }
        x = x * p.dry + acc * p.wet;
    }
}

void echo(Sound& s, float delaySeconds, float feedback, float mix, float dampHz)
{
    DelayLine line(static_cast<size_t>(delaySeconds * static_cast<float>(s.rate)));
    OnePole damp;
    damp.setLowpass(dampHz, static_cast<float>(s.rate));
    for (float& x : s.data) {
        const float d = line.read();
        // Damping sits only in the feedback path: the first repeat is unfiltered and each later
        // one gets duller.
        line.write(x + damp.lowpass(d) * feedback);
        x += d * mix;
    }
}

void softClip(Buffer& b, float drive)
{
    // Scales so that an input of 1 still comes out as 1. Drive must not be zero, since tanh(0)
    // would be the divisor.
    const float norm = 1.0f / std::tanh(drive);
    for (float& x : b) x = std::tanh(x * drive) * norm;
}

float peakOf(const Buffer& b)
{
    float p = 0.0f;
    for (float x : b) p = std::max(p, std::fabs(x));
    return p;
}

void normalizePeak(Buffer& b, float peakDb)
{
    const float p = peakOf(b);
    // Silence has no peak to scale from and stays as it is.
    if (p <= 0.0f) return;
    const float g = dbToGain(peakDb) / p;
    for (float& x : b) x *= g;
}

void fadeEdges(Sound& s, float inSeconds, float outSeconds)
{
    const size_t n = s.size();
    // Each fade is capped at the sound's length; in a short sound they may overlap and multiply.
    // The outermost samples become exactly 0.
    const size_t fi = std::min(n, s.index(inSeconds));
    const size_t fo = std::min(n, s.index(outSeconds));
    for (size_t i = 0; i < fi; ++i)
        s.data[i] *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(fi));
    for (size_t i = 0; i < fo; ++i)
        s.data[n - 1 - i] *= 0.5f - 0.5f * std::cos(kPi * static_cast<float>(i) / static_cast<float>(fo));
}

void removeDc(Sound& s, float hz)
{
    OnePole lp;
    lp.setLowpass(hz, static_cast<float>(s.rate));
    for (float& x : s.data) x = lp.highpass(x);
}

// Blends what follows the loop point into the start, so the jump from the last sample back to the
// first continues the original signal. The sine and cosine weights keep the power constant for
// unrelated material.
void crossfadeLoop(Buffer& b, size_t loopSamples, size_t fadeSamples)
{
    // Limits the fade to the samples past the loop point: 1000 samples with a loop of 900 allow
    // 100. The inner min stops the unsigned subtraction from wrapping.
    fadeSamples = std::min(fadeSamples, b.size() - std::min(b.size(), loopSamples));
    for (size_t i = 0; i < fadeSamples; ++i) {
        const float w = (static_cast<float>(i) + 0.5f) / static_cast<float>(fadeSamples) * (kPi * 0.5f);
        b[i] = b[i] * std::sin(w) + b[loopSamples + i] * std::cos(w);
    }
    b.resize(loopSamples);
}

// Folds ringing past the loop end back onto the start: with a loop of 4, samples 4 and 8 both land
// on 0. loopSamples must not be zero.
void wrapTail(Buffer& b, size_t loopSamples)
{
    for (size_t i = loopSamples; i < b.size(); ++i) b[i % loopSamples] += b[i];
    b.resize(loopSamples);
}

namespace {
// Writes the low byte first whatever the host's byte order, as WAV requires.
void put16(std::FILE* f, uint16_t v)
{
    const unsigned char c[2] = {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>(v >> 8)};
    std::fwrite(c, 1, 2, f);
}
void put32(std::FILE* f, uint32_t v)
{
    put16(f, static_cast<uint16_t>(v & 0xFFFF));
    put16(f, static_cast<uint16_t>(v >> 16));
}
} // namespace

bool writeWav(const std::string& path, const Sound& s)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // RIFF size counts everything after this field: 36 header bytes plus the samples.
    put32(f, 36 + bytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1); // PCM
    put16(f, 1); // mono
    put32(f, static_cast<uint32_t>(s.rate));
    put32(f, static_cast<uint32_t>(s.rate) * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, bytes);
    std::vector<unsigned char> pcm(bytes);
    for (size_t i = 0; i < s.size(); ++i) {
        const float x = std::clamp(s.data[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps both signs symmetric: 0.5 becomes 16384 and -1 becomes -32767.
        const auto v = static_cast<int16_t>(std::lround(x * 32767.0f));
        const auto u = static_cast<uint16_t>(v);
        pcm[2 * i] = static_cast<unsigned char>(u & 0xFF);
        pcm[2 * i + 1] = static_cast<unsigned char>(u >> 8);
    }
    const bool ok = std::fwrite(pcm.data(), 1, pcm.size(), f) == pcm.size();
    // fclose comes first so the file is closed even after a short write, and its result catches
    // errors in flushing buffered data.
    return std::fclose(f) == 0 && ok;
}

} // namespace tg
