#pragma once
#include <vector>

#include "audio/AudioSource.h"
#include "audio/Mixer.h"
#include "core/Object.h"
#include "core/Runtime.h"

namespace engine {

// The sound device and the clock of every audio source. Sources keep their own state; each
// frame (Animate) this advances them by scaled time, ends clips that ran out and sets each
// sounding channel's volume and balance from the listener. Mixer channels are handed out as
// voices start and the pool doubles when it runs dry. While the window is in the background
// or the game is suspended (an ad covers it) everything holds, device and clocks alike.
// Headless runs, or a machine without the mixer library or a sound device, keep all of the state
// and make no sound.
//
// The device opens as the second frame begins, once the first has been shown: the mixer
// library, the sound server's client and the device cost the first frame time it does not
// need them for. Sources playing by then start sounding when it opens.
class AudioSystem final : public System {
 public:
  explicit AudioSystem(bool headless, MixerSource mixer = &Mixer);
  ~AudioSystem() override;

  static AudioSystem* Current();
  // Loads the mixer and opens the device, once; the frame loop has it done after the first
  // frame.
  void OpenDevice();
  bool deviceOpen() const { return open_; }
  // The mixer, once the device is open; else null.
  const MixerApi* mixer() const { return open_ ? mix_ : nullptr; }
  // Whether everything is held for focus or suspension.
  bool held() const { return held_; }

  void BeginFrame() override;
  void Animate(float dt) override;
  void EndFrame() override;

  // The object tagged "MainCamera", looked up again only when the last one went away.
  const Transform* Listener() const;

  // The sources' side.
  void Add(AudioSource& source);
  void Remove(AudioSource& source);
  void Start(AudioSource& source, AudioSource::Voice& voice, bool loop);
  void Halt(AudioSource::Voice& voice);
  void SetPaused(AudioSource::Voice& voice, bool paused);
  void Seek(AudioSource::Voice& voice);

  static constexpr int kMaxChannels = 256;

 private:
  void Advance(AudioSource& source, float dt);
  void Apply(const AudioSource& source, AudioSource::Voice& voice);
  int TakeChannel();
  void Hold(bool hold);
  void SoundWhatPlays();

  MixerSource source_;
  const MixerApi* mix_ = nullptr;
  bool tried_ = false;
  bool frameShown_ = false;
  bool open_ = false;
  bool sdlAudio_ = false;
  bool held_ = false;
  bool toldChannels_ = false;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<char> channelTaken_;
  Ref<AudioSource> musicOwner_;
  mutable Ref<GameObject> listener_;
};

}  // namespace engine
