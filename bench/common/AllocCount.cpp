#include "bench/common/AllocCount.h"

#include <gmp.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<uint64_t> gAllocs{0};

// GMP's blocks (a BigInt's digits) count as allocations too.
void* GmpAllocate(size_t n) {
  gAllocs.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n);
}
void* GmpReallocate(void* p, size_t, size_t n) {
  gAllocs.fetch_add(1, std::memory_order_relaxed);
  return std::realloc(p, n);
}
void GmpFree(void* p, size_t) {
  std::free(p);
}

const bool gGmpCounted = [] {
  mp_set_memory_functions(GmpAllocate, GmpReallocate, GmpFree);
  return true;
}();
}  // namespace

// Out of line, so the compiler never pairs the inlined free with an operator new.
[[gnu::noinline]] void* operator new(std::size_t n) {
  gAllocs.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

uint64_t benchalloc::Count() {
  return gAllocs.load(std::memory_order_relaxed);
}
