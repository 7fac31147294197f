#include "SlotCore/SlotCore/SlotActivity/ActivityStats.h"

#include <atomic>

namespace {

// Set once by the game, read from any thread: the functions are the same for all.
std::atomic<const ActivityStats::Sink*> gSink{nullptr};

}  // namespace

void ActivityStats::Install(const Sink& sink) {
  // The first sink stays: every game installs the same one, from any thread.
  static const Sink installed = sink;
  gSink.store(&installed, std::memory_order_release);
}

void ActivityStats::Count(std::string_view package, std::string_view name, uint64_t n) {
  const Sink* s = gSink.load(std::memory_order_acquire);
  if (s && s->count) s->count(package, name, n);
}

void ActivityStats::Histogram(std::string_view package, std::string_view name, int64_t bucket) {
  const Sink* s = gSink.load(std::memory_order_acquire);
  if (s && s->histogram) s->histogram(package, name, bucket);
}

void ActivityStats::Book(std::string_view package, std::string_view kind, const num::BigInt& amount) {
  const Sink* s = gSink.load(std::memory_order_acquire);
  if (s && s->book) s->book(package, kind, amount);
}

void ActivityStats::Reward(std::string_view package, std::string_view kind, const num::BigInt& amount) {
  const Sink* s = gSink.load(std::memory_order_acquire);
  if (s && s->reward) s->reward(package, kind, amount);
}
