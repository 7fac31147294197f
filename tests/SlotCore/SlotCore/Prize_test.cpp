/*
 * Checks the small value types that describe prizes and wheel spins: how they are read from JSON,
 * which names they normalize and how they carry a callback. Most of it needs no setup; only the
 * coin amount depends on a stored bet, so that test builds a harness and opens the store for each
 * row.
 */
#include "SlotCore/SlotCore/Prize.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/json/Node.h"
#include "platform/testing/Harness.h"

namespace {

TEST(Prize, ReadsCountAndNameFromJsonWithDefaults) {
  struct Case {
    const char* json;
    const char* type;
    int32_t count;
  };
  // An absent name reads as "" and an absent count as 0, and a count written as the string "12"
  // still reads as 12.
  const Case cases[] = {
      {R"({"count": 3, "prizeName": "coin"})", "coin", 3},
      {R"({"prizeName": "double"})", "double", 0},
      {R"({"count": 7})", "", 7},
      {R"({})", "", 0},
      {R"({"count": "12", "prizeName": "coin"})", "coin", 12},
  };
  for (const auto& c : cases) {
    const Prize p(json::Parse(c.json));
    EXPECT_EQ(p._type, c.type) << c.json;
    EXPECT_EQ(p._count, c.count) << c.json;
  }
  const Prize twice(2, "double");
  EXPECT_EQ(twice._type, "double");
  EXPECT_EQ(twice._count, 2);
}

TEST(SlotPrize, GoldIsStoredAsCoin) {
  EXPECT_EQ(SlotPrize("gold", 5, false).type, "coin");
  EXPECT_EQ(SlotPrize("coin", 5, false).type, "coin");
  // The match is exact: only lowercase "gold" is renamed.
  EXPECT_EQ(SlotPrize("Gold", 5, false).type, "Gold");
  const SlotPrize p("card", 4, true);
  EXPECT_EQ(p.type, "card");
  EXPECT_EQ(p.count, 4);
  EXPECT_TRUE(p.percent);
}

TEST(SlotPrize, CoinIsSizedByTheHistoryBet) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  struct Case {
    bool setBet;
    uint64_t hisb;
    int32_t count;
    bool percent;
    uint64_t coin;
  };
  // Where "hisb" is absent, 2000 stands in for it: 500 / 1000 x 2000 + 2000 = 3000. Results are
  // clamped at both ends: -500 percent gives -5000 + 2000 = -3000, which becomes 0, and twice the
  // maximum stays at the maximum instead of wrapping round.
  const Case cases[] = {
      {true, 10000, 50, true, 2500},   // 50 / 1000 x 10000 + 2000
      {true, 10000, 3, false, 30000},  // 10000 x 3
      {false, 0, 3, false, 6000},      // "hisb" absent: 2000
      {false, 0, 500, true, 3000},
      {true, 10000, 0, true, 2000},
      {true, 12345, 333, true, 6110},  // 4110.885 + 2000, truncated
      {true, 10000, 0, false, 0},
      // Amounts that fall outside an unsigned 64-bit value.
      {true, 10000, -500, true, 0},
      {true, 10000, -2, false, 0},
      {true, kMax, 2, false, kMax},
      {true, kMax, 2000, true, kMax},
  };
  for (const auto& c : cases) {
    // One harness per row, so a bet stored by an earlier row cannot leak into the rows that need
    // it absent.
    testkit::Harness h;
    SlotDB::InitWithUUID("player");
    if (c.setBet) SlotDB::Inst("default").SetLong("hisb", c.hisb);
    EXPECT_EQ(SlotPrize("coin", c.count, c.percent).Coin(), c.coin)
        << "hisb " << c.hisb << " count " << c.count << " percent " << c.percent;
  }
}

TEST(WheelAction, KeepsItsSwitchesAndCallsBackWithTheRewards) {
  std::vector<WheelReward> got;
  // The three switches are positional: false, true, false land in _payable, _free and _free0.
  const WheelAction action("MainUI/wheels.slot", false, true, false, 5, 1,
                           [&](const std::vector<WheelReward>& rewards) { got = rewards; });
  EXPECT_EQ(action._wheelName, "MainUI/wheels.slot");
  EXPECT_FALSE(action._payable);
  EXPECT_TRUE(action._free);
  EXPECT_FALSE(action._free0);
  EXPECT_EQ(action._freeCount, 5);
  EXPECT_EQ(action._batchCount, 1);
  // Stops the test here when the listener is empty, since calling an empty function would throw.
  ASSERT_TRUE(action._completeListener);
  action._completeListener({WheelReward("coin", 123456789012345ull), WheelReward("double", 2)});
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]._type, "coin");
  // Larger than 32 bits can hold, so a narrowing of the reward count would show.
  EXPECT_EQ(got[0]._count, 123456789012345ull);
  EXPECT_EQ(got[1]._type, "double");
  EXPECT_EQ(got[1]._count, 2u);
}

}  // namespace
