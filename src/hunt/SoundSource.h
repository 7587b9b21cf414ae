#pragma once
#include <memory>

namespace engine {
class AudioClip;
class AudioSource;
class GameObject;
}  // namespace engine

// Adds a stopped audio source for an effect or the ambience: the clip, no play on creation,
// the volume given, looping or not, and a linear roll-off from the listener.
engine::AudioSource* AddSoundSource(engine::GameObject& owner, std::shared_ptr<engine::AudioClip> clip,
                                    float volume, bool loop);
