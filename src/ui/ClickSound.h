#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"

// Every menu button clicks with the same sound, played once over whatever the source plays.
inline constexpr const char* kButtonClickSound = "Sound/Button Click2";

inline void PlayClick(const engine::Ref<engine::AudioSource>& source,
                      const std::shared_ptr<engine::AudioClip>& clip) {
  if (source && clip) source->PlayOneShot(clip);
}
