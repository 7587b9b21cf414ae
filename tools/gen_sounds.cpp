// Synthesises every sound effect, loop and jingle the game loads.
//
//   tallgrass_gen_sounds OUTPUT_DIR [NAME_FILTER...]
//
// Writes OUTPUT_DIR/Sound/<name>.ogg (Ogg Vorbis, mono, 44.1 kHz). With filters, only sounds whose name
// contains one of them are written (handy while tuning a single effect).

#include "synth.h"
#include "vorbis.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace tg;

namespace {

constexpr int kFxRate = 44100;   // one-shots: transients need the top octave
constexpr int kLoopRate = 44100; // long loops too: Vorbis keeps the files small

// ======================================================================
// Building blocks
// ======================================================================

// A metal part striking another: a noise click exciting a few inharmonic
// modes, plus the dull knock of the receiver it is mounted in.
void addClack(Sound& s, float t0, Rng& rng, float pitch, float gain, float ring = 0.035f, float knockHz = 220.0f)
{
    // The modes are non-integer multiples of pitch, listed in rising order. That order is what
    // makes the break below valid: neighbours are more than 20% apart and the random detune is a
    // few percent, so once one mode lands above 45% of the sample rate the rest would too. The
    // highest pitch passed in, 3100 Hz, puts the top mode near 16461 Hz, under the 19845 Hz limit
    // at 44.1 kHz.
    static constexpr float kRatios[] = {1.0f, 1.47f, 2.09f, 2.56f, 3.39f, 4.17f, 5.31f};
    struct Mode {
        float hz, amp, tau;
    };
    std::vector<Mode> modes;
    for (size_t k = 0; k < std::size(kRatios); ++k) {
        const float hz = pitch * kRatios[k] * (1.0f + 0.03f * rng.bipolar());
        if (hz > static_cast<float>(s.rate) * 0.45f) break;
        // Higher modes start weaker and die sooner: the seventh has its amplitude divided by 3.1
        // and, with a ring of 0.035 s, a time constant near 0.015 s before the random spread.
        // Braced initialisers are evaluated left to right, so the amplitude draw precedes the
        // decay draw and the random sequence is fixed.
        modes.push_back({hz, rng.range(0.35f, 1.0f) / (1.0f + 0.35f * static_cast<float>(k)),
                         ring / std::sqrt(kRatios[k]) * rng.range(0.7f, 1.3f)});
    }
    Biquad hp = Biquad::highpass(1800.0f, 0.7f, static_cast<float>(s.rate));
    const size_t start = s.index(t0);
    // Six ring times let the slowest mode fade to about one percent or less, and the extra 40 ms
    // leaves room for the knock, whose decay doesn't scale with ring. A ring of 0.01 s still gets
    // 0.1 s, about seven of the knock's time constants.
    const size_t n = s.index(ring * 6.0f + 0.04f);
    // The strike is added to what the buffer already holds, so clacks and slides can overlap. A
    // strike running past the end of the buffer is cut there, and one starting past it adds
    // nothing.
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
        const float t = s.time(i);
        float v = hp(rng.bipolar()) * std::exp(-t / 0.0018f) * 0.9f;
        for (const Mode& m : modes) v += m.amp * std::exp(-t / m.tau) * std::sin(kTwoPi * m.hz * t) * 0.45f;
        // The knock starts at 1.6 times its nominal pitch and settles within a few multiples of 4
        // ms, for example from 352 Hz down to 220 Hz. That quick drop is what makes it read as an
        // impact and not as a tone.
        const float knockF = knockHz * (1.0f + 0.6f * std::exp(-t / 0.004f));
        v += std::sin(kTwoPi * knockF * t) * std::exp(-t / 0.014f) * 0.55f;
        s.data[start + i] += v * gain;
    }
}

// Metal sliding over metal: band-passed noise whose grain comes and goes at a
// few hundred hertz, the stick-slip of friction, with the pitch following speed.
void addSlide(Sound& s, float t0, float dur, Rng& rng, float fromHz, float toHz, float gain)
{
    // Both filters are fed the same noise sample but track different centre frequencies, so they
    // need separate state.
    Svf bp, bp2;
    // Seeding the grit takes one value from the caller's generator. The noise of whatever is
    // rendered next with that generator therefore depends on this slide having come first.
    SmoothRandom grit(rng.next(), 0.0035f);
    const float rate = static_cast<float>(s.rate);
    const size_t start = s.index(t0);
    const size_t n = s.index(dur);
    for (size_t i = 0; i < n && start + i < s.size(); ++i) {
        const float t = s.time(i);
        const float u = t / dur;
        const float env = envHump(t, 0.0f, dur, 0.35f);
        const float hz = expLerp(fromHz, toHz, u);
        const float g = grit.tick(rate);
        const float noise = rng.bipolar();
        // Squaring the grit value widens the gap between grip and slip: 0.5 gives a gain of 0.7
        // while 1.0 gives 1.9. The constant 0.3 keeps a thin scrape sounding in the gaps.
        float v = bp.bandUnity(noise, hz, 2.0f, rate) * (0.3f + 1.6f * g * g);
        v += bp2.bandUnity(noise, hz * 2.3f, 6.0f, rate) * 0.35f;
        s.data[start + i] += v * env * gain;
    }
}

// The recipe for one report, rendered by gunshot(). The callers fill it with designated
// initialisers, which C++ requires in declaration order, so moving a field here means moving it in
// each caller as well. When action is zero, actionPitch is not read.
struct ShotVoice {
    uint64_t seed;
    float blastHz;  // muzzle blast brightness: smaller, faster rounds are brighter
    float blastTau; // length of the blast body
    float thumpHz;  // the low punch felt in the chest
    float thumpTau;
    float bodyHz;   // resonant "boom" of the report
    float crack;    // supersonic crack level
    float valley;   // echo spacing: a wider valley answers later
    float tail;     // reverb length
    float drive;
    float action;   // >0: a semi-automatic action cycling right after the shot
    float actionPitch;
};

// A rifle report heard by the shooter: crack, blast, thump, then the valley answering.
Sound gunshot(const ShotVoice& v)
{
    // A few milliseconds of silence come before the attack. main() later fades the first
    // millisecond of one-shots, and without this gap the fade would eat into the crack.
    const float lead = 0.003f;
    Sound dry(kFxRate, 1.6f);
    Rng rng(v.seed);
    Svf blastLp, bodyBp;
    Biquad crackHp = Biquad::highpass(2500.0f, 0.7f, kFxRate);
    const float rate = static_cast<float>(kFxRate);
    for (size_t i = 0; i < dry.size(); ++i) {
        const float t = dry.time(i) - lead;
        if (t < 0.0f) continue;
        // One noise sample drives the crack, blast and body filters, so the layers rise together
        // as parts of a single event instead of sounding like three separate noises.
        const float noise = rng.bipolar();
        float x = 0.0f;
        // The N-wave of a bullet passing faster than sound: one sharp ramp under a millisecond.
        const float nLen = 0.0006f;
        // The ramp runs from +1.4 to -1.4 times the crack level, crossing zero halfway. With crack
        // 0.8 it goes from 1.12 to -1.12 in 0.6 ms, about 26 samples at 44.1 kHz.
        if (t < nLen) x += v.crack * (1.0f - 2.0f * t / nLen) * 1.4f;
        x += v.crack * crackHp(noise) * std::exp(-t / 0.0025f);
        // The blast opens at full brightness and closes towards 12% of it. For blastHz 5200 the
        // cutoff is 5200 Hz at the start, about 2300 Hz after 22 ms and finally 624 Hz, so the
        // report darkens as it dies.
        const float cutoff = v.blastHz * (0.12f + 0.88f * std::exp(-t / 0.022f));
        // Two decays are summed: the main burst, and a quieter one at 22% that lasts four times as
        // long. The second keeps a low roar under the echoes after the burst has gone.
        const float blastEnv = envAttackDecay(t, 0.0006f, v.blastTau) + 0.22f * envAttackDecay(t, 0.003f, v.blastTau * 4.0f);
        x += blastLp.low(noise, cutoff, 0.75f, rate) * blastEnv * 1.3f;
        x += bodyBp.bandUnity(noise, v.bodyHz, 1.3f, rate) * envAttackDecay(t, 0.001f, v.blastTau * 1.6f) * 0.9f;
        // The punch falls from 2.8 times its resting pitch, for example from 196 Hz to 70 Hz, with
        // an 8 ms time constant.
        const float thumpF = v.thumpHz * (1.0f + 1.8f * std::exp(-t / 0.008f));
        x += std::sin(kTwoPi * thumpF * t) * envAttackDecay(t, 0.0008f, v.thumpTau) * 0.9f;
        dry.data[i] = x;
    }
    // The action is laid in before the clipper so that it is squashed along with the shot and sits
    // inside it. It strikes twice, 55 ms and 85 ms after the shot, the second time higher and
    // quieter.
    if (v.action > 0.0f) {
        addClack(dry, lead + 0.055f, rng, v.actionPitch, v.action, 0.03f, 260.0f);
        addClack(dry, lead + 0.085f, rng, v.actionPitch * 1.2f, v.action * 0.7f, 0.025f, 300.0f);
    }
    // Saturation comes before the echoes are copied, so the reflections repeat the finished
    // report. Clipping afterwards would instead distort overlapping echoes against each other.
    softClip(dry.data, v.drive);

    // The valley: a few discrete reflections off the far slopes, each duller than the last.
    Sound out = dry;
    // Delays are in seconds and are stretched by valley. At 1.3 the echoes arrive at 0.273, 0.611
    // and 1.014 s. The gains and filter cutoffs don't change with valley.
    const float delays[3] = {0.21f, 0.47f, 0.78f};
    const float gains[3] = {0.30f, 0.19f, 0.11f};
    const float damps[3] = {2600.0f, 1500.0f, 900.0f};
    for (int e = 0; e < 3; ++e) {
        Sound ref = dry;
        // The filters are built afresh for each echo because a Biquad carries state from sample to
        // sample, and one echo's tail must not leak into the next. Running two in series gives a
        // steeper roll-off than one.
        Biquad lp1 = Biquad::lowpass(damps[e], 0.7f, rate);
        Biquad lp2 = Biquad::lowpass(damps[e] * 1.3f, 0.7f, rate);
        for (float& s : ref.data) s = lp2(lp1(s));
        out.mix(ref, delays[e] * v.valley, gains[e]);
    }
    // A longer tail raises both room size and wet level. Across the rifles tail goes from 0.3 to
    // 1.0, which takes size from 0.836 to 0.92 and wet from 0.31 to 0.38.
    reverb(out, {.size = 0.80f + 0.12f * v.tail, .damping = 0.55f, .wet = 0.28f + 0.1f * v.tail, .dry = 1.0f,
                 .predelay = 0.015f, .spread = 1.35f});
    fadeEdges(out, 0.0f, 0.35f);
    return out;
}

// One resonance of the throat: centre frequency, sharpness and level. voice() runs three of these
// in parallel and sums them.
struct Formant {
    float hz, q, gain;
};

// Everything voice() needs for one cry. Times are in seconds and peakAt is a fraction of dur; the
// cries here use 0.15 to 0.3. Keep it strictly between 0 and 1, since the contour is split there
// into a rise and a fall. As with ShotVoice, designated initialisers tie the callers to this field
// order.
struct VoiceShape {
    uint64_t seed;
    float dur;
    float f0Start, f0Peak, f0End, peakAt; // pitch contour, peak position as a fraction
    float vibratoHz, vibratoDepth;        // depth as a fraction of pitch
    float tremoloHz, tremoloDepth;        // the flutter that makes a bleat a bleat
    float jitter;                         // random pitch wander
    float growl;                          // period doubling of a strained throat, 0..1
    float breath;                         // aspirated noise, 0..1
    std::array<Formant, 3> open, close;   // vowel at the start and at the end
    float attack, release;
};

// Source-filter animal voice: a glottal buzz (band-limited saw) shaped by
// three moving formants, the same way a throat and mouth colour a cry.
Sound voice(const VoiceShape& v, int rateHz = kFxRate)
{
    // The envelope reaches zero at dur, and the extra 20 ms leaves a short silent end.
    Sound s(rateHz, v.dur + 0.02f);
    const float rate = static_cast<float>(rateHz);
    Rng rng(v.seed);
    Phasor ph, sub;
    SmoothRandom wander(rng.next(), 0.045f);
    SmoothRandom rasp(rng.next(), 0.012f);
    Svf formants[3];
    OnePole tilt;
    tilt.setLowpass(3500.0f, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i);
        const float u = clamp01(t / v.dur);
        // Pitch moves in two eased glides that meet at the peak. For a 1.35 s cry with peakAt
        // 0.15, starting at 420, peaking at 560 and ending at 210, the peak is reached at about
        // 0.2 s and the remaining 1.15 s is the fall.
        float f0 = u < v.peakAt ? expLerp(v.f0Start, v.f0Peak, smoothstep(0.0f, v.peakAt, u))
                                : expLerp(v.f0Peak, v.f0End, smoothstep(v.peakAt, 1.0f, u));
        // The wander value is remapped from 0..1 to -1..1 so that jitter pulls the pitch both up
        // and down around the contour.
        f0 *= 1.0f + v.vibratoDepth * std::sin(kTwoPi * v.vibratoHz * t) + v.jitter * (wander.tick(rate) * 2.0f - 1.0f);
        const float p = ph.tick(f0, rate);
        // sawBlep also takes the phase step per sample, which tells it how wide to smooth the jump
        // of the saw. It has to be the same f0 that advanced the phasor, otherwise the correction
        // no longer fits the jump and aliasing comes back.
        float src = sawBlep(p, f0 / rate);
        const float sp = sub.tick(f0 * 0.5f, rate);
        const float r = rasp.tick(rate);
        // The half-speed phasor weakens alternate throat pulses, which the ear hears as a rough
        // octave below. With growl 0.85 and rasp at 0.5 the buzz swings between 0.915 and 0.15 of
        // its level. The rasp varies the depth so that the roughness doesn't sound mechanical.
        src *= 1.0f - v.growl * (0.55f + 0.45f * std::sin(kTwoPi * sp)) * (0.5f + r);
        const float noise = rng.bipolar();
        // The tilt filter softens the buzz alone, and the breath noise is added after it to keep
        // its airy top. Breath trades one against the other: at 0.5 the buzz is at 0.7 and the
        // noise at 0.4.
        const float excite = tilt.lowpass(src) * (1.0f - 0.6f * v.breath) + noise * v.breath * 0.8f;
        const float w = smoothstep(0.0f, 1.0f, u);
        float y = 0.0f;
        for (int k = 0; k < 3; ++k) {
            // The vowel moves over the whole cry, independently of the pitch peak, so the mouth
            // can still be opening while the pitch is already falling.
            const float hz = lerp(v.open[k].hz, v.close[k].hz, w);
            const float q = lerp(v.open[k].q, v.close[k].q, w);
            const float g = lerp(v.open[k].gain, v.close[k].gain, w);
            y += formants[k].bandUnity(excite, hz, q, rate) * g;
        }
        const float trem = 1.0f - v.tremoloDepth * (0.5f + 0.5f * std::sin(kTwoPi * v.tremoloHz * t));
        // Attack and release are multiplied by a slow sag that takes off 35% by the end, so a long
        // cry loses strength before its release begins.
        const float env = smoothstep(0.0f, v.attack, t) * (1.0f - smoothstep(v.dur - v.release, v.dur, t)) * (1.0f - 0.35f * u);
        s.data[i] = y * trem * env;
    }
    return s;
}

// Band-passed noise with its own envelope: hisses, breaths, whooshes.
Sound noiseBand(uint64_t seed, float dur, float fromHz, float toHz, float q, float attack, float release, int rateHz = kFxRate)
{
    // The buffer is exactly dur long and the envelope closes at dur, so the noise can be mixed
    // anywhere without a click at its end. The centre frequency glides from fromHz to toHz over
    // the same span.
    Sound s(rateHz, dur);
    Rng rng(seed);
    Svf f;
    const float rate = static_cast<float>(rateHz);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i);
        const float env = smoothstep(0.0f, attack, t) * (1.0f - smoothstep(dur - release, dur, t));
        s.data[i] = f.bandUnity(rng.bipolar(), expLerp(fromHz, toHz, t / dur), q, rate) * env;
    }
    return s;
}

// ---------------------------------------------------------------- instruments

// Brass-like: a saw whose low-pass opens with the attack, the "bwah" of a horn.
Sound brass(float hz, float length, float bright = 1.0f, int rateHz = kFxRate, float vibrato = 0.004f)
{
    // The length argument is how long the note is held; the release rings on after it. A 0.07 s
    // stab therefore yields a 0.79 s sound, and notes played in quick succession overlap by their
    // tails.
    const float release = 0.18f;
    Sound s(rateHz, length + release * 4.0f);
    const float rate = static_cast<float>(rateHz);
    Phasor a, b;
    Svf lp;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i);
        const float env = envNote(t, 0.025f, 0.25f, 0.75f, length, release);
        // Vibrato fades in between 0.15 and 0.4 s, so short stabs stay steady and held notes come
        // alive.
        const float vib = 1.0f + vibrato * smoothstep(0.15f, 0.4f, t) * std::sin(kTwoPi * 5.2f * t);
        const float f = hz * vib;
        // The second saw is 0.4% sharp. Against a 523 Hz note that beats about twice a second,
        // which thickens the tone without sounding out of tune.
        const float x = sawBlep(a.tick(f, rate), f / rate) * 0.6f + sawBlep(b.tick(f * 1.004f, rate), f * 1.004f / rate) * 0.4f;
        // The cutoff follows the note as a multiple of its pitch, so low and high notes keep the
        // same colour. With bright 1 it starts near 5 times the pitch, then settles near 3.4 times
        // while held. With bright 0.35 the held value is about 2.2 times, which sounds muffled.
        const float cutoff = hz * (1.5f + bright * (2.5f * env + 3.5f * std::exp(-t / 0.06f)));
        s.data[i] = lp.low(x, cutoff, 0.9f, rate) * env;
    }
    return s;
}

// FM bell: the inharmonic modulator ratio gives the metallic shimmer, the decaying index its fade to a pure tone.
Sound bell(float hz, float decay, float ratio = 3.5f, float index = 2.5f, int rateHz = kFxRate)
{
    // Five decay times bring the tone down to under one percent, so the buffer can stop there
    // without an audible cut.
    Sound s(rateHz, decay * 5.0f);
    const float rate = static_cast<float>(rateHz);
    Phasor car, mod;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i);
        // The modulation fades twice as fast as the loudness, so the metallic edge goes first. A
        // whole-number ratio puts the sidebands on harmonics of the note, while a fractional one
        // puts them in between and sounds more like struck metal.
        const float m = sineAt(mod.tick(hz * ratio, rate)) * index * std::exp(-t / (decay * 0.5f));
        const float c = std::sin(kTwoPi * car.tick(hz, rate) + m);
        s.data[i] = c * envAttackDecay(t, 0.002f, decay);
    }
    return s;
}

// Additive pluck: higher harmonics die first, like a plucked string or kalimba tine.
Sound pluck(float hz, float decay, float brightness = 1.0f, int rateHz = kFxRate)
{
    Sound s(rateHz, decay * 5.0f);
    const double rate = rateHz;
    // Each partial is a rotating phasor with its own per-sample decay, which avoids a
    // sin() and exp() per partial per sample; the music loop renders hundreds of these.
    struct Partial {
        double re, im, cr, ci, amp, fall;
    };
    std::vector<Partial> partials;
    for (int k = 1; k <= 6; ++k) {
        // Upper partials are stretched slightly sharp, as on a stiff string: the sixth sits 2.9%
        // above six times the fundamental. The frequencies rise with k, so the first one over the
        // limit ends the list.
        const double f = hz * k * (1.0 + 0.0008 * k * k);
        if (f > rate * 0.45) break;
        const double w = 2.0 * std::numbers::pi * f / rate;
        // The phasor starts at 1 + 0i and its imaginary part is what gets heard, so each partial
        // begins at zero like a sine. Partial k decays with a time constant of decay / k: for a
        // decay of 0.25 s the sixth is gone in tens of milliseconds. Raising brightness flattens
        // the amplitude slope.
        partials.push_back({1.0, 0.0, std::cos(w), std::sin(w), std::pow(static_cast<double>(k), -1.2 + 0.4 * (brightness - 1.0)),
                            std::exp(-static_cast<double>(k) / (decay * rate))});
    }
    // This is 88 samples at 44.1 kHz. If the rate were so low that it came to zero, the comparison
    // in the loop would be false for each i and the division by attack would never run.
    const size_t attack = static_cast<size_t>(0.002 * rate);
    for (size_t i = 0; i < s.size(); ++i) {
        double x = 0.0;
        for (Partial& p : partials) {
            x += p.amp * p.im;
            // This is a complex multiplication, and both new parts need both old ones. The new
            // real part waits in a local until the imaginary part is computed; storing it straight
            // away would bend the rotation and detune the partial.
            const double re = p.re * p.cr - p.im * p.ci;
            p.im = p.re * p.ci + p.im * p.cr;
            p.re = re;
            p.amp *= p.fall;
        }
        const float ramp = i < attack ? smoothstep(0.0f, 1.0f, static_cast<float>(i) / static_cast<float>(attack)) : 1.0f;
        s.data[i] = static_cast<float>(x) * ramp;
    }
    return s;
}

// Breathy flute: near-sine with a touch of upper harmonics, delayed vibrato and a breath noise.
Sound flute(uint64_t seed, float hz, float length, int rateHz)
{
    const float release = 0.12f;
    Sound s(rateHz, length + release * 5.0f);
    const float rate = static_cast<float>(rateHz);
    Rng rng(seed);
    Phasor ph;
    Svf breathF;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i);
        const float env = envNote(t, 0.05f, 0.4f, 0.85f, length, release);
        const float vib = 1.0f + 0.005f * smoothstep(0.2f, 0.6f, t) * std::sin(kTwoPi * 5.0f * t);
        const float p = ph.tick(hz * vib, rate);
        // The overtones are read from the same phase as the fundamental, so they stay locked to it
        // and share its vibrato.
        float x = sineAt(p) + 0.22f * sineAt(2.0f * p) + 0.07f * sineAt(3.0f * p);
        // The breath is about three times stronger at the start, 0.37 against a steady 0.12, which
        // gives the small puff heard when a flute note is tongued.
        x += breathF.bandUnity(rng.bipolar(), hz * 2.0f, 3.0f, rate) * (0.12f + 0.25f * std::exp(-t / 0.05f));
        s.data[i] = x * env;
    }
    return s;
}

// Warm pad voice: three detuned saws through a gentle low-pass.
Sound pad(float hz, float length, int rateHz)
{
    const float release = 0.7f;
    Sound s(rateHz, length + release * 4.0f);
    const float rate = static_cast<float>(rateHz);
    Phasor p[3];
    const float detune[3] = {1.0f, 1.0041f, 0.9962f};
    // Staggered start phases, 0, 0.31 and 0.62 of a cycle, keep the three saws from jumping
    // together at the start. They also make the beating begin part-way through its cycle instead
    // of at its loudest.
    for (int k = 0; k < 3; ++k) p[k].reset(0.31 * k);
    // The cutoff tracks the note with a fixed offset, so low notes are not left too dull: 220 Hz
    // gives 960 Hz. The same filter is applied twice for a steeper slope.
    Biquad lp1 = Biquad::lowpass(hz * 3.0f + 300.0f, 0.6f, rate);
    Biquad lp2 = Biquad::lowpass(hz * 3.0f + 300.0f, 0.6f, rate);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i);
        float x = 0.0f;
        for (int k = 0; k < 3; ++k) x += sawBlep(p[k].tick(hz * detune[k], rate), hz * detune[k] / rate);
        const float env = envNote(t, 0.45f, 1.0f, 0.85f, length, release);
        s.data[i] = lp2(lp1(x)) * env * 0.33f;
    }
    return s;
}

// A sine that drops from 118 Hz to 48 Hz within a few multiples of 30 ms. The drop supplies the
// beat and the low sine the weight. The buffer holds about four decay times, leaving under two
// percent at the end.
Sound kick(int rateHz, float gain = 1.0f)
{
    Sound s(rateHz, 0.45f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i);
        const float f = 48.0f + 70.0f * std::exp(-t / 0.03f);
        s.data[i] = std::sin(kTwoPi * f * t) * envAttackDecay(t, 0.002f, 0.11f) * gain;
    }
    return s;
}

// High-passed noise with an 8 ms rise, slower than the drums here, so it sounds like grains
// sliding and not like a hit. The seed picks the grain pattern, and the same seed gives the same
// stroke.
Sound shaker(uint64_t seed, int rateHz, float gain)
{
    Sound s(rateHz, 0.12f);
    Rng rng(seed);
    Biquad hp = Biquad::highpass(5500.0f, 0.7f, static_cast<float>(rateHz));
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i);
        s.data[i] = hp(rng.bipolar()) * envAttackDecay(t, 0.008f, 0.025f) * gain;
    }
    return s;
}

// Hand drum: a pitched skin with a slap of band-passed noise.
Sound handDrum(uint64_t seed, float hz, int rateHz, float gain)
{
    Sound s(rateHz, 0.6f);
    Rng rng(seed);
    Svf slap;
    const float rate = static_cast<float>(rateHz);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i);
        const float f = hz * (1.0f + 0.25f * std::exp(-t / 0.02f));
        float x = std::sin(kTwoPi * f * t) * envAttackDecay(t, 0.002f, 0.16f);
        // The slap follows the drum's tuning at six times its pitch, so 190 Hz puts it at 1140 Hz.
        // Its 20 ms decay is far shorter than the 160 ms of the skin, which is left to ring alone.
        x += slap.bandUnity(rng.bipolar(), hz * 6.0f, 1.5f, rate) * envAttackDecay(t, 0.001f, 0.02f) * 0.6f;
        s.data[i] = x * gain;
    }
    return s;
}

// ======================================================================
// UI
// ======================================================================

Sound buttonClick()
{
    Sound s(kFxRate, 0.09f);
    Rng rng(11);
    Svf bp;
    for (size_t i = 0; i < s.size(); ++i) {
        // Time is shifted so that the click starts 2 ms in, clear of the edge fade applied in
        // main(). Samples before that stay at zero.
        const float t = s.time(i) - 0.002f;
        if (t < 0.0f) continue;
        float x = bp.bandUnity(rng.bipolar(), 3800.0f, 2.0f, kFxRate) * std::exp(-t / 0.0022f) * 1.2f;
        x += std::sin(kTwoPi * 1850.0f * t) * envAttackDecay(t, 0.0004f, 0.009f) * 0.55f;
        x += std::sin(kTwoPi * 620.0f * t) * envAttackDecay(t, 0.0005f, 0.006f) * 0.35f;
        // The release half of a switch: a second, quieter tick.
        const float t2 = t - 0.028f;
        if (t2 > 0.0f) x += std::sin(kTwoPi * 2600.0f * t2) * envAttackDecay(t2, 0.0003f, 0.004f) * 0.2f;
        s.data[i] = x;
    }
    return s;
}

// Three sine partials with different decays. The 2637 Hz one lasts longest and carries the pitch,
// while the partial at 2.41 times that falls between harmonics and adds the metallic strike before
// dying in about 12 ms.
Sound coin()
{
    Sound s(kFxRate, 0.1f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i) - 0.001f;
        if (t < 0.0f) continue;
        float x = std::sin(kTwoPi * 2637.0f * t) * envAttackDecay(t, 0.0008f, 0.03f);
        x += 0.45f * std::sin(kTwoPi * 2637.0f * 2.41f * t) * envAttackDecay(t, 0.0005f, 0.012f);
        x += 0.3f * std::sin(kTwoPi * 3951.0f * t) * envAttackDecay(t, 0.0008f, 0.02f);
        s.data[i] = x;
    }
    return s;
}

// A quick rise through G, C, E and G at 65 ms intervals, starting at 5 ms, so the last pickup note
// lands at 200 ms. The C major chord follows at 270 ms together with the first bell and the noise
// swell; those start times have to move together.
Sound headshotStinger()
{
    Sound s(kFxRate, 1.4f);
    const float notes[4] = {67, 72, 76, 79};
    for (int k = 0; k < 4; ++k) s.mix(brass(midiToHz(notes[k]), 0.07f, 1.2f), 0.005f + 0.065f * static_cast<float>(k), 0.5f);
    for (float n : {72.0f, 76.0f, 79.0f, 84.0f}) s.mix(brass(midiToHz(n), 0.55f, 1.1f), 0.27f, 0.32f);
    s.mix(bell(midiToHz(96), 0.35f, 3.0f, 1.5f), 0.27f, 0.25f);
    s.mix(bell(midiToHz(91), 0.3f, 3.0f, 1.5f), 0.33f, 0.18f);
    Sound swell = noiseBand(21, 0.9f, 9000.0f, 6000.0f, 0.7f, 0.02f, 0.8f);
    s.mix(swell, 0.27f, 0.12f);
    reverb(s, {.size = 0.78f, .damping = 0.4f, .wet = 0.35f, .dry = 1.0f, .predelay = 0.01f, .spread = 1.0f});
    return s;
}

// Two notes, E then the B above it, 82 ms apart. Each pairs a pluck for the body with a bell for
// the sparkle. The second bell sits an octave above its pluck, which lifts the ending.
Sound bodyshotStinger()
{
    Sound s(kFxRate, 0.6f);
    s.mix(pluck(midiToHz(76), 0.25f, 1.3f), 0.003f, 0.5f);
    s.mix(bell(midiToHz(76), 0.12f, 2.0f, 1.2f), 0.003f, 0.25f);
    s.mix(pluck(midiToHz(83), 0.3f, 1.3f), 0.085f, 0.6f);
    s.mix(bell(midiToHz(95), 0.15f, 2.0f, 1.2f), 0.085f, 0.2f);
    reverb(s, {.size = 0.7f, .damping = 0.45f, .wet = 0.25f, .dry = 1.0f, .predelay = 0.0f, .spread = 0.8f});
    return s;
}

// The melody sits on a 0.12 s grid, and the final chord, second kick and noise wash enter at step
// eight: 0.96 s plus the 5 ms lead-in that the melody notes also get. If the tempo changes, the
// 0.965 values must follow.
Sound missionComplete()
{
    Sound s(kFxRate, 2.4f);
    struct N {
        float at, len, note;
    };
    const N melody[] = {{0.00f, 0.10f, 72}, {0.12f, 0.10f, 76}, {0.24f, 0.10f, 79}, {0.36f, 0.30f, 84},
                        {0.72f, 0.08f, 81}, {0.84f, 0.08f, 84}};
    for (const N& n : melody) s.mix(brass(midiToHz(n.note), n.len, 1.2f), 0.005f + n.at, 0.45f);
    for (float n : {60.0f, 64.0f, 67.0f, 72.0f, 76.0f}) s.mix(brass(midiToHz(n), 0.9f, 0.9f), 0.965f, 0.24f);
    s.mix(brass(midiToHz(88), 0.9f, 1.0f), 0.965f, 0.18f);
    for (int k = 0; k < 4; ++k) s.mix(bell(midiToHz(84.0f + 4.0f * static_cast<float>(k % 2) + 3.0f * static_cast<float>(k / 2)), 0.3f, 3.0f, 1.2f),
                                      0.965f + 0.06f * static_cast<float>(k), 0.12f);
    s.mix(kick(kFxRate), 0.005f, 0.5f);
    s.mix(kick(kFxRate), 0.965f, 0.7f);
    s.mix(noiseBand(31, 1.3f, 10000.0f, 5000.0f, 0.7f, 0.01f, 1.2f), 0.965f, 0.1f);
    reverb(s, {.size = 0.82f, .damping = 0.4f, .wet = 0.35f, .dry = 1.0f, .predelay = 0.015f, .spread = 1.1f});
    return s;
}

// The brass steps down in semitones, 67, 66, 65, at 0.4 s intervals over a held E minor pad. The
// loop stops at three notes because the fourth, at 1.205 s, is played separately: slightly flat
// and with three times the usual vibrato depth.
Sound missionFail()
{
    Sound s(kFxRate, 2.5f);
    const float notes[4] = {67, 66, 65, 64};
    for (int k = 0; k < 3; ++k) s.mix(brass(midiToHz(notes[k]), 0.3f, 0.35f), 0.005f + 0.4f * static_cast<float>(k), 0.5f);
    // The last note sags and wobbles, the way a player runs out of breath.
    s.mix(brass(midiToHz(notes[3]) * 0.995f, 0.95f, 0.35f, kFxRate, 0.012f), 1.205f, 0.55f);
    for (float n : {52.0f, 55.0f, 59.0f}) s.mix(pad(midiToHz(n), 1.6f, kFxRate), 0.005f, 0.35f);
    reverb(s, {.size = 0.8f, .damping = 0.5f, .wet = 0.3f, .dry = 1.0f, .predelay = 0.01f, .spread = 1.0f});
    fadeEdges(s, 0.0f, 0.3f);
    return s;
}

// ======================================================================
// Weapons
// ======================================================================

Sound rifleShot()
{
    // With action at zero gunshot() skips the mechanical clacks, so the actionPitch value has no
    // effect. The shot seeds differ from rifle to rifle so that they don't share one noise
    // pattern.
    return gunshot({.seed = 101, .blastHz = 5200, .blastTau = 0.05f, .thumpHz = 70, .thumpTau = 0.09f, .bodyHz = 520,
                    .crack = 0.8f, .valley = 1.0f, .tail = 0.6f, .drive = 2.5f, .action = 0.0f, .actionPitch = 0});
}
// The lowest thump and the widest valley of the five rifles. The last echo comes at 0.78 x 1.3 =
// 1.014 s, against 0.78 s for rifleShot().
Sound dragonovShot()
{
    return gunshot({.seed = 102, .blastHz = 3800, .blastTau = 0.075f, .thumpHz = 55, .thumpTau = 0.13f, .bodyHz = 380,
                    .crack = 0.9f, .valley = 1.3f, .tail = 1.0f, .drive = 3.0f, .action = 0.18f, .actionPitch = 1700});
}
Sound hawkShot()
{
    return gunshot({.seed = 103, .blastHz = 8000, .blastTau = 0.035f, .thumpHz = 95, .thumpTau = 0.06f, .bodyHz = 800,
                    .crack = 1.1f, .valley = 0.9f, .tail = 0.5f, .drive = 2.2f, .action = 0.0f, .actionPitch = 0});
}
Sound mk11Shot()
{
    return gunshot({.seed = 104, .blastHz = 4500, .blastTau = 0.06f, .thumpHz = 62, .thumpTau = 0.11f, .bodyHz = 450,
                    .crack = 0.7f, .valley = 1.15f, .tail = 0.8f, .drive = 3.5f, .action = 0.22f, .actionPitch = 1400});
}
// The opposite end of the scale: brightest blast, shortest body, and the nearest echoes, with the
// first at 0.21 x 0.8 = 0.168 s.
Sound miniShot()
{
    return gunshot({.seed = 105, .blastHz = 9500, .blastTau = 0.028f, .thumpHz = 115, .thumpTau = 0.05f, .bodyHz = 1000,
                    .crack = 1.0f, .valley = 0.8f, .tail = 0.3f, .drive = 2.0f, .action = 0.15f, .actionPitch = 2300});
}

// The final bullet in slow motion: everything an octave or two down and stretched, with the
// bullet's wake whooshing past long after the report.
Sound slowBullet()
{
    Sound s(kFxRate, 2.6f);
    Rng rng(201);
    Svf blastLp, whoosh, whoosh2;
    Phasor whistle;
    const float rate = kFxRate;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i) - 0.004f;
        if (t < 0.0f) continue;
        const float noise = rng.bipolar();
        float x = blastLp.low(noise, 120.0f + 1400.0f * std::exp(-t / 0.09f), 0.8f, rate) * envAttackDecay(t, 0.004f, 0.32f) * 1.6f;
        const float thumpF = 26.0f + 40.0f * std::exp(-t / 0.05f);
        x += std::sin(kTwoPi * thumpF * t) * envAttackDecay(t, 0.003f, 0.6f) * 0.9f;
        const float wEnv = envHump(t, 0.02f, 2.55f, 0.22f);
        const float spin = 1.0f - 0.35f * (0.5f + 0.5f * std::sin(kTwoPi * expLerp(14.0f, 4.0f, t / 2.5f) * t));
        const float center = expLerp(2200.0f, 220.0f, t / 2.5f);
        x += whoosh.bandUnity(noise, center, 1.6f, rate) * wEnv * spin * 0.9f;
        x += whoosh2.bandUnity(noise, center * 2.1f, 3.0f, rate) * wEnv * spin * 0.25f;
        // The whistle uses an accumulating phasor because its pitch keeps sliding. The phase then
        // stays continuous while the frequency falls from 1100 to 260 Hz.
        x += sineAt(whistle.tick(expLerp(1100.0f, 260.0f, t / 2.5f), rate)) * wEnv * 0.06f;
        s.data[i] = x;
    }
    softClip(s.data, 1.8f);
    // Slowed down, the report loses its top end: keep it deep.
    Biquad dark1 = Biquad::lowpass(4000.0f, 0.7f, rate), dark2 = Biquad::lowpass(5000.0f, 0.7f, rate);
    for (float& x : s.data) x = dark2(dark1(x));
    reverb(s, {.size = 0.9f, .damping = 0.55f, .wet = 0.4f, .dry = 1.0f, .predelay = 0.03f, .spread = 1.6f});
    fadeEdges(s, 0.0f, 0.3f);
    return s;
}

// One event in a weapon-handling sound, built through clack() or slide(). The meaning of pitch2
// depends on slide: for a slide it is the frequency reached at the end, for a clack the pitch of
// the receiver knock. A clack ignores dur and a slide ignores ring.
struct ActionStep {
    bool slide;
    float at, dur, pitch, pitch2, gain, ring;
};
// A part hitting its stop: `knock` is the low thud of the receiver behind the ring.
ActionStep clack(float at, float pitch, float gain, float ring, float knock = 220.0f)
{
    return {false, at, 0.0f, pitch, knock, gain, ring};
}
// A part travelling between stops. Callers usually place a clack about 10 ms after at + dur, so
// that the movement ends in an impact.
ActionStep slide(float at, float dur, float fromHz, float toHz, float gain)
{
    return {true, at, dur, fromHz, toHz, gain, 0.0f};
}

Sound rifleAction(uint64_t seed, float length, std::initializer_list<ActionStep> steps)
{
    Sound s(kFxRate, length);
    // The steps draw from one generator in list order. Adding, removing or reordering a step
    // therefore changes the random detail of the steps after it, even if their timings stay the
    // same.
    Rng rng(seed);
    for (const ActionStep& a : steps) {
        if (a.slide)
            addSlide(s, a.at, a.dur, rng, a.pitch, a.pitch2, a.gain);
        else
            addClack(s, a.at, rng, a.pitch, a.gain, a.ring, a.pitch2);
    }
    reverb(s, {.size = 0.6f, .damping = 0.5f, .wet = 0.12f, .dry = 1.0f, .predelay = 0.0f, .spread = 0.5f});
    fadeEdges(s, 0.001f, 0.1f);
    return s;
}

// Bolt action: lift, draw back to the stop, push forward, lock down.
Sound gunLoading()
{
    // The bolt is drawn back from 0.11 to 0.39 s and hits its stop at 0.40 s, then goes forward
    // from 0.56 to 0.80 s and stops at 0.81 s. The slide pitch rises on the way back and falls on
    // the way forward, so the two strokes can be told apart. Retiming a slide means moving the
    // clack that ends it.
    return rifleAction(301, 1.2f,
                       {clack(0.04f, 1600, 0.7f, 0.03f), slide(0.11f, 0.28f, 1900, 3200, 0.45f),
                        clack(0.40f, 1150, 1.0f, 0.045f, 180), slide(0.56f, 0.24f, 3000, 2100, 0.4f),
                        clack(0.81f, 1350, 0.9f, 0.04f), clack(0.95f, 1900, 0.55f, 0.025f, 260)});
}
Sound rifleStarting()
{
    return rifleAction(311, 1.0f,
                       {clack(0.03f, 1500, 0.6f, 0.03f), slide(0.09f, 0.22f, 2000, 3400, 0.45f),
                        clack(0.32f, 1200, 1.0f, 0.05f, 190), slide(0.45f, 0.2f, 3100, 2200, 0.4f),
                        clack(0.66f, 1400, 0.9f, 0.04f), clack(0.78f, 2000, 0.5f, 0.025f, 260)});
}
// Magazine rocked in, then the charging handle pulled and let go.
Sound dragonovStarting()
{
    // The handle is drawn from 0.50 to 0.66 s and meets a soft stop at 0.67 s. Letting go has no
    // slide of its own, only the loud clack at 0.78 s, because the return is too quick to hear as
    // a scrape.
    return rifleAction(321, 1.1f,
                       {slide(0.02f, 0.12f, 1200, 1600, 0.35f), clack(0.15f, 850, 1.0f, 0.05f, 150),
                        clack(0.2f, 2200, 0.4f, 0.02f, 300), slide(0.5f, 0.16f, 1800, 3000, 0.5f),
                        clack(0.67f, 1000, 0.5f, 0.03f), clack(0.78f, 1250, 1.0f, 0.06f, 170)});
}
// Light, quick bolt with a high, bright ring.
Sound hawkStarting()
{
    return rifleAction(331, 0.8f,
                       {clack(0.03f, 2100, 0.6f, 0.025f, 280), slide(0.08f, 0.16f, 2600, 4200, 0.4f),
                        clack(0.25f, 1700, 0.9f, 0.035f, 240), slide(0.34f, 0.14f, 4000, 2800, 0.35f),
                        clack(0.49f, 1900, 0.85f, 0.03f, 250), clack(0.58f, 2600, 0.45f, 0.02f, 320)});
}
// Heavy magazine slapped home, then the handle racked.
Sound mk11Starting()
{
    return rifleAction(341, 1.0f,
                       {clack(0.04f, 700, 1.0f, 0.04f, 130), clack(0.07f, 1900, 0.35f, 0.02f, 300),
                        clack(0.42f, 1600, 0.45f, 0.02f), slide(0.45f, 0.13f, 1700, 2800, 0.45f),
                        clack(0.6f, 1150, 1.0f, 0.05f, 170)});
}
// Small carbine: a clicky magazine and a short snap of the slide.
Sound miniStarting()
{
    return rifleAction(351, 0.7f,
                       {clack(0.03f, 2300, 0.7f, 0.02f, 320), clack(0.06f, 3100, 0.4f, 0.015f, 400),
                        slide(0.26f, 0.09f, 2800, 4200, 0.4f), clack(0.36f, 2000, 1.0f, 0.03f, 280)});
}

Sound metalRicochet()
{
    Sound s(kFxRate, 1.1f);
    Rng rng(401);
    const float rate = kFxRate;
    // The impact is written first, and the whine loop below adds to it with +=. The long ring of
    // 0.12 s lets the struck plate sound on beneath the whine, which starts 27 ms later.
    addClack(s, 0.003f, rng, 2300.0f, 0.8f, 0.12f, 400.0f);
    Svf whineNoise;
    Phasor ph;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i) - 0.03f;
        if (t < 0.0f) continue;
        const float u = t / 0.75f;
        // The clamp holds the pitch at 1300 Hz once 0.75 s has passed. The 0.8 exponent makes the
        // fall quicker at the start, so halfway through the glide the pitch is already near 2140
        // Hz. A small 38 Hz wobble rides on top.
        const float hz = expLerp(4200.0f, 1300.0f, std::pow(clamp01(u), 0.8f)) * (1.0f + 0.02f * std::sin(kTwoPi * 38.0f * t));
        const float env = envAttackDecay(t, 0.015f, 0.22f) * (1.0f - smoothstep(0.6f, 0.9f, t));
        const float tumble = 1.0f - 0.3f * (0.5f + 0.5f * std::sin(kTwoPi * 31.0f * t));
        float x = sineAt(ph.tick(hz, rate)) * 0.6f;
        x += whineNoise.bandUnity(rng.bipolar(), hz, 18.0f, rate) * 0.9f;
        s.data[i] += x * env * tumble * 0.55f;
    }
    reverb(s, {.size = 0.75f, .damping = 0.4f, .wet = 0.25f, .dry = 1.0f, .predelay = 0.01f, .spread = 1.0f});
    fadeEdges(s, 0.0f, 0.15f);
    return s;
}

Sound headHit()
{
    Sound s(kFxRate, 0.55f);
    Rng rng(411);
    Biquad crackHp = Biquad::highpass(2200.0f, 0.7f, kFxRate);
    Svf splat, body;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i) - 0.002f;
        if (t < 0.0f) continue;
        const float noise = rng.bipolar();
        float x = crackHp(noise) * std::exp(-t / 0.004f) * 1.3f;
        // The wet band slides from 1800 to 900 Hz in a few tens of milliseconds. It uses the same
        // noise sample as the crack and the body, which fuses the three into one hit.
        x += splat.bandUnity(noise, 900.0f * (1.0f + std::exp(-t / 0.01f)), 1.2f, kFxRate) * envAttackDecay(t, 0.001f, 0.05f) * 1.2f;
        x += body.low(noise, 500.0f, 0.7f, kFxRate) * envAttackDecay(t, 0.001f, 0.06f) * 0.9f;
        const float f = 52.0f + 90.0f * std::exp(-t / 0.02f);
        x += std::sin(kTwoPi * f * t) * envAttackDecay(t, 0.001f, 0.12f) * 1.1f;
        s.data[i] = x;
    }
    softClip(s.data, 2.5f);
    reverb(s, {.size = 0.6f, .damping = 0.5f, .wet = 0.12f, .dry = 1.0f, .predelay = 0.0f, .spread = 0.6f});
    fadeEdges(s, 0.0f, 0.1f);
    return s;
}

Sound rocketLaunch()
{
    Sound s(kFxRate, 3.0f);
    Rng rng(421);
    Svf roar, whoosh, pop;
    BrownNoise brown;
    const float rate = kFxRate;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i) - 0.003f;
        if (t < 0.0f) continue;
        const float white = rng.bipolar();
        const float br = brown.tick(rng);
        // Ignition: a bright burst and a pop of pressure.
        float x = pop.low(white, 4500.0f, 0.7f, rate) * envAttackDecay(t, 0.001f, 0.06f) * 1.2f;
        x += std::sin(kTwoPi * (45.0f + 80.0f * std::exp(-t / 0.02f)) * t) * envAttackDecay(t, 0.002f, 0.15f);
        // Motor roar: opens up as thrust builds, then darkens and fades as it flies off.
        const float cutoff = t < 0.35f ? expLerp(500.0f, 2800.0f, t / 0.35f) : expLerp(2800.0f, 500.0f, (t - 0.35f) / 2.5f);
        const float roarEnv = smoothstep(0.02f, 0.25f, t) * (1.0f - smoothstep(0.6f, 2.9f, t));
        // At 44.1 kHz a chance of 0.004 per sample gives about 176 spikes a second. They go in
        // before the roar's low-pass, which rounds them into the ragged popping of a motor; added
        // after it they would be bare clicks.
        const float crackle = rng.chance(0.004f) ? rng.bipolar() * 6.0f : 0.0f;
        x += roar.low(white * 0.6f + br * 0.8f + crackle, cutoff, 0.9f, rate) * roarEnv * 0.9f;
        x += whoosh.bandUnity(white, expLerp(1500.0f, 350.0f, t / 2.8f), 2.0f, rate) * envHump(t, 0.05f, 2.9f, 0.18f) * 0.8f;
        s.data[i] = x;
    }
    softClip(s.data, 1.6f);
    reverb(s, {.size = 0.85f, .damping = 0.5f, .wet = 0.3f, .dry = 1.0f, .predelay = 0.02f, .spread = 1.4f});
    fadeEdges(s, 0.0f, 0.3f);
    return s;
}

Sound nearExplosion()
{
    Sound s(kFxRate, 3.6f);
    Rng rng(431);
    Svf blast, rumble;
    BrownNoise brown;
    Biquad crackHp = Biquad::highpass(1500.0f, 0.7f, kFxRate);
    SmoothRandom swell(rng.next(), 0.08f);
    const float rate = kFxRate;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = s.time(i) - 0.003f;
        if (t < 0.0f) continue;
        const float white = rng.bipolar();
        const float br = brown.tick(rng);
        float x = crackHp(white) * std::exp(-t / 0.008f) * 1.5f;
        // The cutoff collapses from 3120 to 120 Hz with a 0.12 s time constant, while the loudness
        // decays over 0.7 s. Most of the blast is therefore heard as low pressure, after a short
        // bright opening.
        x += blast.low(white * 0.5f + br, 120.0f + 3000.0f * std::exp(-t / 0.12f), 0.7f, rate) * envAttackDecay(t, 0.002f, 0.7f) * 1.4f;
        const float f = 24.0f + 55.0f * std::exp(-t / 0.15f);
        x += std::sin(kTwoPi * f * t) * envAttackDecay(t, 0.004f, 0.8f) * 1.2f;
        // The rumble takes 0.1 s to rise, so it takes over from the blast instead of masking its
        // start. The swell moves its level between half and one and a half times, like an uneven
        // roll.
        x += rumble.low(br, 140.0f, 0.7f, rate) * envAttackDecay(t, 0.1f, 1.3f) * (0.5f + swell.tick(rate)) * 1.5f;
        s.data[i] = x;
    }
    // Falling debris: scattered small ticks after the blast.
    for (int k = 0; k < 26; ++k) {
        // The exponent crowds the debris towards the blast: a draw of 0.5 gives 0.91 s, although
        // pieces can land as late as 2.25 s. Later pieces are quieter, and at 2.25 s the factor 1
        // - at / 2.5 is still 0.1, so the gain stays positive.
        const float at = 0.25f + 2.0f * std::pow(rng.uniform(), 1.6f);
        addClack(s, at, rng, rng.range(900.0f, 3000.0f), rng.range(0.03f, 0.12f) * (1.0f - at / 2.5f), 0.01f, rng.range(150.0f, 400.0f));
    }
    softClip(s.data, 3.0f);
    reverb(s, {.size = 0.88f, .damping = 0.6f, .wet = 0.3f, .dry = 1.0f, .predelay = 0.03f, .spread = 1.6f});
    fadeEdges(s, 0.0f, 0.5f);
    return s;
}

// ======================================================================
// Animals
// ======================================================================

// A dying bleat: rises, breaks and falls away with the flutter of a goat or antelope.
Sound enemyDeath1()
{
    Sound s = voice({.seed = 501, .dur = 1.35f, .f0Start = 420, .f0Peak = 560, .f0End = 210, .peakAt = 0.15f,
                     .vibratoHz = 6.0f, .vibratoDepth = 0.02f, .tremoloHz = 19.0f, .tremoloDepth = 0.55f, .jitter = 0.02f,
                     .growl = 0.15f, .breath = 0.12f,
                     .open = {{{650, 6, 1.0f}, {1750, 9, 0.6f}, {2700, 10, 0.3f}}},
                     .close = {{{520, 5, 1.0f}, {1150, 7, 0.5f}, {2450, 9, 0.2f}}},
                     .attack = 0.03f, .release = 0.35f});
    reverb(s, {.size = 0.7f, .damping = 0.5f, .wet = 0.15f, .dry = 1.0f, .predelay = 0.01f, .spread = 1.0f});
    return s;
}

// A heavy beast going down: a low strained groan ending in a long exhale.
Sound enemyDeath2()
{
    Sound s = voice({.seed = 511, .dur = 1.3f, .f0Start = 125, .f0Peak = 140, .f0End = 62, .peakAt = 0.2f,
                     .vibratoHz = 4.0f, .vibratoDepth = 0.015f, .tremoloHz = 9.0f, .tremoloDepth = 0.15f, .jitter = 0.04f,
                     .growl = 0.55f, .breath = 0.2f,
                     .open = {{{480, 5, 1.0f}, {900, 6, 0.6f}, {2300, 8, 0.2f}}},
                     .close = {{{360, 4, 1.0f}, {720, 5, 0.5f}, {2200, 7, 0.15f}}},
                     .attack = 0.05f, .release = 0.4f});
    Sound breath = noiseBand(512, 0.7f, 900.0f, 500.0f, 1.2f, 0.1f, 0.5f);
    s.mix(breath, 0.95f, 0.35f);
    // The voice buffer is 1.32 s long, its dur plus 20 ms. Copying it into a longer one gives the
    // reverb some silence to ring into.
    Sound out(kFxRate, 1.75f);
    out.mix(s, 0.0f);
    reverb(out, {.size = 0.7f, .damping = 0.5f, .wet = 0.15f, .dry = 1.0f, .predelay = 0.01f, .spread = 1.0f});
    return out;
}

// The highest cry of the set, peaking at 820 Hz, with a fast 22 Hz flutter. It is returned dry;
// main() still removes DC and fades the edges.
Sound deerHit()
{
    return voice({.seed = 601, .dur = 0.5f, .f0Start = 640, .f0Peak = 820, .f0End = 480, .peakAt = 0.2f,
                  .vibratoHz = 7.0f, .vibratoDepth = 0.015f, .tremoloHz = 22.0f, .tremoloDepth = 0.45f, .jitter = 0.02f,
                  .growl = 0.05f, .breath = 0.1f,
                  .open = {{{750, 6, 1.0f}, {1900, 9, 0.6f}, {2900, 10, 0.3f}}},
                  .close = {{{620, 6, 1.0f}, {1500, 8, 0.5f}, {2700, 10, 0.25f}}},
                  .attack = 0.015f, .release = 0.15f});
}

// With both vibrato values at zero the pitch moves only through its contour and a strong jitter.
// The roughness comes from the 33 Hz tremolo and heavy growl, fast enough to be heard as a rattle
// and not as separate beats.
Sound cheetahHit()
{
    Sound s(kFxRate, 0.7f);
    // The hiss sits under the snarl, not over it: a big cat's cry is mostly throat.
    s.mix(noiseBand(611, 0.55f, 3200.0f, 2300.0f, 1.6f, 0.015f, 0.35f), 0.002f, 0.35f);
    s.mix(voice({.seed = 612, .dur = 0.55f, .f0Start = 190, .f0Peak = 230, .f0End = 140, .peakAt = 0.15f,
                 .vibratoHz = 0, .vibratoDepth = 0, .tremoloHz = 33.0f, .tremoloDepth = 0.4f, .jitter = 0.06f,
                 .growl = 0.85f, .breath = 0.5f,
                 .open = {{{900, 4, 1.0f}, {1650, 5, 0.7f}, {3000, 6, 0.4f}}},
                 .close = {{{700, 4, 1.0f}, {1400, 5, 0.6f}, {2800, 6, 0.3f}}},
                 .attack = 0.01f, .release = 0.2f}),
          0.0f, 1.2f);
    fadeEdges(s, 0.001f, 0.08f);
    return s;
}

// At 46 to 64 Hz the throat pulses are slow enough to be heard almost one by one. The hiss is
// mixed much higher than in cheetahHit(), 0.8 against 0.35, because so low a growl leaves the
// upper range empty.
Sound crocodileHit()
{
    Sound s(kFxRate, 0.85f);
    s.mix(noiseBand(621, 0.75f, 2400.0f, 1500.0f, 0.7f, 0.03f, 0.4f), 0.002f, 0.8f);
    s.mix(voice({.seed = 622, .dur = 0.75f, .f0Start = 58, .f0Peak = 64, .f0End = 46, .peakAt = 0.25f,
                 .vibratoHz = 0, .vibratoDepth = 0, .tremoloHz = 14.0f, .tremoloDepth = 0.35f, .jitter = 0.05f,
                 .growl = 0.9f, .breath = 0.25f,
                 .open = {{{300, 3, 1.0f}, {650, 4, 0.6f}, {1800, 5, 0.25f}}},
                 .close = {{{260, 3, 1.0f}, {560, 4, 0.5f}, {1700, 5, 0.2f}}},
                 .attack = 0.04f, .release = 0.25f}),
          0.0f, 1.4f);
    fadeEdges(s, 0.001f, 0.08f);
    return s;
}

// The first formant rises from 330 to 560 Hz, as a mouth opening would sound, while the pitch
// peaks a quarter of the way in and then drops.
Sound hippoHit()
{
    Sound s = voice({.seed = 631, .dur = 0.75f, .f0Start = 92, .f0Peak = 112, .f0End = 70, .peakAt = 0.25f,
                     .vibratoHz = 5.0f, .vibratoDepth = 0.01f, .tremoloHz = 11.0f, .tremoloDepth = 0.2f, .jitter = 0.03f,
                     .growl = 0.45f, .breath = 0.12f,
                     .open = {{{330, 4, 1.0f}, {700, 5, 0.6f}, {2100, 7, 0.2f}}},
                     .close = {{{560, 4, 1.0f}, {950, 5, 0.55f}, {2200, 7, 0.2f}}},
                     .attack = 0.03f, .release = 0.25f});
    reverb(s, {.size = 0.6f, .damping = 0.5f, .wet = 0.1f, .dry = 1.0f, .predelay = 0.0f, .spread = 0.8f});
    return s;
}

Sound buffaloHit()
{
    // "mm-oo": the mouth opens as the grunt goes on.
    return voice({.seed = 641, .dur = 0.8f, .f0Start = 112, .f0Peak = 124, .f0End = 92, .peakAt = 0.3f,
                  .vibratoHz = 5.0f, .vibratoDepth = 0.008f, .tremoloHz = 8.0f, .tremoloDepth = 0.1f, .jitter = 0.02f,
                  .growl = 0.3f, .breath = 0.08f,
                  .open = {{{260, 4, 1.0f}, {800, 6, 0.25f}, {2200, 8, 0.08f}}},
                  .close = {{{520, 4, 1.0f}, {900, 5, 0.6f}, {2300, 7, 0.2f}}},
                  .attack = 0.04f, .release = 0.25f});
}

// ======================================================================
// Loops
// ======================================================================

void addBirdCall(Sound& s, float at, Rng& rng, int kind, float gain)
{
    const float rate = static_cast<float>(s.rate);
    // Adds one gliding note to the buffer with optional frequency modulation; fmHz and fmDepth of
    // zero leave a plain glide. Its phase starts at zero and a hump envelope opens and closes it,
    // so notes can begin and end anywhere without clicks.
    auto tone = [&](float t0, float dur, float f0, float f1, float fmHz, float fmDepth, float amp) {
        Phasor ph;
        const size_t start = s.index(t0);
        const size_t n = s.index(dur);
        for (size_t i = 0; i < n && start + i < s.size(); ++i) {
            const float t = s.time(i);
            const float u = t / dur;
            const float hz = expLerp(f0, f1, u) + fmDepth * std::sin(kTwoPi * fmHz * t);
            const float p = ph.tick(hz, rate);
            const float env = envHump(t, 0.0f, dur, 0.3f);
            s.data[start + i] += (sineAt(p) + 0.12f * sineAt(2.0f * p)) * env * amp * gain;
        }
    };
    switch (kind) {
    case 0: { // a few falling tweets
        const int notes = rng.integer(2, 4);
        const float hi = rng.range(3600.0f, 4600.0f);
        for (int k = 0; k < notes; ++k)
            tone(at + static_cast<float>(k) * rng.range(0.13f, 0.17f), rng.range(0.06f, 0.09f), hi, hi * 0.68f, 0, 0, 1.0f);
        break;
    }
    case 1: { // a trill
        const float f = rng.range(2900.0f, 3600.0f);
        // Here the modulation is the song itself: the pitch swings by 300 to 450 Hz around a
        // nearly level note, 18 to 26 times a second.
        tone(at, rng.range(0.45f, 0.7f), f, f * 1.05f, rng.range(18.0f, 26.0f), rng.range(300.0f, 450.0f), 0.7f);
        break;
    }
    case 2: { // two clear whistles, the second lower
        const float f = rng.range(3100.0f, 3700.0f);
        tone(at, 0.26f, f, f * 0.97f, 0, 0, 0.8f);
        tone(at + 0.33f, 0.3f, f * 0.82f, f * 0.8f, 0, 0, 0.75f);
        break;
    }
    default: { // a quick warble of random notes
        const int notes = rng.integer(5, 8);
        float t = at;
        for (int k = 0; k < notes; ++k) {
            const float f = rng.range(2500.0f, 4800.0f);
            const float d = rng.range(0.035f, 0.06f);
            tone(t, d, f, f * rng.range(0.85f, 1.2f), 0, 0, 0.7f);
            // The next note starts 10 to 30 ms after this one ends, so the warble stays a string
            // of separate notes.
            t += d + rng.range(0.01f, 0.03f);
        }
        break;
    }
    }
}

// Calm outdoors: wind over grass, distant birds, crickets. 20 s, loops seamlessly.
Sound environment()
{
    const int rateHz = kLoopRate;
    const float loopSeconds = 20.0f;
    // One loop is 882000 samples. The wind's crossfade and the final copy both use this count, so
    // the two layers wrap at the same point.
    const size_t loopN = static_cast<size_t>(loopSeconds * rateHz);
    const float rate = static_cast<float>(rateHz);

    // Wind is endless noise, so it is rendered past the loop point and crossfaded onto its head.
    const float fadeSeconds = 2.5f;
    Sound wind(rateHz, loopSeconds + fadeSeconds);
    {
        Rng rng(701);
        PinkNoise pink;
        Svf body, whistle, rustle;
        SmoothRandom gust(rng.next(), 2.2f), gustSlow(rng.next(), 5.5f), leaves(rng.next(), 0.012f);
        for (size_t i = 0; i < wind.size(); ++i) {
            const float g = 0.6f * gust.tick(rate) + 0.4f * gustSlow.tick(rate);
            const float p = pink.tick(rng);
            const float w = rng.bipolar();
            // Gust strength g raises brightness and loudness together: the cutoff goes from 220 Hz
            // when still to 870 Hz at full gust, the level from 0.35 to 1.15. The whistle uses g
            // squared and the rustle g cubed, so at half strength they get 0.25 and 0.125 and are
            // mostly kept for the strong gusts.
            float x = body.low(p, 220.0f + 650.0f * g * g, 0.7f, rate) * (0.35f + 0.8f * g);
            x += whistle.bandUnity(p, 520.0f + 260.0f * g, 7.0f, rate) * g * g * 0.35f;
            const float l = leaves.tick(rate);
            x += rustle.high(w, 3200.0f, 0.7f, rate) * g * g * g * l * l * 0.35f;
            wind.data[i] = x;
        }
        // DC is removed here because main() skips that step for loops.
        removeDc(wind);
        crossfadeLoop(wind.data, loopN, static_cast<size_t>(fadeSeconds * rate));
    }

    // Birds and insects are events: render three laps of the same pattern and keep the
    // middle one, so tails and reverb crossing the loop point are already in place.
    Sound life(rateHz, loopSeconds * 3.0f);
    {
        Rng plan(702);
        struct Call {
            float at;
            int kind;
            float gain;
            uint64_t seed;
        };
        // The calls are planned once, each with its own seed, and then replayed from this list in
        // each lap. Drawing from the plan generator during rendering would make the laps differ
        // and break the loop.
        std::vector<Call> calls;
        float t = 0.7f;
        while (t < loopSeconds - 0.5f) {
            calls.push_back({t, plan.integer(0, 3), plan.range(0.12f, 0.3f), plan.next()});
            t += plan.range(2.2f, 4.4f);
        }
        for (int lap = 0; lap < 3; ++lap)
            for (const Call& c : calls) {
                Rng rng(c.seed);
                addBirdCall(life, c.at + loopSeconds * static_cast<float>(lap), rng, c.kind, c.gain);
            }
        // Two crickets at periods that divide the loop, chirping in pulse groups.
        struct Cricket {
            float hz, period, pulseHz;
            int pulses;
            float gain;
        };
        // The periods fit the 20 s loop exactly, 25 chirps for the first cricket and 29 for the
        // second. A period that doesn't divide the loop would leave an uneven gap at the wrap.
        const Cricket crickets[2] = {{4300.0f, 0.8f, 32.0f, 3, 0.05f}, {3800.0f, 20.0f / 29.0f, 26.0f, 4, 0.035f}};
        for (const Cricket& c : crickets) {
            const float life2 = static_cast<float>(life.size()) / rate;
            for (float start = 0.13f; start < life2; start += c.period) {
                // The loudness swell repeats every 10 s, twice per loop, so it too is back at the
                // same value when the loop restarts.
                const float swell = 0.6f + 0.4f * std::sin(kTwoPi * start / loopSeconds * 2.0f);
                for (int p = 0; p < c.pulses; ++p) {
                    const size_t at = life.index(start + static_cast<float>(p) / c.pulseHz);
                    const size_t n = life.index(0.6f / c.pulseHz);
                    for (size_t i = 0; i < n && at + i < life.size(); ++i) {
                        const float tt = life.time(i);
                        life.data[at + i] += std::sin(kTwoPi * c.hz * tt) * envHump(tt, 0.0f, 0.6f / c.pulseHz, 0.4f) * c.gain * swell;
                    }
                }
            }
        }
        Biquad distance = Biquad::lowpass(6000.0f, 0.7f, rate);
        for (float& x : life.data) x = distance(x);
        reverb(life, {.size = 0.8f, .damping = 0.5f, .wet = 0.5f, .dry = 0.8f, .predelay = 0.04f, .spread = 1.4f});
    }

    Sound out(rateHz, loopSeconds);
    // Reading life from loopN takes the second lap. Its opening already holds the tails of the
    // first lap, which match the tails its own end would have produced.
    for (size_t i = 0; i < loopN; ++i) out.data[i] = wind.data[i] * 0.55f + life.data[loopN + i];
    return out;
}

// Menu music: 8 bars at 120 bpm (16 s) in D minor, i-VI-III-VII then iv-V back home.
Sound menuMusic()
{
    const int rateHz = kLoopRate;
    const float beat = 0.5f;
    // 32 beats of half a second make 16 s, or 705600 samples. The eight bars of four beats below
    // and the melody's last note, at beat 31 with length 1, fill exactly this span.
    const float loopSeconds = 32.0f * beat;
    const size_t loopN = static_cast<size_t>(loopSeconds * static_cast<float>(rateHz));
    Sound mix(rateHz, loopSeconds * 3.0f);

    // MIDI notes, one row per bar. Inversions are chosen so that neighbouring chords share notes
    // or move by small steps; from the first to the second bar just two voices move, each by a
    // semitone.
    const float chords[8][4] = {{57, 62, 65, 69}, {58, 62, 65, 70}, {57, 60, 65, 69}, {55, 60, 64, 67},
                                {57, 62, 65, 69}, {58, 62, 65, 70}, {55, 58, 62, 67}, {57, 61, 64, 69}};
    const float roots[8] = {38, 34, 41, 36, 38, 34, 43, 45};
    struct Note {
        float beat, len, midi;
    };
    const std::vector<Note> melody = {
        {0, 1.5f, 74},  {1.5f, 0.5f, 69}, {2, 1, 74},     {3, 1, 76},     // Dm
        {4, 2, 77},     {6, 1, 76},       {7, 1, 74},                     // Bb
        {8, 1.5f, 72},  {9.5f, 0.5f, 69}, {10, 1, 72},    {11, 1, 77},    // F
        {12, 3, 76},                                                      // C
        {16, 1.5f, 74}, {17.5f, 0.5f, 69}, {18, 1, 74},   {19, 1, 77},    // Dm
        {20, 2, 79},    {22, 1, 77},      {23, 1, 74},                    // Bb
        {24, 1, 79},    {25, 1, 77},      {26, 1, 74},    {27, 1, 70},    // Gm
        {28, 2, 73},    {30, 1, 76},      {31, 1, 69},                    // A
    };

    for (int lap = 0; lap < 3; ++lap) {
        const float lapStart = loopSeconds * static_cast<float>(lap);
        for (int bar = 0; bar < 8; ++bar) {
            const float barStart = lapStart + static_cast<float>(bar) * 4.0f * beat;
            // A pad is held for 1.9 s and then takes up to 2.8 s to die, so it sounds well into
            // the following bars. This overlap across the loop point is one reason three laps are
            // rendered.
            for (float n : chords[bar]) mix.mix(pad(midiToHz(n), 4.0f * beat - 0.1f, rateHz), barStart, 0.11f);
            // Bass: root, a push on the "and" of two, the fifth on three.
            const float r = roots[bar];
            mix.mix(pluck(midiToHz(r), 0.5f, 0.7f, rateHz), barStart, 0.34f);
            mix.mix(pluck(midiToHz(r), 0.3f, 0.7f, rateHz), barStart + 1.5f * beat, 0.22f);
            mix.mix(pluck(midiToHz(r + 7), 0.4f, 0.7f, rateHz), barStart + 2.0f * beat, 0.26f);
            // A quiet arpeggio over the chord in eighths.
            const int order[8] = {0, 1, 2, 3, 2, 1, 2, 3};
            for (int e = 0; e < 8; ++e)
                mix.mix(pluck(midiToHz(chords[bar][order[e]] + 12.0f), 0.22f, 1.1f, rateHz), barStart + static_cast<float>(e) * 0.5f * beat,
                        e % 2 == 0 ? 0.07f : 0.05f);
            // Light percussion: soft kick, shaker eighths, a hand drum answering on the off-beat.
            mix.mix(kick(rateHz, 0.45f), barStart, 1.0f);
            mix.mix(kick(rateHz, 0.3f), barStart + 2.0f * beat, 1.0f);
            // Seeds depend on the position in the bar, not the lap: every lap must be identical.
            const auto seed = static_cast<uint64_t>(900 + bar * 16);
            for (int e = 0; e < 8; ++e)
                mix.mix(shaker(seed + static_cast<uint64_t>(e), rateHz, e % 2 ? 0.09f : 0.05f), barStart + static_cast<float>(e) * 0.5f * beat, 1.0f);
            mix.mix(handDrum(seed + 8, 190.0f, rateHz, 0.18f), barStart + 1.5f * beat, 1.0f);
            mix.mix(handDrum(seed + 9, 150.0f, rateHz, 0.2f), barStart + 3.5f * beat, 1.0f);
        }
        for (size_t k = 0; k < melody.size(); ++k) {
            const Note& n = melody[k];
            // Notes are held for 92% of their written length, leaving a slight articulation
            // between them. The seed depends on the position in the melody and not on the lap, as
            // with the percussion.
            mix.mix(flute(700 + k, midiToHz(n.midi), n.len * beat * 0.92f, rateHz), lapStart + n.beat * beat, 0.26f);
        }
    }
    removeDc(mix);
    // The reverb runs over all three laps before the middle one is cut out. If it ran after the
    // cut, the loop would start in a dry room and its last echoes would be lost at the wrap.
    reverb(mix, {.size = 0.84f, .damping = 0.45f, .wet = 0.35f, .dry = 0.9f, .predelay = 0.02f, .spread = 1.3f});
    Sound out(rateHz, loopSeconds);
    for (size_t i = 0; i < loopN; ++i) out.data[i] = mix.data[loopN + i];
    softClip(out.data, 1.2f);
    return out;
}

// ======================================================================

struct Entry {
    // The name serves as the output file name without extension and as the text that filters are
    // matched against. Several names contain spaces, so a full name has to be quoted in a shell.
    const char* name;
    std::function<Sound()> make;
    // True for sounds that must wrap without a seam. main() then leaves their ends alone, and the
    // builder has to take care of DC itself.
    bool loop;
};

} // namespace

// Picks the wanted entries, then for each one renders the sound, cleans its edges, normalises it
// and writes it. The exit code is 2 for missing arguments, 1 if a file couldn't be written and 0
// otherwise, including when no name matched the filters.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [NAME_FILTER...]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = std::filesystem::path(argv[1]) / "Sound";
    // Creates missing parent folders too and accepts a folder that already exists. Other failures
    // throw, so an unusable output path stops the run before time is spent on rendering.
    std::filesystem::create_directories(out);

    // The builders share no state and each one seeds its own generators. The order here therefore
    // affects the order of writing alone, and a filtered run renders the same audio as a full one.
    const std::vector<Entry> entries = {
        {"Button Click2", buttonClick, false},
        {"Slow Bullet shoot sound effect1", slowBullet, false},
        {"Gun Loading1", gunLoading, false},
        {"EnvironmentSound", environment, true},
        {"head hit", headHit, false},
        {"EnemyDeathSound1", enemyDeath1, false},
        {"EnemyDeathSound2", enemyDeath2, false},
        {"RifleStarting", rifleStarting, false},
        {"DragonovStarting", dragonovStarting, false},
        {"HawkStarting", hawkStarting, false},
        {"MK11Starting", mk11Starting, false},
        {"MiniStarting", miniStarting, false},
        {"Bullet hits the metal", metalRicochet, false},
        {"rocket launch", rocketLaunch, false},
        {"NearExplosionA", nearExplosion, false},
        {"RifleShot", rifleShot, false},
        {"DragonovShot", dragonovShot, false},
        {"HawkShot", hawkShot, false},
        {"MK11Shot", mk11Shot, false},
        {"MiniShot", miniShot, false},
        {"HeadshotStinger", headshotStinger, false},
        {"BodyshotStinger", bodyshotStinger, false},
        {"MissionComplete", missionComplete, false},
        {"MissionFail", missionFail, false},
        {"Coin", coin, false},
        {"DeerHit", deerHit, false},
        {"CheetahHit", cheetahHit, false},
        {"CrocodileHit", crocodileHit, false},
        {"HippoHit", hippoHit, false},
        {"BuffaloHit", buffaloHit, false},
        {"MenuMusic", menuMusic, true},
    };

    int failures = 0;
    for (const Entry& e : entries) {
        if (argc > 2) {
            bool wanted = false;
            // Matching is by case-sensitive substring, and one hit is enough. "Shot" selects the
            // five rifle shots, while "shot" selects HeadshotStinger and BodyshotStinger. An empty
            // filter matches all names.
            for (int a = 2; a < argc; ++a) wanted = wanted || std::string(e.name).find(argv[a]) != std::string::npos;
            if (!wanted) continue;
        }
        Sound s = e.make();
        // Fading the ends of a loop would put a dip in the sound each time it wraps, so this step
        // is for one-shots. Their 1 ms fade-in is why many builders start a little after zero.
        if (!e.loop) {
            removeDc(s);
            fadeEdges(s, 0.001f, 0.01f);
        }
        // Levelling comes last because DC removal and fades can change the peak. It also means
        // that gains inside a builder set the balance between its layers, not how loud the
        // finished file is.
        normalizePeak(s.data, -1.0f);
        const std::filesystem::path file = out / (std::string(e.name) + ".ogg");
        if (!writeOgg(file.string(), s)) {
            std::fprintf(stderr, "failed to write %s\n", file.string().c_str());
            // A failed write is counted and the run continues, so one bad file doesn't cost the
            // remaining sounds.
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
