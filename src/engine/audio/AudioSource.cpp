/*
 * Keeps a source's playback state and mirrors it to the AudioSystem when there is one, so the
 * state stays right without a sound device. A Voice carries its own channel number or music flag,
 * which the system's Start fills in and its Halt clears; a voice therefore has to be halted before
 * it is overwritten. The system also advances the clocks, which is why enabling a source signs it
 * up there.
 */
#include "audio/AudioSource.h"

#include <algorithm>

#include "audio/AudioSystem.h"
#include "core/FieldTraits.h"
#include "core/GameObject.h"
#include "core/Transform.h"

namespace engine {
namespace {
const bool registered = Register<AudioSource>("AudioSource", [](TypeBuilder<AudioSource>& t) {
  t.Field("clip", &AudioSource::clip);
  t.Field("volume", &AudioSource::volume);
  t.Field("loop", &AudioSource::loop);
  t.Field("playOnAwake", &AudioSource::playOnAwake);
  t.Field("mute", &AudioSource::mute);
  t.Field("spatialBlend", &AudioSource::spatialBlend);
  t.Field("minDistance", &AudioSource::minDistance);
  t.Field("maxDistance", &AudioSource::maxDistance);
  t.Op("Play", &AudioSource::Play);
  t.Op("Stop", &AudioSource::Stop);
  t.Op("Pause", &AudioSource::Pause);
  t.Op("UnPause", &AudioSource::UnPause);
});

bool Playable(const std::shared_ptr<AudioClip>& c) {
  return c && !c->missing() && c->length() > 0;
}
}  // namespace

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;  // a disabled source stays silent, as it would on a device
  AudioSystem* sys = AudioSystem::Current();
  // Halting needs the old voice's channel number, so it comes before the reset; otherwise the
  // channel would sound on and stay marked as taken.
  if (sys) sys->Halt(state_.main);
  state_.main = Voice{};
  state_.playing = state_.paused = false;
  if (!Playable(clip)) return;
  state_.main.clip = clip;
  state_.playing = true;
  if (sys) sys->Start(*this, state_.main, loop);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale) {
  if (!isActiveAndEnabled() || !Playable(oneShot)) return;
  Voice v;
  v.clip = std::move(oneShot);
  v.volumeScale = volumeScale;
  if (AudioSystem* sys = AudioSystem::Current()) {
    sys->Start(*this, v, false);
    // A one-shot added to a paused source has to wait with the others; UnPause resumes them
    // together.
    if (state_.paused) sys->SetPaused(v, true);
  }
  state_.oneShots.push_back(std::move(v));
}

void AudioSource::Pause() {
  if (!state_.playing && state_.oneShots.empty()) return;
  state_.paused = true;
  if (AudioSystem* sys = AudioSystem::Current()) {
    sys->SetPaused(state_.main, true);
    for (Voice& v : state_.oneShots) sys->SetPaused(v, true);
  }
}

void AudioSource::UnPause() {
  if (!state_.paused) return;
  state_.paused = false;
  if (AudioSystem* sys = AudioSystem::Current()) {
    sys->SetPaused(state_.main, false);
    for (Voice& v : state_.oneShots) sys->SetPaused(v, false);
  }
}

void AudioSource::Stop() {
  if (AudioSystem* sys = AudioSystem::Current()) {
    sys->Halt(state_.main);
    for (Voice& v : state_.oneShots) sys->Halt(v);
  }
  state_.main = Voice{};
  state_.oneShots.clear();
  state_.playing = state_.paused = false;
}

void AudioSource::SetTime(float seconds) {
  if (!state_.main.clip) return;
  state_.main.time = std::clamp(seconds, 0.0f, state_.main.clip->length());
  if (AudioSystem* sys = AudioSystem::Current()) sys->Seek(state_.main);
}

// With minDistance 10, maxDistance 110 and a listener 35 away, fade is 1 - 25/100 = 0.75; a
// spatialBlend of 0.5 gives 0.875. Testing maxDistance first keeps the division from being reached
// when the two distances are equal.
float AudioSource::RollOff() const {
  if (spatialBlend <= 0) return 1;
  const AudioSystem* sys = AudioSystem::Current();
  const Transform* listener = sys ? sys->Listener() : nullptr;
  if (!listener) return 1;
  const float d = glm::distance(transform().position(), listener->position());
  float fade = 1;
  if (d >= maxDistance)
    fade = 0;
  else if (d > minDistance)
    fade = 1 - (d - minDistance) / (maxDistance - minDistance);
  return Lerp(1, fade, Clamp01(spatialBlend));
}

float AudioSource::EffectiveVolume(float volumeScale) const {
  if (mute) return 0;
  // The scale applies after volume is clamped, so 0.4 at scale 2 gives 0.8 up close, while 0.8 at
  // scale 2 stops at 1.
  return Clamp01(Clamp01(volume) * volumeScale * RollOff());
}

void AudioSource::OnEnable() {
  if (AudioSystem* sys = AudioSystem::Current()) sys->Add(*this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  // Stop comes first, as a removed source is no longer advanced and its channels would not be
  // reclaimed.
  Stop();
  if (AudioSystem* sys = AudioSystem::Current()) sys->Remove(*this);
}

}  // namespace engine
