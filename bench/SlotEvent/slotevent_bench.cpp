// Dispatching one event to 100 handlers, in each form of the event bus and on
// the command bus.
#include <benchmark/benchmark.h>

#include <any>
#include <cstdint>

#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "platform/core/Lazy.h"

namespace {

constexpr int kHandlers = 100;

void BM_SlotEventValueTrigger100(benchmark::State& state) {
  // The handlers hold a reference to the local sum, and the library may call this function several
  // times to settle the iteration count, so singletons are reset at both ends to carry no handler
  // over.
  core::ResetAllSingletons();
  int64_t sum = 0;
  for (int i = 0; i < kHandlers; ++i) {
    SlotEvent::RegisterEvent("spin", [&sum](const UniValue& v) { sum += v.Get<int32_t>(); });
  }
  const UniValue data(1);
  for (auto _ : state) {
    SlotEvent::Trigger("spin", data);
    benchmark::DoNotOptimize(sum);
  }
  // One trigger counts as 100 items, so the rate reads as handler calls per second.
  state.SetItemsProcessed(state.iterations() * kHandlers);
  core::ResetAllSingletons();
}
BENCHMARK(BM_SlotEventValueTrigger100);

void BM_SlotEventObjectTrigger100(benchmark::State& state) {
  core::ResetAllSingletons();
  int64_t sum = 0;
  for (int i = 0; i < kHandlers; ++i) {
    // This form of any_cast yields null on a type mismatch; data holds an int, so it matches.
    SlotEvent::RegisterEvent("spin", [&sum](const std::any& v) { sum += *std::any_cast<int>(&v); });
  }
  const std::any data(1);
  // No handler registered here has this name, so sum stays 0.
  SlotEvent::Trigger("warm-up", data);  // merges the pending handlers
  for (auto _ : state) {
    SlotEvent::Trigger("spin", data);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kHandlers);
  core::ResetAllSingletons();
}
BENCHMARK(BM_SlotEventObjectTrigger100);

// No payload in this form: each handler adds 1, so one trigger raises sum by 100.
void BM_NewSlotEventTrigger100(benchmark::State& state) {
  core::ResetAllSingletons();
  int64_t sum = 0;
  for (int i = 0; i < kHandlers; ++i)
    NewSlotEvent::Register("BetChanged", [&sum] { ++sum; });
  for (auto _ : state) {
    NewSlotEvent::Trigger("BetChanged");
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kHandlers);
  core::ResetAllSingletons();
}
BENCHMARK(BM_NewSlotEventTrigger100);

}  // namespace
