#pragma once
// A list of listeners that is invoked as one: the click of a button, the change of a toggle.
// Listeners may add or remove listeners (themselves included) while the event runs: a listener
// removed during an Invoke is not called later in that Invoke, one added is called from the next.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using ListenerId = unsigned long long;

template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for RemoveListener. Empty functions are ignored (id 0).
  ListenerId AddListener(Listener fn) {
    if (!fn) return 0;
    auto e = std::make_shared<Entry>();
    e->id = ++next_;
    e->fn = std::move(fn);
    entries_.push_back(std::move(e));
    return entries_.back()->id;
  }
  // False when no listener has that id.
  bool RemoveListener(ListenerId id) {
    for (size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i]->id == id) {
        entries_[i]->removed = true;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
      }
    return false;
  }
  void RemoveAllListeners() {
    for (auto& e : entries_) e->removed = true;
    entries_.clear();
  }
  int GetListenerCount() const { return static_cast<int>(entries_.size()); }

  void Invoke(Args... args) {
    auto snapshot = entries_;
    for (auto& e : snapshot)
      if (!e->removed) e->fn(args...);
  }

 private:
  struct Entry {
    ListenerId id = 0;
    Listener fn;
    bool removed = false;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  ListenerId next_ = 0;
};

}  // namespace engine
