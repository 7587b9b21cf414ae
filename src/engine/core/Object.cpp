#include "core/Object.h"

namespace engine {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct SlotTable {
  // Slot 0 stays unused so that a zero handle is always empty.
  std::vector<Slot> slots{Slot{}};
  std::vector<std::uint32_t> free;
  std::size_t live = 0;
};

// Never destroyed: scenes held by other statics (the prefab templates) are torn down after
// this file's statics at exit, and their objects still give their slots back.
SlotTable& Table() {
  static SlotTable* table = new SlotTable;
  return *table;
}

}  // namespace

Object::Object() { Acquire(); }
Object::Object(const Object&) { Acquire(); }

void Object::Acquire() {
  SlotTable& t = Table();
  if (!t.free.empty()) {
    slot_ = t.free.back();
    t.free.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back(Slot{});
  }
  t.slots[slot_].object = this;
  generation_ = t.slots[slot_].generation;
  ++t.live;
}

Object::~Object() {
  SlotTable& t = Table();
  Slot& s = t.slots[slot_];
  s.object = nullptr;
  ++s.generation;
  t.free.push_back(slot_);
  --t.live;
}

Object* Object::Lookup(std::uint32_t slot, std::uint32_t generation) {
  const SlotTable& t = Table();
  if (slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[slot];
  return s.generation == generation ? s.object : nullptr;
}

std::size_t Object::LiveCount() { return Table().live; }

}  // namespace engine
