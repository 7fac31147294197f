#include <array>
#include <cstddef>
#include <new>

#include "platform/task/Task.h"

namespace task::detail {

namespace {

constexpr std::size_t kGrain = 64;
// Frames up to 2 KiB are kept; larger ones go straight to the heap.
constexpr std::size_t kClasses = 32;

struct FreeBlock {
  FreeBlock* next;
};

// Trivially destructible, so a frame freed while the thread winds down
// still finds them; the reaper below empties the lists and then sends every
// later frame straight to the heap.
thread_local std::array<FreeBlock*, kClasses> tHeads{};
thread_local bool tClosed = false;

struct Reaper {
  ~Reaper() {
    tClosed = true;
    for (FreeBlock*& head : tHeads) {
      while (head) {
        FreeBlock* next = head->next;
        ::operator delete(head);
        head = next;
      }
    }
  }
};

std::size_t ClassOf(std::size_t size) {
  return size == 0 ? 0 : (size - 1) / kGrain;
}

// A sanitizer build keeps every frame on the heap, so a frame used after it
// ended is still caught.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

}  // namespace

void* AllocateFrame(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (!kPooled || c >= kClasses || tClosed) return ::operator new(size);
  thread_local Reaper reaper;
  if (FreeBlock* block = tHeads[c]) {
    tHeads[c] = block->next;
    return block;
  }
  return ::operator new((c + 1) * kGrain);
}

void FreeFrame(void* frame, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (!kPooled || c >= kClasses || tClosed) {
    ::operator delete(frame);
    return;
  }
  auto* block = static_cast<FreeBlock*>(frame);
  block->next = tHeads[c];
  tHeads[c] = block;
}

}  // namespace task::detail
