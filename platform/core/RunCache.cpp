/*
 * Reads a cache's counters under its mutex, and tracks each thread's current cache in a raw
 * pointer that nested scopes set and restore, last in first out.
 */
#include "platform/core/RunCache.h"

namespace core {
namespace {
thread_local RunCache* t_cache = nullptr;
}  // namespace

size_t RunCache::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return items_.size();
}

size_t RunCache::hits() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return hits_;
}

RunCache* CurrentRunCache() {
  return t_cache;
}

ScopedRunCache::ScopedRunCache(std::shared_ptr<RunCache> cache)
    : cache_(std::move(cache)), previous_(t_cache) {
  // The pointer does not own; cache_ keeps the object alive while it is installed.
  t_cache = cache_.get();
}

ScopedRunCache::~ScopedRunCache() {
  t_cache = previous_;
}

}  // namespace core
