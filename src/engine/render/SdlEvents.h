#pragma once
#include <SDL2/SDL_events.h>

#include <functional>

#include "engine/core/Event.h"

namespace engine {

// The one place SDL events go through: whoever pumps SDL's queue calls Dispatch for every
// event, and each layer that cares (window, input, audio) subscribes once. Main thread only.
class SdlEvents {
 public:
  static void Add(const void* owner, std::function<void(const SDL_Event&)> handler) {
    Hub().Add(owner, "sdl", std::move(handler));
  }
  // Removes every handler of this owner.
  static void Remove(const void* owner) { Hub().RemoveAll(owner); }
  static void Dispatch(const SDL_Event& event) { Hub().Raise(event); }

 private:
  static Event<const SDL_Event&>& Hub() {
    static Event<const SDL_Event&> hub;
    return hub;
  }
};

}  // namespace engine
