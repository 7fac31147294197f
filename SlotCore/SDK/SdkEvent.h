#pragma once
// SdkEvent: one typed event of the SDK receiver, a list of handlers raised in
// subscription order.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Subscribing and unsubscribing swap in a new handler list, so a raise walks
// the list it started with: a handler added during a raise first runs on the
// next one, and one removed during a raise still runs in it.
template <class... Args>
class SdkEvent {
 public:
  using Handler = std::function<void(const Args&...)>;

  // Returns the token Unsubscribe takes; an empty handler is refused (0).
  int Subscribe(Handler handler) {
    if (!handler) return 0;
    auto next = std::make_shared<List>(*list_);
    const int token = nextToken_++;
    next->emplace_back(token, std::move(handler));
    list_ = std::move(next);
    return token;
  }
  // Unknown tokens (0 included) are ignored, so "unsubscribe, then subscribe
  // again" keeps a handler registered once.
  void Unsubscribe(int token) {
    auto next = std::make_shared<List>();
    for (const auto& entry : *list_)
      if (entry.first != token) next->push_back(entry);
    list_ = std::move(next);
  }
  void Clear() { list_ = std::make_shared<List>(); }

  bool empty() const { return list_->empty(); }
  std::size_t size() const { return list_->size(); }

  // A handler's exception ends the raise and reaches the caller.
  void Raise(const Args&... args) const {
    std::shared_ptr<const List> snapshot = list_;
    for (const auto& entry : *snapshot)
      entry.second(args...);
  }

 private:
  using List = std::vector<std::pair<int, Handler>>;
  std::shared_ptr<const List> list_ = std::make_shared<List>();
  int nextToken_ = 1;
};
