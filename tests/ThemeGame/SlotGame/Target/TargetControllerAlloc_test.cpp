// Steady-state outcomes allocate nothing. This file replaces the global
// operator new of the test binary with a counting one (malloc underneath).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <new>
#include <sstream>
#include <string>

#include "ThemeGame/SlotGame/Target/OutcomeRig.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/json/Node.h"
#include "platform/testing/Harness.h"

// GCC cannot see that every form below pairs malloc with free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
thread_local bool g_counting = false;
thread_local long g_allocations = 0;
}  // namespace

namespace {
void* Allocate(std::size_t n) noexcept {
  if (g_counting) ++g_allocations;
  return std::malloc(n == 0 ? 1 : n);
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

std::string FixtureText(const std::string& theme, const std::string& file) {
  std::ifstream in(core::Paths::Assets("packages/DefaultPackage/" + theme + "/" + file));
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Jackpots of 3 to 5 symbols, which a 5-column grid can hold.
std::string Placeable(const std::string& dataText) {
  json::Document doc = json::Document::parse(dataText);
  int count = 3;
  if (doc.contains("jackpots"))
    for (auto& jp : doc["jackpots"])
      jp["count"] = std::min(count++, 5);
  return doc.dump();
}

TEST(TargetController, SteadyStateOutcomesDoNotAllocate) {
  for (const char* theme : {"theme_fixtureplain", "theme_fixturefreejackpot", "theme_fixturerespin"}) {
    for (bool economy : {false, true}) {
      testkit::Harness h;
      core::Log::SetMinLevel(core::LogLevel::Warning);
      std::string error;
      std::unique_ptr<OutcomeRig> rig = OutcomeRig::FromText(
          theme, Placeable(FixtureText(theme, "data.json")), FixtureText(theme, "controller.json"), &error);
      ASSERT_TRUE(rig) << error;
      rig->economy = economy;
      rig->controller->SwitchTarget(SlotPlayerType::NORMAL_PLAYER);
      TargetController& c = *rig->controller;
      const auto spin = [&] {
        std::fill(rig->grid.begin(), rig->grid.end(), 0);
        c.TriggerSpin();
        c.ProduceWinResult(rig->grid);
      };
      for (int i = 0; i < 3000; ++i)
        spin();
      g_allocations = 0;
      g_counting = true;
      for (int i = 0; i < 5000; ++i)
        spin();
      g_counting = false;
      EXPECT_EQ(g_allocations, 0) << theme << (economy ? " economy" : " target sets");
      core::Log::SetMinLevel(core::LogLevel::Info);
    }
  }
}

}  // namespace
