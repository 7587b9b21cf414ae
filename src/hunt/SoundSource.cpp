/*
 * Each call adds another source component to the owner and returns its pointer, through which the
 * caller can start playback or change the volume later.
 */
#include "hunt/SoundSource.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

engine::AudioSource* AddSoundSource(engine::GameObject& owner, std::shared_ptr<engine::AudioClip> clip,
                                    float volume, bool loop) {
  auto* s = owner.AddComponent<engine::AudioSource>();
  s->clip = std::move(clip);
  s->playOnAwake = false;
  s->loop = loop;
  s->volume = volume;
  s->spatialBlend = 1;
  s->minDistance = 1;
  s->maxDistance = 500;
  s->Stop();
  return s;
}
