// The weighted picks: their rules, their guards, and which generator each draws from.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/EngineRandom.h"
#include "platform/core/Prng.h"
#include "platform/testing/Harness.h"

namespace {

using Table = std::vector<std::pair<int32_t, int32_t>>;

// Copies of the two streams, to replay the draws a helper should make and to
// see that it made no others.
struct Streams {
  // Construct this after the Harness, which sets the generators from its seed; copies taken
  // earlier would replay another sequence.
  core::Prng global = core::EngineRandom::Global();
  core::Prng shuffle = core::EngineRandom::Shuffle();
  // Equal state means the helper made exactly the draws replayed here, and none on the other
  // stream.
  void ExpectInSync() const {
    EXPECT_EQ(core::EngineRandom::Global(), global);
    EXPECT_EQ(core::EngineRandom::Shuffle(), shuffle);
  }
};

TEST(SlotToolsRandom, WeightedRandomWalksRunningSumsOnOneGlobalDraw) {
  testkit::Harness h;
  const Table table = {{10, 1}, {20, 0}, {30, 3}, {40, 6}};
  Streams replay;
  std::array<int, 4> seen{};
  for (int i = 0; i < 400; ++i) {
    const int x = replay.global.NextInt(0, 10);
    // The running sums are 1, 1, 4 and 10, and the first one above x wins: 0 gives 10, 1 to 3 give
    // 30, 4 to 9 give 40. The weight of 0 adds nothing to the sum, so its entry is never reached
    // first.
    const int expected = x < 1 ? 10 : x < 4 ? 30 : 40;
    const int got = SlotTools::WeightedRandom(table);
    ASSERT_EQ(got, expected) << "draw " << i;
    ++seen[static_cast<size_t>(got / 10 - 1)];
  }
  replay.ExpectInSync();
  EXPECT_EQ(seen[1], 0);  // weight 0 is never chosen
  EXPECT_GT(seen[0], 0);
  EXPECT_GT(seen[2], seen[0]);
  EXPECT_GT(seen[3], seen[2]);
}

TEST(SlotToolsRandom, WeightedRandomAllZeroGivesTheLastValue) {
  testkit::Harness h;
  // With a total of 0 no draw can fall under a running sum, so the last entry is the fallback, and
  // this is no error.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(SlotTools::WeightedRandom(Table{{1, 0}, {2, 0}, {3, 0}}), 3);
  EXPECT_EQ(SlotTools::WeightedRandom(Table{{9, 0}}), 9);
  EXPECT_EQ(h.log().Errors(), 0);
}

TEST(SlotToolsRandom, WeightedRandomEmptyTableIsLoggedAndGivesZero) {
  testkit::Harness h;
  // An empty table must return before drawing, or later picks on the same seed would shift.
  Streams replay;
  EXPECT_EQ(SlotTools::WeightedRandom(Table{}), 0);
  replay.ExpectInSync();
  EXPECT_EQ(h.log().Errors(), 1);
  EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Error, "WeightedRandom: empty table"));
}

TEST(SlotToolsRandom, RandomSelectPicksByStepsAndGivesZeroPastTheWeights) {
  struct Case {
    const char* name;
    std::vector<int32_t> ws;
    // The total is given by the caller and need not equal the sum of the weights.
    int32_t total, step, offset;
    // The index for a draw x in 1..total.
    int (*expected)(int x);
  };
  // In the excess case draws 3 to 10 lie past both weights and give 0, the same answer as a real
  // pick of the first entry. With a step, the result is the group's index, not the list position:
  // interleaved weights 5, 0, 5 have sums 5, 5, 10, so x = 6 gives 2. In groups of three the
  // weights are ws[2] = 4 and ws[5] = 6.
  const Case cases[] = {
      {"plain", {1, 2, 3}, 6, 1, 0, [](int x) { return x <= 1   ? 0
                                                       : x <= 3 ? 1
                                                                : 2; }},
      {"excess total", {1, 1}, 10, 1, 0, [](int x) { return x <= 1   ? 0
                                                            : x <= 2 ? 1
                                                                     : 0; }},
      // (id, weight) pairs: the weight sits at offset 1 of each group.
      {"interleaved", {100, 5, 101, 0, 102, 5}, 10, 2, 1, [](int x) { return x <= 5 ? 0 : 2; }},
      {"groups of three", {7, 0, 4, 8, 0, 6}, 10, 3, 2, [](int x) { return x <= 4 ? 0 : 1; }},
  };
  for (const auto& c : cases) {
    testkit::Harness h;
    Streams replay;
    for (int i = 0; i < 200; ++i) {
      // This pick draws from 1 and compares with x <= sum, where WeightedRandom draws from 0 and
      // compares with x < sum; mixing the two shifts the odds by one.
      const int x = replay.global.NextInt(1, c.total + 1);
      ASSERT_EQ(SlotTools::RandomSelect(c.ws, c.total, c.step, c.offset), c.expected(x))
          << c.name << " x " << x;
    }
    replay.ExpectInSync();
    EXPECT_EQ(h.log().Errors(), 0) << c.name;
  }
}

TEST(SlotToolsRandom, RandomSelectRefusesBrokenLayoutsWithZero) {
  struct Case {
    const char* name;
    std::vector<int32_t> ws;
    int32_t total, step, offset;
    const char* error;
  };
  // In the past-the-end case ws[1] is read first, and its weight of 0 leaves the draw of 1 unmet,
  // so the walk goes on to ws[3] and stops there.
  const Case cases[] = {
      {"step 0", {1, 2, 3}, 6, 0, 0, "RandomSelect: step 0 is not positive"},
      {"negative step", {1, 2, 3}, 6, -2, 0, "RandomSelect: step -2 is not positive"},
      {"negative offset", {1, 2, 3}, 6, 1, -1, "RandomSelect: offset -1 is negative"},
      // Does not end on a weight: the second group's weight would be ws[3].
      {"past the end", {0, 0, 0}, 1, 2, 1, "RandomSelect: weight 3 is past the list of 3"},
      {"offset beyond", {4, 4}, 8, 1, 5, "RandomSelect: weight 5 is past the list of 2"},
  };
  for (const auto& c : cases) {
    testkit::Harness h;
    EXPECT_EQ(SlotTools::RandomSelect(c.ws, c.total, c.step, c.offset), 0) << c.name;
    EXPECT_EQ(h.log().Errors(), 1) << c.name;
    EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Error, c.error)) << c.name;
  }
}

TEST(SlotToolsRandom, RandomIdxDrawsDistinctIndicesInDrawOrder) {
  testkit::Harness h;
  Streams replay;
  const std::vector<uint16_t> got = SlotTools::RandomIdx(10, 6);
  // Redraws of taken indices come from the same generator.
  std::vector<uint16_t> expected;
  std::vector<bool> taken(10);
  // A taken index costs a draw and is tried again, so the number of draws varies with the seed,
  // and the result keeps draw order.
  while (expected.size() < 6) {
    const int i = replay.global.NextInt(0, 10);
    if (taken[static_cast<size_t>(i)]) continue;
    taken[static_cast<size_t>(i)] = true;
    expected.push_back(static_cast<uint16_t>(i));
  }
  EXPECT_EQ(got, expected);
  replay.ExpectInSync();

  std::vector<uint16_t> all = SlotTools::RandomIdx(10, 10);
  std::sort(all.begin(), all.end());
  std::vector<uint16_t> range(10);
  std::iota(range.begin(), range.end(), uint16_t{0});
  EXPECT_EQ(all, range);
  EXPECT_TRUE(SlotTools::RandomIdx(0, 0).empty());
  EXPECT_EQ(h.log().Errors(), 0);
}

TEST(SlotToolsRandom, RandomIdxCountAboveTheRangeIsCutAndLogged) {
  struct Case {
    uint16_t maxIdx, count;
    const char* error;
  };
  // Without the cut, the redraw loop could not end once the range is used up. The cut still
  // returns all the indices there are.
  const Case cases[] = {
      {4, 9, "RandomIdx: count 9 is above the range 4; cut to 4"},
      {0, 3, "RandomIdx: count 3 is above the range 0; cut to 0"},
      {1, 65535, "RandomIdx: count 65535 is above the range 1; cut to 1"},
  };
  for (const auto& c : cases) {
    testkit::Harness h;
    std::vector<uint16_t> got = SlotTools::RandomIdx(c.maxIdx, c.count);
    ASSERT_EQ(got.size(), c.maxIdx);
    std::sort(got.begin(), got.end());
    for (uint16_t i = 0; i < c.maxIdx; ++i)
      EXPECT_EQ(got[i], i);
    EXPECT_EQ(h.log().Errors(), 1);
    EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Error, c.error));
  }
}

TEST(SlotToolsRandom, ShuffleIsFisherYatesOnItsOwnStream) {
  testkit::Harness h;
  Streams replay;
  std::vector<int> list(12);
  std::iota(list.begin(), list.end(), 0);
  std::vector<int> expected = list;
  // Works from the end down, 11 draws for 12 items. The upper bound is exclusive, so j can be n -
  // 1 and leave an item in place.
  for (size_t n = expected.size(); n >= 2; --n) {
    const int j = replay.shuffle.NextInt(0, static_cast<int>(n));
    std::swap(expected[static_cast<size_t>(j)], expected[n - 1]);
  }
  SlotTools::Shuffle(list);
  EXPECT_EQ(list, expected);
  // The engine's uniform generator is left alone.
  replay.ExpectInSync();

  std::array<std::string, 3> names = {"a", "b", "c"};
  SlotTools::Shuffle(names);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::array<std::string, 3>{"a", "b", "c"}));
}

TEST(SlotToolsRandom, ShuffleOfShortListsDrawsNothing) {
  testkit::Harness h;
  Streams replay;
  std::vector<int> empty;
  std::vector<int> one = {5};
  SlotTools::Shuffle(empty);
  SlotTools::Shuffle(one);
  EXPECT_EQ(one, std::vector<int>{5});
  replay.ExpectInSync();
}

// A fixed mix of picks on a fixed seed gives the same results run after run;
// a change here means the draw order or a stream changed.
std::vector<int> MixedRun(uint64_t seed) {
  // The harness seeds both streams, so each run starts from the same state.
  testkit::HarnessOptions o;
  o.seed = seed;
  testkit::Harness h(o);
  std::vector<int> out;
  const Table table = {{1, 5}, {2, 10}, {3, 85}};
  // These sum to 31, the total passed below, so no draw falls past the end.
  const std::vector<int32_t> ws = {3, 1, 4, 1, 5, 9, 2, 6};
  for (int round = 0; round < 3; ++round) {
    out.push_back(SlotTools::WeightedRandom(table));
    out.push_back(SlotTools::RandomSelect(ws, 31));
    for (uint16_t i : SlotTools::RandomIdx(8, 3))
      out.push_back(i);
    std::vector<int> deck = {0, 1, 2, 3, 4};
    SlotTools::Shuffle(deck);
    out.insert(out.end(), deck.begin(), deck.end());
  }
  return out;
}

TEST(SlotToolsRandom, SeededMixedRunRepeatsItsRecord) {
  // Round one reads 2 for the weighted pick, 4 for the select, 6, 4, 7 for the indices, then the
  // deck 0, 2, 3, 1, 4.
  const std::vector<int> first = MixedRun(42);
  // Per round: WeightedRandom, RandomSelect, three RandomIdx, the shuffled deck.
  const std::vector<int> recorded = {2, 4, 6, 4, 7, 0, 2, 3, 1, 4,  //
                                     3, 2, 7, 6, 2, 0, 1, 3, 4, 2,  //
                                     3, 0, 7, 1, 6, 3, 4, 0, 1, 2};
  EXPECT_EQ(first, recorded);
  EXPECT_EQ(MixedRun(42), first);
  // Guards against results that ignore the seed.
  EXPECT_NE(MixedRun(43), first);
}

}  // namespace
