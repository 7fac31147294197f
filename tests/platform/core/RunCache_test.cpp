/*
 * Tests a cache that builds a value on first request and then shares that object, and the scope
 * object that makes a cache current for one thread. The make callbacks count their calls, which
 * tells a hit from a rebuild.
 */
#include "platform/core/RunCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace core {
namespace {

TEST(RunCache, MakesEachValueOnceAndHandsOutThatOne) {
  RunCache cache;
  int made = 0;
  auto make = [&] {
    ++made;
    return std::make_shared<const std::string>("parsed");
  };
  const auto first = cache.Get<std::string>("a", make);
  const auto again = cache.Get<std::string>("a", make);
  EXPECT_EQ(first.get(), again.get());
  EXPECT_EQ(made, 1);
  // Another key, or the same key of another type, is another value.
  EXPECT_NE(cache.Get<std::string>("b", make).get(), first.get());
  // This lambda does not touch made, so the count stays at 2 while the cache holds three values.
  EXPECT_EQ(*cache.Get<int>("a", [] { return std::make_shared<const int>(7); }), 7);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(cache.size(), 3u);
  EXPECT_EQ(cache.hits(), 1u);
}

TEST(RunCache, WhatFailedIsMadeAgain) {
  RunCache cache;
  int tries = 0;
  auto fail = [&] {
    ++tries;
    return std::shared_ptr<const std::string>();
  };
  EXPECT_EQ(cache.Get<std::string>("bad", fail), nullptr);
  // A null result is not stored, so the second request calls fail again.
  EXPECT_EQ(cache.Get<std::string>("bad", fail), nullptr);
  EXPECT_EQ(tries, 2);
  EXPECT_EQ(cache.size(), 0u);
}

// Threads asking at once all get the one value kept.
TEST(RunCache, ThreadsShareOneValue) {
  RunCache cache;
  std::atomic<int> made{0};
  std::vector<const std::string*> got(8);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < got.size(); ++i) {
    // The index is captured by value because the loop changes it while threads run. Each thread
    // writes only its own slot.
    threads.emplace_back([&, i] {
      for (int round = 0; round < 100; ++round) {
        auto v = cache.Get<std::string>("doc", [&] {
          made.fetch_add(1);
          return std::make_shared<const std::string>("doc");
        });
        got[i] = v.get();
      }
    });
  }
  for (auto& t : threads)
    t.join();
  for (const std::string* p : got)
    EXPECT_EQ(p, got[0]);
  // Threads may build the value at the same time, so more than one make is allowed as long as one
  // result is kept and handed out.
  EXPECT_GE(made.load(), 1);
  EXPECT_EQ(cache.size(), 1u);
}

TEST(RunCache, IsThisThreadsForTheScopeOnly) {
  EXPECT_EQ(CurrentRunCache(), nullptr);
  auto outer = std::make_shared<RunCache>();
  {
    ScopedRunCache a(outer);
    EXPECT_EQ(CurrentRunCache(), outer.get());
    std::thread([] { EXPECT_EQ(CurrentRunCache(), nullptr); }).join();
    {
      // A null scope hides the outer cache, and its end brings that cache back.
      ScopedRunCache none(nullptr);
      EXPECT_EQ(CurrentRunCache(), nullptr);
    }
    EXPECT_EQ(CurrentRunCache(), outer.get());
  }
  EXPECT_EQ(CurrentRunCache(), nullptr);
}

}  // namespace
}  // namespace core
