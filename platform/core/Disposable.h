#pragma once
// Base of anything that can be disposed while others still point at it: tweens,
// handlers and tasks test `disposed()` through a weak pointer before touching it.

#include <memory>

namespace core {

class Disposable {
 public:
  virtual ~Disposable() = default;
  bool disposed() const { return disposed_; }

 protected:
  void MarkDisposed() { disposed_ = true; }

 private:
  bool disposed_ = false;
};

using WeakDisposable = std::weak_ptr<const Disposable>;

// True when the target is still there and not disposed.
inline bool IsLive(const WeakDisposable& w) {
  auto p = w.lock();
  return p && !p->disposed();
}

}  // namespace core
