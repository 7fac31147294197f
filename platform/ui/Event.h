#pragma once
// A list of handlers that may be added to, removed from or cleared while it fires.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace ui {

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  // Returns a token for Remove.
  int Add(Fn fn) {
    auto e = std::make_shared<Entry>();
    e->token = nextToken_++;
    e->fn = std::move(fn);
    entries_.push_back(std::move(e));
    return entries_.back()->token;
  }
  // Replaces every handler by `fn`.
  int Set(Fn fn) {
    Clear();
    return Add(std::move(fn));
  }
  void Remove(int token) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if ((*it)->token == token) {
        (*it)->removed = true;
        entries_.erase(it);
        return;
      }
    }
  }
  // Handlers removed here are skipped even by a Fire already under way.
  void Clear() {
    for (auto& e : entries_)
      e->removed = true;
    entries_.clear();
  }
  bool empty() const { return entries_.empty(); }
  size_t size() const { return entries_.size(); }

  void Fire(Args... args) {
    if (entries_.empty()) return;
    // Handlers live in shared entries so a handler may clear the list (or
    // dispose the owner) and the rest of this call still sees valid memory.
    auto snapshot = entries_;
    for (auto& e : snapshot) {
      if (!e->removed) e->fn(args...);
    }
  }

 private:
  struct Entry {
    int token = 0;
    bool removed = false;
    Fn fn;
  };
  std::vector<std::shared_ptr<Entry>> entries_;
  int nextToken_ = 1;
};

}  // namespace ui
