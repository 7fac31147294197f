/*
 * Checks that a singleton stays one object with its state until the singletons are reset, after
 * which its value is 0 again.
 */
#include "utility/Singleton.h"

#include <gtest/gtest.h>

#include "platform/core/Lazy.h"

namespace {

struct Counter : Brantel::Singleton<Counter> {
  int value = 0;
};

TEST(BrantelSingleton, OneInstanceUntilTheSingletonsAreReset) {
  // Clears what earlier tests may have left behind.
  core::ResetAllSingletons();
  Counter& a = Counter::Instance();
  a.value = 5;
  EXPECT_EQ(&Counter::Instance(), &a);
  EXPECT_EQ(Counter::Instance().value, 5);
  core::ResetAllSingletons();
  EXPECT_EQ(Counter::Instance().value, 0);
  core::ResetAllSingletons();
}

}  // namespace
