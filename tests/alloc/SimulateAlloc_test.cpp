// Steady-state headless rounds allocate nothing: no operator new and no GMP
// block. This binary replaces the global operator new with a counting one
// (malloc underneath) and points GMP's allocation at counting functions.
#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "platform/core/Log.h"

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

namespace {

// Allocations over 5,000 rounds after a warm-up long enough for the pools to
// reach the most a round takes (the evaluation's cell lists grow with the
// most lines a spin has won): every continuation, payload, result and
// scratch buffer of a round is reused or comes from the free lists.
long RoundAllocations(const char* theme) {
  SlotSimulationSetup setup;
  setup.themeId = theme;
  setup.seed = 11;
  SlotSimulation sim(setup);
  EXPECT_TRUE(sim.ok()) << theme << ": " << sim.result().error;
  if (!sim.ok()) return -1;
  sim.Run(100000);
  g_allocations = 0;
  g_counting = true;
  sim.Run(5000);
  g_counting = false;
  EXPECT_TRUE(sim.result().ok()) << theme << ": " << sim.result().error;
  EXPECT_EQ(sim.result().rounds, 105000u) << theme;
  return g_allocations;
}

TEST(SimulateAlloc, SteadyStateHeadlessRoundsDoNotAllocate) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the free lists send every block to the heap in a sanitizer build";
#endif
  mp_set_memory_functions(GmpAllocate, GmpReallocate, GmpFree);
  core::Log::SetMinLevel(core::LogLevel::Warning);
  for (const char* theme : {"theme_fixtureplain", "theme_fixturefreejackpot", "theme_fixturerespin"})
    EXPECT_EQ(RoundAllocations(theme), 0) << theme;
  core::Log::SetMinLevel(core::LogLevel::Info);
}

}  // namespace
