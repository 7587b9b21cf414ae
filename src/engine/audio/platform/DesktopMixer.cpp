#include <SDL2/SDL_loadso.h>

#include "audio/Mixer.h"
#include "core/Log.h"

namespace engine {
namespace {

// Debian's name for the library the headers come from (SDL2_mixer 2.x).
constexpr const char* kLibrary = "libSDL2_mixer-2.0.so.0";

const MixerApi* Load() {
  static MixerApi api;
  // Never unloaded: the mixer may keep threads and decoder libraries of its own.
  void* lib = SDL_LoadObject(kLibrary);
  if (!lib) {
    Log::Write("audio: ", kLibrary, " cannot be loaded (", SDL_GetError(), "); running silent");
    return nullptr;
  }
  bool whole = true;
#define TALLGRASS_MIXER_FIND(name)                                                          \
  api.name = reinterpret_cast<decltype(api.name)>(SDL_LoadFunction(lib, "Mix_" #name));     \
  if (!api.name) {                                                                          \
    Log::Write("audio: ", kLibrary, " has no Mix_" #name "; running silent");               \
    whole = false;                                                                          \
  }
  TALLGRASS_MIXER_FUNCTIONS(TALLGRASS_MIXER_FIND)
#undef TALLGRASS_MIXER_FIND
  if (!whole) {
    SDL_UnloadObject(lib);
    return nullptr;
  }
  return &api;
}

}  // namespace

const MixerApi* Mixer() {
  static const MixerApi* const api = Load();
  return api;
}

}  // namespace engine
