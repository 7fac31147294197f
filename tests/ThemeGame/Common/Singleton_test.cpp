/*
 * Checks that Singleton makes its object on the first Instance() call, hands out the same one
 * afterwards and makes a new one after ResetAllSingletons.
 */
#include "ThemeGame/Common/Singleton.h"

#include <gtest/gtest.h>

#include "platform/core/Lazy.h"

namespace {

struct Counted {
  static inline int made = 0;
  Counted() { ++made; }
  int value = 0;
};

TEST(Singleton, MadeOnceOnFirstUseAndFreshAfterAReset) {
  core::ResetAllSingletons();
  // made is static and outlives a reset.
  Counted::made = 0;
  Counted& a = Singleton<Counted>::Instance();
  a.value = 5;
  Counted& b = Singleton<Counted>::Instance();
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(Counted::made, 1);
  core::ResetAllSingletons();
  EXPECT_EQ(Singleton<Counted>::Instance().value, 0);
  EXPECT_EQ(Counted::made, 2);
  core::ResetAllSingletons();
}

}  // namespace
