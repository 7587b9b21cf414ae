/*
 * Opens the sound device and drives the sources' clocks, with the mixer following their state.
 * BeginFrame opens the device once a frame has ended and applies or lifts the hold; Animate then
 * moves the clocks, ends finished voices, takes back idle channels and refreshes volume and
 * balance. Calls from sources come in between through Start, Halt, SetPaused and Seek, which do
 * nothing until the device is open. channelTaken_ is indexed by mixer channel number, and
 * musicOwner_ names the source whose main voice uses the one music stream.
 */
#include "audio/AudioSystem.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Transform.h"

namespace engine {
namespace {
constexpr int kFirstChannels = 16;

// Rounds to the mixer's scale of 0 to 128: 0.6 gives 76.8, so 77.
int MixVolume(float v) {
  return static_cast<int>(std::lround(Clamp01(v) * MIX_MAX_VOLUME));
}
}  // namespace

// Headless runs never open a device.
AudioSystem::AudioSystem(bool headless, MixerSource mixer) : source_(mixer), tried_(headless) {}

void AudioSystem::OpenDevice() {
  if (tried_) return;
  // Set before the attempt, so a failure is not tried again on each later frame.
  tried_ = true;
  mix_ = source_();
  if (!mix_) return;  // the loader said why
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Write("audio: no sound device (", SDL_GetError(), "); running silent");
    return;
  }
  // Kept apart from open_ so that the destructor undoes just the steps that succeeded: if
  // OpenAudio fails, SDL's audio is still shut down but no device is closed.
  sdlAudio_ = true;
  mix_->Init(MIX_INIT_OGG);
  // The device runs at the generated sounds' rate, so nothing is resampled (SDL_mixer 2.6 also
  // drops the last few milliseconds of an Ogg file it resamples into a chunk).
  if (mix_->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Write("audio: the sound device cannot be opened (", Mix_GetError(), "); running silent");
    return;
  }
  open_ = true;
  channelTaken_.assign(static_cast<std::size_t>(mix_->AllocateChannels(kFirstChannels)), 0);
  SoundWhatPlays();
}

// What started before the device opened (the first frame's sounds) starts sounding now: the
// clips are decoded for the device as they start.
void AudioSystem::SoundWhatPlays() {
  const std::vector<Ref<AudioSource>> sources = sources_;
  for (const Ref<AudioSource>& r : sources) {
    AudioSource* s = r.get();
    if (!s || !s->isActiveAndEnabled()) continue;
    AudioSource::Playback& st = s->state_;
    if (st.playing) {
      Start(*s, st.main, s->loop);
      // Start plays from the beginning, so a streamed clip is moved on to the time its clock has
      // reached.
      Seek(st.main);
    }
    for (AudioSource::Voice& v : st.oneShots) Start(*s, v, false);
    // Start does not look at the source's pause state, so pausing has to follow it.
    if (st.paused) {
      SetPaused(st.main, true);
      for (AudioSource::Voice& v : st.oneShots) SetPaused(v, true);
    }
  }
}

// A frame has been shown by the next one's start: a run of one frame never needs the device.
void AudioSystem::EndFrame() {
  frameShown_ = true;
}

AudioSystem::~AudioSystem() {
  for (const Ref<AudioSource>& r : sources_)
    if (AudioSource* s = r.get()) s->Stop();
  // Playback halts first, then the decoded data is freed while the mixer is still open, and the
  // device closes last.
  if (open_) {
    mix_->HaltChannel(-1);
    mix_->HaltMusic();
    AudioClip::ReleaseDeviceData();
    mix_->CloseAudio();
  }
  if (sdlAudio_) {
    mix_->Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

AudioSystem* AudioSystem::Current() {
  return Runtime::HasCurrent() ? Runtime::Current().Get<AudioSystem>() : nullptr;
}

void AudioSystem::Add(AudioSource& source) {
  // A source listed twice would have its clock advanced twice a frame.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
    sources_.emplace_back(&source);
}

void AudioSystem::Remove(AudioSource& source) {
  std::erase_if(sources_, [&](const Ref<AudioSource>& r) { return !r || r.get() == &source; });
}

const Transform* AudioSystem::Listener() const {
  GameObject* g = listener_.get();
  // The cached object also has to be still active and still tagged; if not, the lookup runs again,
  // on each call for as long as no camera is found.
  if (!g || !g->activeInHierarchy() || g->tag != "MainCamera") {
    listener_ = SceneManager::HasActiveScene() ? GameObject::FindWithTag("MainCamera") : nullptr;
    g = listener_.get();
  }
  return g ? &g->transform() : nullptr;
}

int AudioSystem::TakeChannel() {
  for (std::size_t c = 0; c < channelTaken_.size(); ++c) {
    // The flag keeps a finished channel reserved until its voice lets go of it, so a voice's
    // number cannot come to mean another voice's sound.
    if (!channelTaken_[c] && !mix_->Playing(static_cast<int>(c))) {
      channelTaken_[c] = 1;
      return static_cast<int>(c);
    }
  }
  const int have = static_cast<int>(channelTaken_.size());
  if (have >= kMaxChannels) {
    if (!toldChannels_) {
      toldChannels_ = true;
      Log::Write("audio: all ", kMaxChannels, " channels are sounding; further sounds are dropped");
    }
    return -1;
  }
  // With 16 channels taken the pool grows to 32 and the voice gets channel 16, the first new one.
  // The lower bound covers a pool of 0, which doubling would never enlarge.
  const int now = mix_->AllocateChannels(std::min(kMaxChannels, std::max(have * 2, kFirstChannels)));
  channelTaken_.resize(static_cast<std::size_t>(now), 0);
  if (now <= have) return -1;
  channelTaken_[static_cast<std::size_t>(have)] = 1;
  return have;
}

void AudioSystem::Start(AudioSource& source, AudioSource::Voice& voice, bool loop) {
  if (!open_ || !voice.clip) return;
  AudioClip& clip = *voice.clip;
  // The mixer plays one music stream at a time. It counts as free when its owner is gone or the
  // owner's main voice no longer streams; otherwise a long clip falls through to a decoded
  // channel.
  const bool musicFree = !musicOwner_ || !musicOwner_->state_.main.music;
  // The address comparison admits just the source's own main voice, so one-shots go to channels
  // however long they are.
  if (clip.streamed() && musicFree && &voice == &source.state_.main) {
    if (auto* music = static_cast<Mix_Music*>(clip.music(*mix_))) {
      if (mix_->PlayMusic(music, loop ? -1 : 0) == 0) {
        voice.music = true;
        musicOwner_ = &source;
        Apply(source, voice);
        if (held_) mix_->PauseMusic();
        return;
      }
    }
  }
  Mix_Chunk* chunk = clip.chunk(*mix_);
  if (!chunk) return;
  const int c = TakeChannel();
  if (c < 0) return;
  // A loop count of -1 repeats without end and 0 plays once; the last -1 sets no time limit. On
  // failure the channel goes back to the pool.
  if (mix_->PlayChannelTimed(c, chunk, loop ? -1 : 0, -1) < 0) {
    channelTaken_[static_cast<std::size_t>(c)] = 0;
    return;
  }
  voice.channel = c;
  Apply(source, voice);
  // A sound started during a hold is paused at once, and Hold resumes it when the hold ends.
  if (held_) mix_->Pause(c);
}

void AudioSystem::Halt(AudioSource::Voice& voice) {
  if (!open_) return;
  if (voice.channel >= 0) {
    mix_->HaltChannel(voice.channel);
    channelTaken_[static_cast<std::size_t>(voice.channel)] = 0;
    voice.channel = -1;
  }
  if (voice.music) {
    mix_->HaltMusic();
    musicOwner_.reset();
    voice.music = false;
  }
}

void AudioSystem::SetPaused(AudioSource::Voice& voice, bool paused) {
  if (!open_) return;
  // While everything is held a resume waits for the hold to end (Hold resumes it then).
  if (voice.channel >= 0) {
    if (paused)
      mix_->Pause(voice.channel);
    else if (!held_)
      mix_->Resume(voice.channel);
  }
  if (voice.music) {
    if (paused)
      mix_->PauseMusic();
    else if (!held_)
      mix_->ResumeMusic();
  }
}

void AudioSystem::Seek(AudioSource::Voice& voice) {
  if (open_ && voice.music) mix_->SetMusicPosition(voice.time);
}

void AudioSystem::Apply(const AudioSource& source, AudioSource::Voice& voice) {
  const float v = source.EffectiveVolume(voice.volumeScale);
  if (voice.music) {
    mix_->VolumeMusic(MixVolume(v));
    return;
  }
  if (voice.channel < 0) return;
  mix_->Volume(voice.channel, MixVolume(v));
  // Balance comes from how far the source lies along the listener's right axis. Directly to the
  // right with spatialBlend 0.5, pan is 0.5, so left is 128 and right stays 255: the far side is
  // lowered and the near one is not raised.
  float pan = 0;  // -1 left .. 1 right
  const Transform* listener = source.spatialBlend > 0 ? Listener() : nullptr;
  if (listener) {
    const Vec3 to = source.transform().position() - listener->position();
    // At almost the same place there is no direction to normalise, so the sound stays centred.
    if (glm::length(to) > 1e-4f)
      pan = std::clamp(glm::dot(glm::normalize(to), listener->right()), -1.0f, 1.0f) *
            Clamp01(source.spatialBlend);
  }
  const auto left = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - pan)));
  const auto right = static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + pan)));
  mix_->SetPanning(voice.channel, left, right);
}

void AudioSystem::Hold(bool hold) {
  // Has to change before the loop below, because SetPaused resumes nothing while held_ is set.
  held_ = hold;
  if (!open_) return;
  if (hold) {
    mix_->Pause(-1);
    mix_->PauseMusic();
    return;
  }
  // Resume only what the game has not paused itself.
  for (const Ref<AudioSource>& r : sources_) {
    AudioSource* s = r.get();
    if (!s || s->state_.paused) continue;
    SetPaused(s->state_.main, false);
    for (AudioSource::Voice& v : s->state_.oneShots) SetPaused(v, false);
  }
}

void AudioSystem::BeginFrame() {
  if (frameShown_) OpenDevice();
  const Runtime& rt = Runtime::Current();
  const bool hold = !rt.focused || rt.suspended > 0;
  if (hold != held_) Hold(hold);
}

void AudioSystem::Advance(AudioSource& s, float dt) {
  AudioSource::Playback& st = s.state_;
  // The device may finish a channel early (scaled time running slower than real time): the
  // channel goes back to the pool and the state plays on until its clock runs out.
  auto reclaim = [&](AudioSource::Voice& v) {
    if (open_ && v.channel >= 0 && !mix_->Playing(v.channel)) {
      channelTaken_[static_cast<std::size_t>(v.channel)] = 0;
      v.channel = -1;
    }
    if (open_ && v.music && !mix_->PlayingMusic()) {
      v.music = false;
      musicOwner_.reset();
    }
  };
  if (st.playing && !st.paused) {
    AudioSource::Voice& v = st.main;
    v.time += dt;
    const float length = v.clip ? v.clip->length() : 0;
    // A looping clip keeps the overshoot: with length 2, time 1.9 and dt 0.3 it goes on at 0.2.
    // The length test keeps fmod from dividing by zero.
    if (v.time >= length) {
      if (s.loop && length > 0) {
        v.time = std::fmod(v.time, length);
      } else {
        Halt(v);
        st.main = AudioSource::Voice{};
        st.playing = false;
      }
    }
  }
  if (!st.paused) {
    for (AudioSource::Voice& v : st.oneShots) v.time += dt;
    // Halting is a pass of its own before the erase, since an erased voice takes its channel
    // number with it.
    for (AudioSource::Voice& v : st.oneShots)
      if (v.time >= v.clip->length()) Halt(v);
    std::erase_if(st.oneShots,
                  [](const AudioSource::Voice& v) { return v.time >= v.clip->length(); });
  }
  if (!open_) return;
  // Runs after the clocks, so voices that just ended are already halted. The mixer counts a paused
  // channel as playing, so a pause does not cost a voice its channel.
  reclaim(st.main);
  for (AudioSource::Voice& v : st.oneShots) reclaim(v);
  if (st.main.channel >= 0 || st.main.music) Apply(s, st.main);
  for (AudioSource::Voice& v : st.oneShots)
    if (v.channel >= 0) Apply(s, v);
}

void AudioSystem::Animate(float dt) {
  if (held_) return;
  std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
  // Iterates over a copy, so the loop stays valid even if sources_ changes during it.
  const std::vector<Ref<AudioSource>> sources = sources_;
  for (const Ref<AudioSource>& r : sources)
    if (AudioSource* s = r.get(); s && s->isActiveAndEnabled()) Advance(*s, dt);
}

}  // namespace engine
