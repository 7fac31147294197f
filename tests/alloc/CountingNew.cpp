#include "tests/alloc/CountingNew.h"

#include <gmp.h>

#include <cstdlib>
#include <new>

// GCC cannot see that every form below pairs malloc with free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
thread_local bool g_counting = false;
thread_local long g_allocations = 0;

void* Allocate(std::size_t n) noexcept {
  if (g_counting) ++g_allocations;
  return std::malloc(n == 0 ? 1 : n);
}

void* GmpAllocate(size_t n) {
  if (g_counting) ++g_allocations;
  return std::malloc(n);
}
void* GmpReallocate(void* p, size_t, size_t n) {
  if (g_counting) ++g_allocations;
  return std::realloc(p, n);
}
void GmpFree(void* p, size_t) {
  std::free(p);
}
}  // namespace

// Every plain form, so that no block from the sanitizer's own operator new
// reaches this free (the standard library pairs nothrow new with plain delete).
void* operator new(std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (void* p = Allocate(n)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return Allocate(n);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace alloctest {

void StartCounting() {
  // Set before the first block GMP is asked for under count; its blocks from
  // before were malloc's too, so the free stays paired.
  static const bool gmp = [] {
    mp_set_memory_functions(GmpAllocate, GmpReallocate, GmpFree);
    return true;
  }();
  (void)gmp;
  g_allocations = 0;
  g_counting = true;
}

long StopCounting() {
  g_counting = false;
  return g_allocations;
}

}  // namespace alloctest
