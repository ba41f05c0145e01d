#pragma once
// A list of callbacks that an outside service raises at a frame boundary (advert events and the
// like), named like engine::Event. A callback added with an owner behaviour is skipped, and dropped, once that behaviour is
// destroyed, so a scene object may subscribe with a lambda that captures `this`.
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"

namespace engine {

template <typename... Args>
class ServiceEvent {
 public:
  using Callback = std::function<void(Args...)>;

  // Returns an id for RemoveListener.
  int AddListener(Callback fn) { return Push(nullptr, false, std::move(fn)); }
  int AddListener(Behaviour* owner, Callback fn) { return Push(owner, true, std::move(fn)); }
  void RemoveListener(int id) {
    std::erase_if(entries_, [id](const Entry& e) { return e.id == id; });
  }
  void RemoveAllListeners() { entries_.clear(); }
  int GetListenerCount() const { return static_cast<int>(entries_.size()); }

  // Calls every callback in the order they were added (owners that are gone are dropped first). Callbacks may add or remove callbacks:
  // ones added now wait for the next call, removed ones are not called.
  void Invoke(Args... args) {
    std::erase_if(entries_, [](const Entry& e) { return e.owned && !e.owner.alive(); });
    std::vector<int> ids;
    ids.reserve(entries_.size());
    for (const Entry& e : entries_) ids.push_back(e.id);
    for (int id : ids) {
      Callback fn;
      for (const Entry& e : entries_)
        if (e.id == id && (!e.owned || e.owner.alive())) fn = e.fn;
      if (fn) fn(args...);
    }
  }

 private:
  struct Entry {
    int id;
    bool owned;
    Handle<Behaviour> owner;
    Callback fn;
  };
  int Push(Behaviour* owner, bool owned, Callback fn) {
    int id = next_++;
    entries_.push_back(Entry{id, owned, Handle<Behaviour>(owner), std::move(fn)});
    return id;
  }
  std::vector<Entry> entries_;
  int next_ = 1;
};

}  // namespace engine
