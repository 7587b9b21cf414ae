#pragma once
#include <SDL2/SDL_mixer.h>

namespace engine {

// The mixer functions the audio code calls, one list for the table and for both ways of
// filling it.
#define TALLGRASS_MIXER_FUNCTIONS(X)                                                          \
  X(Init) X(Quit) X(OpenAudio) X(CloseAudio) X(QuerySpec) X(AllocateChannels)                 \
  X(LoadWAV_RW) X(LoadMUS) X(FreeChunk) X(FreeMusic) X(PlayChannelTimed) X(PlayMusic)         \
  X(HaltChannel) X(HaltMusic) X(Pause) X(Resume) X(Paused) X(PauseMusic) X(ResumeMusic) X(PausedMusic)       \
  X(Playing) X(PlayingMusic) X(SetMusicPosition) X(Volume) X(VolumeMusic) X(SetPanning)

// The mixer as a table of functions. On the desktop the library is opened when the sound
// device opens, after the first frame is shown: linked in the ordinary way it and what it
// brings (a synthesiser, several sound servers' clients, GLib) were mapped and relocated
// before main() ran. The browser build links it in.
struct MixerApi {
#define TALLGRASS_MIXER_MEMBER(name) decltype(&Mix_##name) name = nullptr;
  TALLGRASS_MIXER_FUNCTIONS(TALLGRASS_MIXER_MEMBER)
#undef TALLGRASS_MIXER_MEMBER
};

// The mixer, loaded on the first call; null (one log line, the first time) where the library
// or one of its functions is missing, and the game runs silent.
const MixerApi* Mixer();
// How the audio system finds the mixer (tests hand it one that is missing).
using MixerSource = const MixerApi* (*)();

}  // namespace engine
