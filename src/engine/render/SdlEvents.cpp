/*
 * Holds the listeners in one vector that is not modified once it is in place. Insert and both
 * forms of Remove fill a new vector and swap it in, while Dispatch walks the one it picked up at
 * its start.
 */
#include "render/SdlEvents.h"

namespace engine {

// Created on the first call, so a static initialiser in another source file can already add
// listeners.
std::shared_ptr<const std::vector<SdlEvents::Entry>>& SdlEvents::List() {
  static std::shared_ptr<const std::vector<Entry>> list = std::make_shared<std::vector<Entry>>();
  return list;
}

int SdlEvents::Insert(const void* owner, Listener listener) {
  static int nextId = 1;
  auto next = std::make_shared<std::vector<Entry>>(*List());
  const int id = nextId++;
  next->push_back({id, owner, std::move(listener)});
  List() = std::move(next);
  return id;
}

int SdlEvents::Add(Listener listener) {
  return Insert(nullptr, std::move(listener));
}
void SdlEvents::Add(const void* owner, Listener listener) {
  Insert(owner, std::move(listener));
}

void SdlEvents::Remove(int id) {
  auto next = std::make_shared<std::vector<Entry>>();
  for (const Entry& e : *List())
    if (e.id != id) next->push_back(e);
  List() = std::move(next);
}

void SdlEvents::Remove(const void* owner) {
  // Listeners added by id are stored with a null owner; without this return, a null here would
  // remove them all.
  if (!owner) return;
  auto next = std::make_shared<std::vector<Entry>>();
  for (const Entry& e : *List())
    if (e.owner != owner) next->push_back(e);
  List() = std::move(next);
}

void SdlEvents::Dispatch(const SDL_Event& event) {
  // Holding the pointer also keeps a listener alive while it removes itself.
  const auto snapshot = List();  // a listener may add or remove
  for (const Entry& e : *snapshot) e.listener(event);
}

std::size_t SdlEvents::Count() {
  return List()->size();
}

}  // namespace engine
