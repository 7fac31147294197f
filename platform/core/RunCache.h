#pragma once
// RunCache: what the games of one run read the same way (parsed manifests, UI
// packages, data documents), made once and then shared read-only by the games
// and their threads. A thread that has none installed reads and parses for itself.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace core {

class RunCache {
 public:
  // The value kept for (T, key), made by `make()` (a std::shared_ptr<const T>,
  // null for none) on first use. Made outside the lock: two threads asking at
  // once may both make it, and both get the one kept first. A null is not kept,
  // so what failed is made (and logged) again. What it gives must never be changed.
  template <class T, class Make>
  std::shared_ptr<const T> Get(std::string_view key, Make&& make) {
    Key k{std::type_index(typeid(T)), std::string(key)};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (auto it = items_.find(k); it != items_.end()) {
        ++hits_;
        return std::static_pointer_cast<const T>(it->second);
      }
    }
    std::shared_ptr<const T> made = make();
    if (!made) return made;
    std::lock_guard<std::mutex> lock(mutex_);
    auto [it, added] = items_.emplace(std::move(k), made);
    return std::static_pointer_cast<const T>(it->second);
  }

  // Values kept, and lookups that found one.
  size_t size() const;
  size_t hits() const;

 private:
  using Key = std::pair<std::type_index, std::string>;
  mutable std::mutex mutex_;
  std::map<Key, std::shared_ptr<const void>> items_;
  size_t hits_ = 0;
};

// This thread's cache, or null.
RunCache* CurrentRunCache();

// Installs a cache on this thread for its lifetime (null: none), then puts back the one before.
class ScopedRunCache {
 public:
  explicit ScopedRunCache(std::shared_ptr<RunCache> cache);
  ~ScopedRunCache();
  ScopedRunCache(const ScopedRunCache&) = delete;
  ScopedRunCache& operator=(const ScopedRunCache&) = delete;

 private:
  std::shared_ptr<RunCache> cache_;
  RunCache* previous_;
};

}  // namespace core
