#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace engine {

// A class-wide multicast event. Handlers run in subscription order; raising an empty event
// does nothing. Add and Remove replace the handler list as a whole, so a list being raised
// never changes under the raise (a handler that unsubscribes itself still finishes the round).
//
// A subscription is keyed by (owner, name) the way a delegate is: adding the same key twice
// makes two entries, and Remove takes out the most recent entry with that key.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  void Add(const void* owner, std::string_view name, Handler h) {
    auto next = std::make_shared<List>(list_ ? *list_ : List{});
    next->push_back(Entry{owner, std::string(name), std::move(h)});
    list_ = std::move(next);
  }
  // Removes the newest subscription with this key; nothing when there is none.
  void Remove(const void* owner, std::string_view name) {
    if (!list_) return;
    for (auto it = list_->rbegin(); it != list_->rend(); ++it) {
      if (it->owner == owner && it->name == name) {
        auto next = std::make_shared<List>(*list_);
        next->erase(next->begin() + (std::distance(it, list_->rend()) - 1));
        list_ = next->empty() ? nullptr : std::move(next);
        return;
      }
    }
  }
  // Removes every subscription of this owner.
  void RemoveAll(const void* owner) {
    if (!list_) return;
    auto next = std::make_shared<List>();
    for (const Entry& e : *list_)
      if (e.owner != owner) next->push_back(e);
    list_ = next->empty() ? nullptr : std::move(next);
  }
  void Clear() { list_.reset(); }

  void Raise(Args... args) const {
    const std::shared_ptr<const List> snapshot = list_;
    if (!snapshot) return;
    for (const Entry& e : *snapshot) e.handler(args...);
  }
  void operator()(Args... args) const { Raise(args...); }

  std::size_t Count() const { return list_ ? list_->size() : 0; }
  std::size_t Count(const void* owner, std::string_view name) const {
    std::size_t n = 0;
    if (list_)
      for (const Entry& e : *list_) n += (e.owner == owner && e.name == name);
    return n;
  }
  bool Empty() const { return Count() == 0; }

 private:
  struct Entry {
    const void* owner;
    std::string name;
    Handler handler;
  };
  using List = std::vector<Entry>;
  std::shared_ptr<const List> list_;
};

}  // namespace engine
