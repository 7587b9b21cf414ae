#pragma once
#include <memory>
#include <vector>

#include "audio/AudioClip.h"
#include "core/Component.h"

namespace engine {

// Plays clips from a scene object. The state (playing, paused, time) is kept here and advances
// with scaled game time whether or not a sound device exists, so a headless run sees a clip end
// exactly when a player would. A source with spatialBlend above 0 fades linearly from full
// volume at minDistance to silence at maxDistance from the listener (the object tagged
// "MainCamera"); without a listener it plays at full volume.
//
// In files: {"type": "AudioSource", "clip": "Sound/Button Click2", "volume": 0.6}
class AudioSource final : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // 0..1
  bool loop = false;
  bool playOnAwake = false;  // plays each time the source becomes enabled
  bool mute = false;
  float spatialBlend = 0;  // 0 plain, 1 fully distance-faded
  float minDistance = 1;
  float maxDistance = 500;

  // Starts `clip` from the beginning (stopping it first if it was playing). Nothing for an
  // empty or missing clip, or while the source is disabled.
  void Play();
  // Plays another clip once over whatever plays, at volume × volumeScale; fire and forget.
  void PlayOneShot(std::shared_ptr<AudioClip> oneShot, float volumeScale = 1);
  void Pause();  // the clip and the one-shots hold where they are
  void UnPause();
  void Stop();  // the clip and the one-shots; time goes back to 0

  bool isPlaying() const { return state_.playing && !state_.paused; }
  bool isPaused() const { return state_.playing && state_.paused; }
  // Seconds into `clip`. Setting it moves the state; a decoded clip on a device keeps
  // sounding from where it was (the mixer cannot seek it), a streamed one seeks.
  float time() const { return state_.main.time; }
  void SetTime(float seconds);
  int oneShotsPlaying() const { return static_cast<int>(state_.oneShots.size()); }

  // Distance factor at the listener's current place, 0..1.
  float RollOff() const;
  // What the device gets: volume × volumeScale × roll-off, 0 when muted.
  float EffectiveVolume(float volumeScale = 1) const;

  void OnEnable() override;
  void OnDisable() override;

  // One sound in flight; the audio system's side.
  struct Voice {
    std::shared_ptr<AudioClip> clip;
    float time = 0;
    float volumeScale = 1;
    int channel = -1;  // mixer channel while a device plays it
    bool music = false;
  };

 private:
  friend class AudioSystem;
  // Runtime state: a copy (Instantiate) starts silent instead of sharing mixer channels.
  struct Playback {
    Playback() = default;
    Playback(const Playback&) {}
    Playback& operator=(const Playback&) { return *this; }
    bool playing = false, paused = false;
    Voice main;
    std::vector<Voice> oneShots;
  };
  Playback state_;
};

}  // namespace engine
