// The ad-gift panel: its day, its record, the light's run, the bar and the
// gifts, headless and in the lobby.

#include "SlotCore/SlotCore/SlotActivity/SlotAdGiftMaster.h"

#include <gtest/gtest.h>

#include <any>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"
#include "platform/core/Clock.h"
#include "platform/core/Lazy.h"
#include "platform/engine/World.h"
#include "platform/testing/Harness.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "tests/SlotCore/MainUI/LobbyWorld.h"

namespace {

using lobbytest::LobbyWorld;

// Tests the daily ad-gift state on two levels: alone, with a simulated clock and save file, and
// through its panel in a simulated lobby. SlotAdGiftMaster reads its record when it is
// constructed, so a test that prepares a file must write it before the first Inst(). Videos arrive
// as "watch-reward-video" events, spins and bar steps use up the day's state, and CheckTime or the
// panel's countdown resets it when the local day changes. The record tests pin the field order
// byte by byte, because each field is found by reading those before it.
constexpr int64_t kNoon = 1767268800;  // 2026-01-01 12:00 UTC

// The harness member is built before the constructor body runs, so the database opens inside the
// simulated world and at noon.
struct Headless {
  testkit::Harness h{testkit::At(kNoon)};
  Headless() { SlotDB::InitWithUUID("adgift"); }
  void Clock(int64_t t) { core::Clock::Get().Set(t); }
};

// A file that cannot be opened gives empty bytes, which the size check of the caller then catches.
core::Bytes FileBytes() {
  std::ifstream in(SlotDB::FilePath(SlotAdGiftMaster::kFile), std::ios::binary);
  return core::Bytes(std::istreambuf_iterator<char>(in), {});
}

// A record body as the format lays it out, with bar and cell flag counts of choice.
void WriteRecord(int32_t barFlags, int32_t cellFlags, int32_t ads, int32_t login, bool first, int32_t spins) {
  // Integers and counts are written with the salt added, flags as they are. The reader has to
  // subtract the same salt and to follow the two counts in order to find the fields behind the
  // flags.
  SlotDB::SaveDB(SlotAdGiftMaster::kFile, 0, [=](core::ByteWriter& w, int32_t, int32_t salt) {
    SlotDB::WriteInt(w, SlotDB::AddSalt(barFlags, salt));
    // Just the flag at index 1 is set, so a flag that is shifted or lost while reading shows up.
    for (int32_t i = 0; i < barFlags; ++i)
      SlotDB::WriteBool(w, i == 1);
    SlotDB::WriteInt(w, SlotDB::AddSalt(ads, salt));
    SlotDB::WriteInt(w, SlotDB::AddSalt(login, salt));
    SlotDB::WriteInt(w, SlotDB::AddSalt(0, salt));
    SlotDB::WriteInt(w, SlotDB::AddSalt(cellFlags, salt));
    for (int32_t i = 0; i < cellFlags; ++i)
      SlotDB::WriteBool(w, false);
    SlotDB::WriteBool(w, first);
    SlotDB::WriteInt(w, SlotDB::AddSalt(spins, salt));
  });
}

TEST(SlotAdGiftMaster, TheLightRunsFiveTurnsAndTheWayToItsLanding) {
  struct Case {
    int32_t from, to, steps;
  };
  // Five turns of eight cells make 40 steps, plus the way forward to the target: from 5 to 2 it is
  // 5 more, through the wrap at 8. Equal cells add 0, not another turn.
  const Case cases[] = {{5, 2, 45}, {5, 5, 40}, {0, 7, 47}, {7, 0, 41}, {3, 4, 41}};
  for (const Case& c : cases)
    EXPECT_EQ(SlotAdGiftMaster::StepCount(c.from, c.to), c.steps) << c.from << " -> " << c.to;
}

TEST(SlotAdGiftMaster, VideosOfTheDayStopAtTenAndADayLaterEverythingResets) {
  Headless w;
  SlotAdGiftMaster& m = SlotAdGiftMaster::Inst();
  EXPECT_EQ(m.spinMax, 11);
  EXPECT_TRUE(m.first);
  // Eleven events against a cap of ten: the last one must leave the count alone.
  for (int i = 0; i < 11; ++i)
    SlotEvent::Trigger("watch-reward-video", UniValue(0));
  EXPECT_EQ(m.adCount, 10);
  m.CheckTime();
  const int32_t midnight = SlotTools::Today(0, 0, 0);
  EXPECT_EQ(m.loginTime, midnight);
  // These fields are moved off their starting values, so that both a reset and the absence of one
  // can be seen.
  m.first = false;
  m.spinMax = 2;
  m.barPriGets[0] = true;
  w.Clock(kNoon + 6 * 3600);  // the same day
  m.CheckTime();
  EXPECT_EQ(m.adCount, 10);
  EXPECT_EQ(m.spinMax, 2);
  // One second into the next local day. loginTime then takes that day's midnight, not the moment
  // of the check, so later checks of the day compare equal.
  w.Clock(midnight + 86401);
  m.CheckTime();
  EXPECT_EQ(m.loginTime, midnight + 86400);
  EXPECT_EQ(m.adCount, 0);
  EXPECT_EQ(m.spinMax, 11);
  EXPECT_TRUE(m.first);
  EXPECT_FALSE(m.barPriGets[0]);
}

TEST(SlotAdGiftMaster, TheRecordKeepsItsFieldsInOrderAndReadsBack) {
  Headless w;
  {
    SlotAdGiftMaster& m = SlotAdGiftMaster::Inst();
    m.barPriGets = {true, false, true};
    m.adCount = 7;
    m.loginTime = 1767225600;
    m.first = false;
    m.spinMax = 4;
    ASSERT_TRUE(m.Save());
  }
  // Reading the raw file pins the layout itself. A mere round trip would also pass if writer and
  // reader changed together, and records already saved would then be misread.
  const core::Bytes bytes = FileBytes();
  // Header (salt, version + salt), then 3 + 3 flags, three ints, 8 + 8 flags, a bool and an int.
  ASSERT_EQ(bytes.size(), 8u + 4 + 3 + 12 + 4 + 8 + 1 + 4);
  core::ByteReader r(bytes);
  int32_t version = 0, salt = 0;
  ASSERT_TRUE(SlotDB::ReadDBHeader(r, version, salt));
  EXPECT_EQ(version, 0);
  // Each call consumes four bytes, so the checks below must stay in file order and in statements
  // of their own.
  auto salted = [&] { return SlotDB::SubSalt(SlotDB::ReadInt(r), salt); };
  EXPECT_EQ(salted(), 3);
  EXPECT_EQ(SlotDB::ReadBool(r), true);
  EXPECT_EQ(SlotDB::ReadBool(r), false);
  EXPECT_EQ(SlotDB::ReadBool(r), true);
  EXPECT_EQ(salted(), 7);
  EXPECT_EQ(salted(), 1767225600);
  EXPECT_EQ(salted(), 0);
  EXPECT_EQ(salted(), 8);
  for (int i = 0; i < 8; ++i)
    EXPECT_FALSE(SlotDB::ReadBool(r));
  EXPECT_FALSE(SlotDB::ReadBool(r));
  EXPECT_EQ(salted(), 4);

  // A second object, not the singleton: its values can come from nowhere but the file.
  const SlotAdGiftMaster back;
  EXPECT_EQ(back.barPriGets, (std::vector<bool>{true, false, true}));
  EXPECT_EQ(back.adCount, 7);
  EXPECT_EQ(back.loginTime, 1767225600);
  EXPECT_FALSE(back.first);
  EXPECT_EQ(back.spinMax, 4);
}

TEST(SlotAdGiftMaster, ExtraFlagsAreReadAndDroppedAndTheFieldsAfterThemHold) {
  struct Case {
    int32_t bars, cells;
  };
  // More bar flags than the three kept, more cells than the eight kept, and fewer of both. The
  // vectors keep their sizes in each case, and the fields behind the flags must not shift.
  for (const Case& c : {Case{5, 8}, Case{3, 12}, Case{2, 3}}) {
    Headless w;
    // Must precede Inst(), which loads the record as the object is built.
    WriteRecord(c.bars, c.cells, 6, 1767225600, false, 9);
    SlotAdGiftMaster& m = SlotAdGiftMaster::Inst();
    EXPECT_EQ(m.barPriGets.size(), 3u);
    EXPECT_EQ(m.gots.size(), 8u);
    EXPECT_TRUE(m.barPriGets[1]) << c.bars;
    EXPECT_EQ(m.adCount, 6) << c.bars << " " << c.cells;
    EXPECT_EQ(m.loginTime, 1767225600);
    EXPECT_FALSE(m.first);
    EXPECT_EQ(m.spinMax, 9);
    // Drops the master while its world still stands, so that the next pass builds a new one from
    // its own record.
    core::ResetAllSingletons();
  }
}

// ---- The panel in the lobby ----

std::string Text(const std::string& path) {
  auto t = std::dynamic_pointer_cast<ui::TextField>(ui::Query::TryFind(path));
  return t ? t->text() : "-";
}

struct Panel {
  LobbyWorld l;
  int wheels = 0;
  // A wheel gift's message is heard, not played: its own window is the down bar's.
  Panel() {
    // The handler captures this, so a Panel must stay where it was built. any_cast also checks
    // that the message carries an int32_t.
    SlotUIMaster::Inst().BindUI(SlotUIMSG::POPUP_DAILY_WHEEL, [this](const std::any& n, SlotNextAction) {
      wheels += std::any_cast<int32_t>(n);
    });
  }
  SlotAdGiftMaster& M() { return SlotAdGiftMaster::Inst(); }
  // False both when the button cannot be tapped and when something other than the panel is on top.
  bool Open() {
    if (!l.Tap("root/mainui/gifts")) return false;
    l.h().Advance(1);
    return l.Top() == "pack_adgift";
  }
  // One spin through the button (a video first unless it is free), landed and its gift collected.
  void Spin() {
    // The outcome has to be queued before the tap that starts the video. For a free spin none is
    // queued, as it would stay behind for a later one.
    if (!M().first) l.w.h.sdk()->QueueAd(sdk::AdOutcome::Reward);
    ASSERT_TRUE(l.Tap("window:pack_adgift/bt_spin")) << l.Top();
    // Long enough for the light to run its 40 to 47 steps and for the prize window to open.
    l.h().Advance(14);
    ASSERT_EQ(l.Top(), "popup_collect");
    // The prize window has a different collect button for coins than for other gifts, and the cell
    // is not known beforehand.
    const bool coin = l.Page("window:popup_collect") == "coin";
    ASSERT_TRUE(l.Tap(coin ? "window:popup_collect/bt_collect" : "window:popup_collect/bt_collect_normal"));
    l.h().Advance(4);
  }
};

TEST(SlotAdGiftMaster, ANewPlayerSpinsFreeThenByVideoPastTheElevenCounted) {
  Panel p;
  ASSERT_TRUE(p.l.ok);
  p.l.w.h.sdk()->SetRewardedAvailable(true);
  ASSERT_TRUE(p.Open());
  EXPECT_EQ(Text("window:pack_adgift/5/time"), "0/11");
  EXPECT_EQ(p.l.Page("window:pack_adgift/bt_spin"), "free");
  auto bar =
      std::dynamic_pointer_cast<ui::ProgressBar>(ui::Query::TryFind("window:pack_adgift/progress/bar"));
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->value(), 0);
  const char* prizes[] = {"40K", "60K", "100K"};  // 20, 30, 50 history bets of 2,000
  for (int i = 0; i < 3; ++i) {
    const std::string item = "window:pack_adgift/progress/reward" + std::to_string(i + 1);
    EXPECT_EQ(p.l.Page(item), "normal");
    EXPECT_EQ(Text(item + "/n1/n1"), prizes[i]);
  }
  // The free spin uses one of the eleven and no video: the label counts up to 1/11 while the lobby
  // badge counts down to 10.
  p.Spin();
  EXPECT_EQ(Text("window:pack_adgift/5/time"), "1/11");
  EXPECT_EQ(p.l.Page("window:pack_adgift/bt_spin"), "ad");
  EXPECT_EQ(Text("root/mainui/gifts/num"), "10");
  for (int i = 1; i < 11; ++i)
    p.Spin();
  EXPECT_EQ(Text("window:pack_adgift/5/time"), "11/11");
  EXPECT_EQ(p.M().GetRedCount(), 0);
  EXPECT_FALSE(ui::Query::TryFind("root/mainui/gifts/n8")->visible());
  // Eleven spins but ten videos, because the first was free.
  EXPECT_EQ(p.M().adCount, 10);
  // The twelfth, by video, still spins; the counter stays.
  p.Spin();
  EXPECT_EQ(Text("window:pack_adgift/5/time"), "11/11");
  // The extra spin leaves the remainder at 0 instead of going below it.
  EXPECT_EQ(p.M().spinMax, 0);
}

TEST(SlotAdGiftMaster, SixVideosOpenTwoStepsAndACollectedStepStaysCollected) {
  Panel p;
  ASSERT_TRUE(p.l.ok);
  // The videos are counted from the event alone, before the panel has been opened.
  for (int i = 0; i < 6; ++i)
    SlotEvent::Trigger("watch-reward-video", UniValue(0));
  ASSERT_TRUE(p.Open());
  EXPECT_EQ(p.l.Page("window:pack_adgift/progress/reward1"), "unlock");
  EXPECT_EQ(p.l.Page("window:pack_adgift/progress/reward2"), "unlock");
  EXPECT_EQ(p.l.Page("window:pack_adgift/progress/reward3"), "normal");
  // Step 2 pays 30 history bets of 2,000, so the balance must rise by 60,000, and by no more after
  // the second tap.
  const num::BigInt coins = p.l.Player().GetGold();
  ASSERT_TRUE(p.l.Tap("window:pack_adgift/progress/reward2"));
  p.l.h().Advance(3);
  EXPECT_EQ(p.l.Player().GetGold() - coins, num::BigInt(60000));
  EXPECT_EQ(p.l.Page("window:pack_adgift/progress/reward2"), "collected");
  // A second tap pays nothing; reopened the same day it is still collected.
  p.l.Tap("window:pack_adgift/progress/reward2");
  p.l.h().Advance(3);
  EXPECT_EQ(p.l.Player().GetGold() - coins, num::BigInt(60000));
  ASSERT_TRUE(p.l.Tap("window:pack_adgift/n21"));
  p.l.h().Advance(1);
  ASSERT_TRUE(p.Open());
  EXPECT_EQ(p.l.Page("window:pack_adgift/progress/reward2"), "collected");
  // Step 1 was unlocked but not collected; taking step 2 before it leaves it open.
  EXPECT_EQ(p.l.Page("window:pack_adgift/progress/reward1"), "unlock");
}

TEST(SlotAdGiftMaster, TheFirstCellAtAHistoryBetOfTenThousandPaysFiveOrTenTimesIt) {
  for (bool doubled : {false, true}) {
    Panel p;
    ASSERT_TRUE(p.l.ok);
    // Set before the panel opens, since the labels are made from it: 5 * 10,000 reads 50K.
    p.l.Default().SetLong("hisb", 10000);
    ASSERT_TRUE(p.Open());
    EXPECT_EQ(Text("window:pack_adgift/1/reward/n1"), "50K");
    EXPECT_EQ(p.l.Page("window:pack_adgift/1/reward"), "coin");
    // Names the cell directly instead of spinning. Index 0 is the cell the panel calls "1".
    p.M().PopupPrize(0);
    p.l.h().Advance(1);
    ASSERT_EQ(p.l.Top(), "popup_collect");
    EXPECT_EQ(Text("window:popup_collect/coin"), "50,000");
    const num::BigInt coins = p.l.Player().GetGold();
    if (doubled) {
      // Collecting through the second button plays a video and pays double, 100,000 instead of
      // 50,000.
      p.l.w.h.sdk()->SetRewardedAvailable(true);
      p.l.w.h.sdk()->QueueAd(sdk::AdOutcome::Reward);
      ASSERT_TRUE(p.l.Tap("window:popup_collect/bt_collect_2"));
    } else {
      ASSERT_TRUE(p.l.Tap("window:popup_collect/bt_collect"));
    }
    p.l.h().Advance(4);
    EXPECT_EQ(p.l.Player().GetGold() - coins, num::BigInt(doubled ? 100000 : 50000));
    EXPECT_EQ(p.l.Top(), "pack_adgift");
  }
}

TEST(SlotAdGiftMaster, ThePanelsCountdownEndsTheDayOnceAcrossMidnight) {
  // 23:59:50 local on the first day.
  Panel p;
  ASSERT_TRUE(p.l.ok);
  core::Clock& world = core::Clock::Get();
  const int64_t midnight = world.LocalMidnight() + 86400;
  world.Set(midnight - 10);
  // Stamps the old day first, so that the values set next count as that day's and opening the
  // panel does not reset them.
  p.M().CheckTime();
  p.M().first = false;
  p.M().spinMax = 3;
  ASSERT_TRUE(p.Open());
  EXPECT_EQ(Text("window:pack_adgift/timer"), "00:00:08 Left");
  // Carries the open panel over midnight without calling CheckTime, so the reset seen below comes
  // from its countdown.
  p.l.h().Advance(12);
  EXPECT_EQ(p.M().spinMax, 11);
  EXPECT_TRUE(p.M().first);
  EXPECT_EQ(p.M().loginTime, midnight);
  EXPECT_EQ(Text("window:pack_adgift/5/time"), "0/11");
  // Spent again on the new day; its first daily check keeps it.
  p.M().spinMax = 5;
  world.Set(midnight + 3600);
  p.M().CheckTime();
  EXPECT_EQ(p.M().spinMax, 5);
}

}  // namespace
