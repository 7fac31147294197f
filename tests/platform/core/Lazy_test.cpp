/*
 * Checks the lifetime of per-thread singletons: built on first access, then destroyed singly or
 * all together, with reset hooks run in the same pass. The helper types push their names into a
 * shared event list from their destructors, and a test reads the order of destruction from it.
 */
#include "platform/core/Lazy.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace core {
namespace {

std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

struct First {
  int value = 0;
  ~First() { Events().push_back("~First"); }
};
struct Second {
  ~Second() { Events().push_back("~Second"); }
};
// Its destructor reaches for another singleton, as game managers do.
struct Needy {
  ~Needy() {
    Events().push_back("~Needy");
    Lazy<First>::Inst().value = 99;
  }
};

class LazyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the clear because destructors it runs may add events of their own.
    ResetAllSingletons();
    Events().clear();
  }
  void TearDown() override { ResetAllSingletons(); }
};

TEST_F(LazyTest, InstIsOneObjectUntilReset) {
  Lazy<First>::Inst().value = 5;
  EXPECT_EQ(&Lazy<First>::Inst(), &Lazy<First>::Inst());
  EXPECT_EQ(Lazy<First>::Inst().value, 5);
  ResetAllSingletons();
  EXPECT_FALSE(Lazy<First>::Exists());
  EXPECT_EQ(Lazy<First>::Inst().value, 0);
}

TEST_F(LazyTest, ResetDestroysNewestFirstAndRunsHooks) {
  Lazy<First>::Inst();
  Lazy<Second>::Inst();
  int hookRuns = 0;
  // The hook holds a reference to a local, so it has to be gone before the test returns. The first
  // reset below runs and drops it.
  RegisterSingletonReset([&] { ++hookRuns; });
  ResetAllSingletons();
  EXPECT_EQ(hookRuns, 1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"~Second", "~First"}));
  ResetAllSingletons();
  EXPECT_EQ(hookRuns, 1);  // hooks run once, then are gone
}

TEST_F(LazyTest, SingletonRecreatedDuringResetIsResetToo) {
  Lazy<Needy>::Inst();
  ResetAllSingletons();
  // ~Needy made a fresh First; the reset loop must not leave it behind.
  EXPECT_FALSE(Lazy<First>::Exists());
  EXPECT_FALSE(Lazy<Needy>::Exists());
}

TEST_F(LazyTest, SingleResetLeavesOthersAlone) {
  Lazy<First>::Inst().value = 3;
  Lazy<Second>::Inst();
  Lazy<Second>::Reset();
  EXPECT_FALSE(Lazy<Second>::Exists());
  EXPECT_EQ(Lazy<First>::Inst().value, 3);
}

TEST_F(LazyTest, EachThreadHasItsOwnInstance) {
  Lazy<First>::Inst().value = 1;
  int otherValue = -1;
  // The thread sees a fresh First with value 0, and its reset touches only its own instances, so
  // this thread still reads 1. otherValue is read after join, which rules out a race.
  std::thread t([&] {
    otherValue = Lazy<First>::Inst().value;
    Lazy<First>::Inst().value = 2;
    ResetAllSingletons();
  });
  t.join();
  EXPECT_EQ(otherValue, 0);
  EXPECT_EQ(Lazy<First>::Inst().value, 1);
}

}  // namespace
}  // namespace core
