#pragma once
// FrameAllocator: an allocator over the coroutine frames' per-thread free
// lists, for small objects made and dropped many times a spin (a
// continuation's once-only state): after the first few, no heap allocation.
// MakePooledShared is std::make_shared over it. A sanitizer build sends every
// block to the heap, as it does the frames.

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "platform/task/Task.h"

namespace task {

template <class T>
struct FrameAllocator {
  using value_type = T;
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "the free lists hold plainly aligned blocks");

  FrameAllocator() = default;
  template <class U>
  FrameAllocator(const FrameAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)

  T* allocate(std::size_t n) { return static_cast<T*>(detail::AllocateFrame(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { detail::FreeFrame(p, n * sizeof(T)); }

  template <class U>
  bool operator==(const FrameAllocator<U>&) const noexcept {
    return true;
  }
};

template <class T, class... Args>
std::shared_ptr<T> MakePooledShared(Args&&... args) {
  return std::allocate_shared<T>(FrameAllocator<T>(), std::forward<Args>(args)...);
}

// A callable a std::function keeps in a block from the free lists when it
// does not fit the function's own buffer (a capture of a shared pointer or of
// another function): std::function news its target, which finds these.
template <class F>
struct PooledCall {
  F f;
  template <class... A>
  decltype(auto) operator()(A&&... a) {
    return f(std::forward<A>(a)...);
  }
  template <class... A>
  decltype(auto) operator()(A&&... a) const {
    return f(std::forward<A>(a)...);
  }
  static void* operator new(std::size_t n) { return detail::AllocateFrame(n); }
  static void operator delete(void* p, std::size_t n) noexcept { detail::FreeFrame(p, n); }
};

template <class F>
PooledCall<std::decay_t<F>> Pooled(F&& f) {
  static_assert(alignof(std::decay_t<F>) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  return PooledCall<std::decay_t<F>>{std::forward<F>(f)};
}

}  // namespace task
