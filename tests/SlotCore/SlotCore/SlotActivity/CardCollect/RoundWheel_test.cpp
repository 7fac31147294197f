/*
 * Tests the wheel's rules without its window, then its saved record and its daily restart with the
 * window open. The rates list sets how many spins a round has, and alives holds the slots still to
 * be won. PlayRound repeats the calls the window makes, so whole rounds can be run in a loop.
 * Saving and reading back go through the wheel's name, which ties a new object to an earlier
 * record.
 */
#include "SlotCore/SlotCore/SlotActivity/CardCollect/RoundWheel/RoundWheel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/CardWheel.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"
#include "platform/ui/Root.h"
#include "tests/SlotCore/SlotCore/SlotActivity/CardCollect/AlbumWorld.h"

namespace {

using albumtest::AlbumWorld;
const std::vector<int32_t> kSlots = {0, 1, 2, 3, 4, 5, 6, 7};

TEST(RoundWheel, RatesRiseByTheDrawnValuesToAHundred) {
  struct Case {
    std::vector<int32_t> values;
    std::vector<float> rates;
  };
  // The values are sorted, and each adds a tenth of itself to the base of 60; a final 100 is
  // appended. From 200, 40, 330 come 60 + 4, 60 + 20 and 60 + 33, so n values give n + 2 rates.
  const Case cases[] = {
      {{150}, {60.0f, 75.0f, 100.0f}},
      {{200, 40, 330}, {60.0f, 64.0f, 80.0f, 93.0f, 100.0f}},
  };
  for (const Case& c : cases) {
    const auto rates = RoundWheel::RatesFrom(60, c.values);
    ASSERT_EQ(rates.size(), c.rates.size());
    for (size_t i = 0; i < rates.size(); ++i)
      EXPECT_NEAR(rates[i], c.rates[i], 1e-4) << i;
  }
  EXPECT_EQ(cardwheel::Percent(RoundWheel::RatesFrom(60, {333})[1]), "93.3%");
}

TEST(RoundWheel, OddRoundsHaveThreeSpinsEvenRoundsFourToEight) {
  AlbumWorld w;
  RoundWheel wheel("wheel_a", kSlots);
  EXPECT_EQ(wheel.rates.size(), 3u);
  std::set<size_t> seen;
  for (int i = 0; i < 200; ++i) {
    // Set on each pass, so every Reset draws for an even round.
    wheel.round = 2;
    wheel.Reset();
    seen.insert(wheel.rates.size());
    EXPECT_TRUE(std::is_sorted(wheel.rates.begin(), wheel.rates.end()));
  }
  // 200 draws are enough for each length from four to eight to turn up.
  EXPECT_EQ(seen, (std::set<size_t>{4, 5, 6, 7, 8}));
}

// Plays a round's spins as the wheel window does; answers the bag levels won.
std::vector<int> PlayRound(RoundWheel& w) {
  std::vector<int> levels;
  const int32_t round = w.round;
  // RollCheck moves the round on after its last spin, which ends the loop.
  while (w.round == round) {
    const int32_t id = cardwheel::ProduceId(w);
    const auto pos = std::find(w.alives.begin(), w.alives.end(), id);
    EXPECT_NE(pos, w.alives.end());
    // The position is taken before the erase, which makes the iterator invalid; RollOnce expects
    // the slot to be gone from alives already.
    const int32_t p = static_cast<int32_t>(pos - w.alives.begin());
    w.alives.erase(pos);
    w.RollOnce(p);
    levels.push_back(cardwheel::PrizeLevel(id) + 1);
    w.RollCheck();
  }
  return levels;
}

TEST(RoundWheel, TheTopSlotComesOnTheRoundsLastSpinAndNeverBefore) {
  AlbumWorld w;
  RoundWheel wheel("wheel_b", kSlots);
  for (int r = 0; r < 300; ++r) {
    // Read before the round is played, because the next round draws a new list of rates.
    const size_t spins = wheel.rates.size();
    const auto levels = PlayRound(wheel);
    ASSERT_EQ(levels.size(), spins);
    EXPECT_EQ(levels.back(), 3);
    // Exactly one level-three prize in a round, and by the line above it is the last.
    EXPECT_EQ(std::count(levels.begin(), levels.end(), 3), 1);
    EXPECT_TRUE(wheel.first) << "a new round starts with a free spin";
    EXPECT_EQ(wheel.alives.size(), 8u);
  }
  EXPECT_EQ(wheel.round, 301);
}

TEST(RoundWheel, ThePointerRunsPastFiveTurnsToTheWinner) {
  struct Case {
    int32_t slots, position, lastId, total;
  };
  // The position, five full turns and two more steps: with 8 slots and position 3 that is 3 + 40 +
  // 2 = 45.
  for (const Case& c : {Case{8, 3, 0, 3 + 40 + 2}, Case{6, 1, 4, 3 + 30 + 2}, Case{1, 0, 0, 0 + 5 + 2}})
    EXPECT_EQ(cardwheel::StepTotal(c.slots, c.position, c.lastId), c.total);
}

TEST(RoundWheel, TheRecordReadsBackAndAnUnplayableOneFallsBackToItsPreviousSave) {
  AlbumWorld w;
  {
    RoundWheel wheel("wheel_c", kSlots);
    wheel.alives = {0, 2, 3, 7};
    wheel.spinCount = 1;
    wheel.lastId = 2;
    wheel.first = false;
    wheel.round = 4;
    // Three values make five rates, and the third is 60 + 20 = 80.
    wheel.rates = RoundWheel::RatesFrom(60, {40, 200, 330});
    wheel.Save();
  }
  RoundWheel back("wheel_c", kSlots);
  EXPECT_EQ(back.alives, (std::vector<int32_t>{0, 2, 3, 7}));
  EXPECT_EQ(back.spinCount, 1);
  EXPECT_EQ(back.lastId, 2);
  EXPECT_FALSE(back.first);
  EXPECT_EQ(back.round, 4);
  ASSERT_EQ(back.rates.size(), 5u);
  EXPECT_FLOAT_EQ(back.rates[2], 80.0f);

  // An unplayable wheel is damage: its previous save is read instead, and
  // with both unplayable the wheel starts over.
  struct Case {
    std::vector<int32_t> alives;
    int32_t spins;
    size_t rates;
  };
  const RoundWheel good = back;
  // Id 9 is outside the eight slots, three spins made out of three leave none to play, and slot 2
  // appears twice.
  for (const Case& c : {Case{{0, 9}, 0, 3}, Case{{0, 1}, 3, 3}, Case{{2, 2}, 0, 3}}) {
    RoundWheel bad = good;
    bad.alives = c.alives;
    bad.spinCount = c.spins;
    bad.rates.resize(c.rates, 70.0f);
    // Saved in this order, the bad record is the current one and the good one is its previous
    // save.
    good.Save();
    bad.Save();
    RoundWheel again("wheel_c", kSlots);
    EXPECT_EQ(again.alives, good.alives);
    EXPECT_EQ(again.spinCount, 1);
    EXPECT_EQ(again.round, 4);
    // Two more bad saves push the good record out, so neither copy can be played.
    bad.Save();
    bad.Save();
    RoundWheel over("wheel_c", kSlots);
    EXPECT_EQ(over.alives.size(), 8u);
    EXPECT_EQ(over.spinCount, 0);
    EXPECT_TRUE(over.first);
    EXPECT_EQ(over.round, 1);
  }
}

TEST(RoundWheel, TheOpenWindowsCountdownRestartsTheWheelAtTheDaysEnd) {
  AlbumWorld w;
  // Half a minute before midnight UTC, with a spin made and slot 6 gone, so a restart can be told
  // from the wheel's earlier state.
  AlbumWorld::SetNow(albumtest::kEpoch + 86400 - 30);
  // A reference to the wheel the album itself uses, so the restart made by the open window shows
  // up here.
  RoundWheel& wheel = SlotCardCollectMaster::Wheel();
  wheel.first = false;
  wheel.spinCount = 1;
  wheel.alives = {0, 1, 2, 3, 4, 5, 7};
  w.album->PopupFreeWheel({});
  ASSERT_EQ(AlbumWorld::TopName(), "free_pack");
  EXPECT_EQ(SlotTimer::Inst().GetLeftTime(cardwheel::kCountdown), 29);
  AlbumWorld::SetNow(albumtest::kEpoch + 86400);
  w.Step(2);
  EXPECT_TRUE(wheel.first);
  EXPECT_EQ(wheel.spinCount, 0);
  EXPECT_EQ(wheel.alives.size(), 8u);
  ASSERT_TRUE(w.Tap("bt_close"));
  EXPECT_EQ(AlbumWorld::TopName(), "none");
}

}  // namespace
