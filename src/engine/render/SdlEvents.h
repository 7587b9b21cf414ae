#pragma once
#include <SDL.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Every SDL event the window pumps, handed to whoever listens (input devices, audio, the
// window's own bookkeeping). It lives in render rather than app so that input, a lower folder,
// can subscribe. Listeners run in the order they were added; the list is replaced as a whole on
// change, so adding or removing during a dispatch takes effect from the next event.
class SdlEvents {
 public:
  using Listener = std::function<void(const SDL_Event&)>;
  // Returns an id for Remove; never 0.
  static int Add(Listener listener);
  static void Remove(int id);
  // Keyed by an owner (a system or component): Remove(owner) takes out all of its listeners.
  static void Add(const void* owner, Listener listener);
  static void Remove(const void* owner);
  static void Dispatch(const SDL_Event& event);
  static std::size_t Count();

 private:
  struct Entry {
    int id;
    const void* owner;
    Listener listener;
  };
  static std::shared_ptr<const std::vector<Entry>>& List();
  static int Insert(const void* owner, Listener listener);
};

}  // namespace engine
