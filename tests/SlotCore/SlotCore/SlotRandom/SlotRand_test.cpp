/*
 * Checks the weighted draw used for random slots: how coefficients and past losses shape a rate,
 * how a container picks a winner, and how the counts are stored. Entries are given rates of -1 or
 * 1 where a draw takes place, so results don't depend on the random number. Hit and lose counts
 * are set by hand before a call to make their effect visible.
 */
#include "SlotCore/SlotCore/SlotRandom/SlotRand.h"

#include <gtest/gtest.h>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotRandom/SlotCoefMaster.h"
#include "platform/core/Log.h"
#include "platform/json/Node.h"
#include "tests/SlotCore/LegacyThemeAdapter/FakeLegacySlotGame.h"
#include "tests/SlotCore/SlotCore/SlotDBFixture.h"

namespace {

using SlotRandTest = SlotDBFixture;

}  // namespace

TEST_F(SlotRandTest, CoefficientsClipToTheirSide) {
  struct Case {
    float base, delta;
    bool debuff;
    std::vector<float> counts;  // contribution after each count
  };
  // The contribution is base minus delta times the count, held at or above 0 for a bonus and at or
  // below 0 for a debuff. With 0.5 and 0.2 it runs 0.3, 0.1, then 0 instead of -0.1; a debuff from
  // 0.9 gives 0.8, which is held at 0.
  const Case cases[] = {
      {0.5f, 0.2f, false, {0.3f, 0.1f, 0.0f, 0.0f}},
      {0.1f, 0.1f, true, {0.0f, -0.1f, -0.2f}},
      {0.9f, 0.1f, true, {0.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    SlotCoef coef("c", c.base, c.delta, c.debuff);
    for (size_t i = 0; i < c.counts.size(); ++i) {
      // Count also moves the coefficient on, so it is called exactly once per step.
      EXPECT_NEAR(coef.Count(), c.counts[i], 1e-6f) << c.base << " " << c.debuff << " #" << i;
      EXPECT_EQ(coef._hitTime, static_cast<int>(i + 1));
    }
  }
}

TEST_F(SlotRandTest, RateGrowsWithLossesAndCoefficients) {
  SlotRand r("bonus", 0.2f, 0.05f);
  // Two losses at 0.05 add 0.1 to the base rate of 0.2.
  r._loseTime = 2;
  EXPECT_NEAR(r.Rate(), 0.2f + 0.1f, 1e-6f);
  r._coefs.emplace_back("paid", 0.6f, 0.1f, false);  // contributes 0.5 on its first count
  // The coefficient scales the base and not the part from losses: (1 + 0.5) * 0.2 + 0.1 = 0.4.
  EXPECT_NEAR(r.Rate(), 1.5f * 0.2f + 0.1f, 1e-6f);
}

TEST_F(SlotRandTest, MatchPicksTheFirstEntryThatReachesTheDraw) {
  SlotDB::InitWithUUID("player");
  LegacySlot::SlotGameHandlerRegister::RegisterSlotGameHandler<FakeLegacySlotGame>();
  SlotRandContainer container("theme_x");
  int hits = 0;
  container.Add(SlotRand("never", -1.0f, 0.0f));
  container.Add(SlotRand("always", 1.0f, 0.0f, [&] { ++hits; }));
  container.Add(SlotRand("after", 1.0f, 0.0f));
  // A non-zero start shows that winning resets the losses, and that the log reports the 4 from
  // before the reset.
  container.entries()[1]._loseTime = 4;

  core::LogCapture log;
  SlotRand* won = container.Match();
  ASSERT_NE(won, nullptr);
  EXPECT_EQ(won->_name, "always");
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(won->_hitTime, 1);
  EXPECT_EQ(won->_loseTime, 0);
  EXPECT_EQ(container.entries()[0]._loseTime, 1);
  EXPECT_EQ(container.entries()[2]._loseTime, 1) << "entries after the winner lose too";
  EXPECT_EQ(container.entries()[2]._hitTime, 0);
  ASSERT_EQ(log.lines().size(), 1u);
  // The drawn number differs from run to run, so the text is checked before and after it but not
  // at it.
  EXPECT_EQ(log.lines()[0].text.rfind("always hit with rand 1 rrand ", 0), 0u) << log.lines()[0].text;
  EXPECT_NE(log.lines()[0].text.find(", lose time 4, hit time 1"), std::string::npos) << log.lines()[0].text;
  EXPECT_EQ(FakeLegacySlotGame::Installed()->spinTime, 1);

  SlotRandContainer empty("theme_y");
  // With nothing to draw from, the result is null and an error is logged, so callers have to
  // expect a null winner.
  EXPECT_EQ(empty.Match(), nullptr);
  EXPECT_TRUE(log.ContainsAt(core::LogLevel::Error, "No random slots available"));
}

TEST_F(SlotRandTest, SaveWritesCountsToTheDefaultStoreAndReadBringsThemBack) {
  SlotDB::InitWithUUID("player");
  auto& db = SlotDB::Inst("default");
  SlotRandContainer(std::string("empty")).Save();
  EXPECT_TRUE(SlotDB::SaveAll());
  // 8 + 5 * 4 = 28 bytes is the size of a store without entries.
  EXPECT_EQ(FileBytes("default").size(), 8u + 5 * 4) << "an empty container writes nothing";

  SlotRandContainer container("theme_x");
  container.Add(SlotRand("bonus", 0.1f, 0.0f));
  container.entries()[0]._loseTime = 3;
  container.entries()[0]._hitTime = 2;
  container.entries()[0]._coefs.emplace_back("paid", 0.1f, 0.0f, false);
  container.entries()[0]._coefs[0]._hitTime = 5;
  container.Save();
  // An entry's key is container name, entry name and a suffix for losses or hits. A coefficient's
  // key has the entry and coefficient names but not the container's.
  EXPECT_EQ(db.GetInt("theme_xbonus_lt"), 3);
  EXPECT_EQ(db.GetInt("theme_xbonus_ht"), 2);
  EXPECT_EQ(db.GetInt("bonuspaid_ht"), 5);

  SlotRandContainer again("theme_x");
  again.Add(SlotRand("bonus", 0.1f, 0.0f));
  // Read fills entries that are already in the container, so they have to be added under the same
  // names first.
  again.Read();
  EXPECT_EQ(again.entries()[0]._loseTime, 3);
  EXPECT_EQ(again.entries()[0]._hitTime, 2);
}

TEST_F(SlotRandTest, CoefMasterSwitchesOnTabledCoefficientsOnce) {
  SlotCoefMaster master;
  master.Read("bonus", json::Parse(R"({"paid": {"base": 0.4, "delta": 0.1, "debuff": false},
                                       "cold": {"base": 0.2, "delta": 0.1, "debuff": true}})"));
  SlotRandContainer container("theme_x");
  container.Add(SlotRand("bonus", 0.1f, 0.0f));
  container.Add(SlotRand("other", 0.1f, 0.0f));
  // The table was read for "bonus", so "other" gets nothing. Switching on "paid" twice adds it
  // once, and a name absent from the table adds nothing.
  master.SwitchOn("paid", container);
  master.SwitchOn("paid", container);
  master.SwitchOn("unknown", container);
  ASSERT_EQ(container.entries()[0]._coefs.size(), 1u);
  EXPECT_EQ(container.entries()[0]._coefs[0]._name, "paid");
  EXPECT_FLOAT_EQ(container.entries()[0]._coefs[0]._base, 0.4f);
  EXPECT_TRUE(container.entries()[1]._coefs.empty());
  master.SwitchOn("cold", container);
  EXPECT_TRUE(container.entries()[0]._coefs[1]._debuff);
}
