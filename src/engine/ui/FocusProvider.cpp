/*
 * Keeps the list of existing providers: the constructor appends, the destructor erases.
 */
#include "ui/FocusProvider.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<FocusProvider*>& Registry() {
  // Created on first use, so static providers can register too.
  static std::vector<FocusProvider*> all;
  return all;
}
}  // namespace

FocusProvider::FocusProvider() {
  Registry().push_back(this);
}
FocusProvider::~FocusProvider() {
  std::erase(Registry(), this);
}
const std::vector<FocusProvider*>& FocusProvider::All() {
  return Registry();
}

}  // namespace engine
