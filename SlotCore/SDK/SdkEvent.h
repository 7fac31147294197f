#pragma once
// SdkEvent: one typed event of the SDK receiver, a list of handlers raised in
// subscription order.

#include <cstddef>
#include <cstdint>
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
    const int token = NextToken();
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

  // For tests of the wrap: the value the next token follows.
  int32_t TokenCounter() const { return lastToken_; }
  void SetTokenCounter(int32_t value) { lastToken_ = value; }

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
  // Wraps past INT32_MAX like the event buses' handles (signed overflow is
  // undefined behaviour), skipping 0, which means "refused".
  int NextToken() {
    do {
      lastToken_ = static_cast<int32_t>(static_cast<uint32_t>(lastToken_) + 1u);
    } while (lastToken_ == 0);
    return lastToken_;
  }

  std::shared_ptr<const List> list_ = std::make_shared<List>();
  int32_t lastToken_ = 0;
};
