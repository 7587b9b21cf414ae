#include "audio/Mixer.h"

namespace engine {

// The browser build links the mixer in: there is nothing to load.
const MixerApi* Mixer() {
  static const MixerApi api = [] {
    MixerApi a;
#define TALLGRASS_MIXER_TAKE(name) a.name = &Mix_##name;
    TALLGRASS_MIXER_FUNCTIONS(TALLGRASS_MIXER_TAKE)
#undef TALLGRASS_MIXER_TAKE
    return a;
  }();
  return &api;
}

}  // namespace engine
