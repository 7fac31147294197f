/*
 * Checks the gold frame respin in two ways: as bare plans and as whole rounds on a screen. The
 * planner test draws plans straight from GoldFramePlanner and walks their frames in order, keeping
 * running counts that decide which cells may land next. The screen tests let ScreenBot play until
 * it is idle, look into SlotRespinMaster from event handlers while a round runs, and then balance
 * the player's gold against the binding's ledger and FeatureStats. The Variants table supplies the
 * per-theme expectations to the planner test and the first screen test.
 */
#include "ThemeGame/Themes/Themes/GoldFrameRespin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/ScreenBot.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

using screentest::Options;
using screentest::ScreenWorld;

constexpr const char* kRespinSwitch = "plumbox_gravid_fern_47";
constexpr uint64_t kBet = 1000;

// v is a reference, not a copy, so the variant objects have to outlive the static table built from
// them.
struct Variant {
  const char* id;
  const GoldFrameVariant& v;
  // The limit expected right after the start listener has run, before up-boosts raise it.
  int32_t spinCountMax;
  // Pool position 9: the cell only an up-boost opens.
  int32_t lateCell;
};

const std::vector<Variant>& Variants() {
  static const std::vector<Variant> all = {
      {"theme_westerntales", WesterntalesVariant(), 18, 10},
      {"theme_ghostpirate", GhostPirateVariant(), 18, 10},
      {"theme_nirvanarebirth", NirvanaRebirthVariant(), 20, 3},
  };
  return all;
}

// Six distinct trigger ids of columns 1-3, as the engine draws them.
std::vector<int32_t> TriggerIds() {
  // Four ids for each of the three columns: id / 4 is the column, so 4 to 7 belong to column 1 and
  // 12 to 15 to column 3.
  std::vector<int32_t> area = {4, 8, 12, 5, 9, 13, 6, 10, 14, 7, 11, 15};
  SlotTools::Shuffle(area);
  area.resize(6);
  return area;
}

// The plan's promises over many rounds, for each theme's pool: quotas in
// range and met, each cell landing where it shows, the gaps between landings,
// the closing frames.
TEST(GoldFramePlanner, EveryPlanKeepsItsPromises) {
  testkit::Harness h;
  for (const Variant& t : Variants()) {
    // Reseeded for each theme, so its rounds do not depend on how many draws the theme before it
    // used.
    SlotRandom::SeedForTests(7);
    std::set<int32_t> xs, ups, coins;
    for (int round = 0; round < 3000; ++round) {
      const std::vector<int32_t> trigger = TriggerIds();
      const GoldFramePlanner::Plan plan = GoldFramePlanner::Make(t.v.pool, trigger, kBet);
      const auto& F = plan.frames;
      SCOPED_TRACE(std::string(t.id) + " round " + std::to_string(round));
      ASSERT_GE(F.size(), 5u);
      EXPECT_TRUE(F[0]._ids.empty());
      // Starts with the trigger cells, translated to the respin's seven-position columns, so a
      // landing on a cell held from the start fails as a duplicate.
      std::set<int32_t> used;
      for (int32_t v : trigger)
        used.insert(GoldFramePlanner::RespinCell(v));
      int32_t nx = 0, nu = 0, nc = 0, empties = 0;
      bool landed = false;
      for (size_t i = 1; i < F.size(); ++i) {
        const GoldFrame& f = F[i];
        ASSERT_EQ(f._golds.size(), f._ids.size());
        ASSERT_EQ(f._boosts.size(), f._ids.size());
        if (f._ids.empty()) {
          ++empties;
          continue;
        }
        // Only gaps between landings are bounded here; empty frames before the first landing are
        // not.
        if (landed) {
          EXPECT_LE(empties, 2) << "frame " << i;
        }
        landed = true;
        empties = 0;
        int32_t upsHere = 0;
        for (size_t k = 0; k < f._ids.size(); ++k) {
          const int32_t cell = f._ids[k];
          // Seven positions per column: cell 10 is column 1, position 3, and cell 3 is column 0,
          // position 3.
          const int32_t column = cell / 7, position = cell % 7;
          EXPECT_TRUE(used.insert(cell).second) << "cell " << cell << " twice";
          // nu still excludes this frame's up-boost, so the cell needs one from an earlier frame.
          // For cell 10 the coin row check below would allow position 3 with no boost at all,
          // hence the separate check.
          if (cell == t.lateCell) {
            EXPECT_GE(nu, 1) << "cell " << cell << " before an up-boost";
          }
          if (column == 0) {
            EXPECT_TRUE(f._boosts[k]);
            EXPECT_GE(position, 7 - t.v.startRows[0]);
            ++upsHere;
          } else if (column == 4) {
            EXPECT_TRUE(f._boosts[k]);
            EXPECT_GE(position, 7 - t.v.startRows[4]);
            ++nx;
          } else {
            EXPECT_FALSE(f._boosts[k]);
            // Coins are worth one or two bets, 1000 or 2000 here. Their rows open upwards:
            // positions 3 to 6 without a boost, 1 to 6 after two, all seven after three.
            EXPECT_TRUE(f._golds[k] == kBet || f._golds[k] == 2 * kBet) << f._golds[k];
            // Shown: the rows grown by the up-boosts of earlier steps.
            EXPECT_GE(position, 3 - nu) << "coin at cell " << cell << " in a row not yet grown";
            ++nc;
          }
        }
        // Added to nu only after the whole frame is checked, since a row grown by this frame is
        // open to coins from the next one on.
        EXPECT_LE(upsHere, 1) << "frame " << i;
        nu += upsHere;
      }
      // Every landing resets the count, so this means the plan closes with exactly three empty
      // frames, whose left counts run 3, 2, 1.
      EXPECT_EQ(empties, 3);
      const size_t n = F.size();
      EXPECT_EQ(F[n - 3]._leftCount, 3);
      EXPECT_EQ(F[n - 2]._leftCount, 2);
      EXPECT_EQ(F[n - 1]._leftCount, 1);
      EXPECT_EQ(nx, plan.xBoosts);
      EXPECT_EQ(nu, plan.upBoosts);
      EXPECT_EQ(nc, plan.coins);
      xs.insert(nx);
      ups.insert(nu);
      coins.insert(nc);
    }
    // Set equality works both ways: a quota outside the range fails, and so does one that never
    // turned up in 3000 rounds.
    EXPECT_EQ(xs, (std::set<int32_t>{0, 1, 2})) << t.id;
    EXPECT_EQ(ups, (std::set<int32_t>{0, 1, 2, 3})) << t.id;
    EXPECT_EQ(coins, (std::set<int32_t>{2, 3, 4, 5})) << t.id;
  }
}

// What the features credited beside the spins' records: their own credits and the bot's rewards.
num::BigInt BesideTheRecords() {
  // The two kinds must be different keys; equal ones would be added twice.
  num::BigInt sum;
  for (const auto& [name, f] : FeatureStats::Inst().data()) {
    for (const char* kind : {"paid", FeatureStats::kPaid})
      if (auto it = f.coins.find(kind); it != f.coins.end()) sum += it->second;
  }
  return sum;
}

// Entering is left to the test, so it can change the player first.
Options Theme(const char* id) {
  Options o;
  o.theme = id;
  o.scripted = false;
  o.coins = 100000000;
  o.enter = false;
  return o;
}

// A feature or counter that was never booked reads as 0, which lets a test expect that something
// did not happen.
uint64_t Count(const char* name) {
  const auto& data = FeatureStats::Inst().data();
  auto f = data.find("gold frame");
  if (f == data.end()) return 0;
  auto c = f->second.counts.find(name);
  return c == f->second.counts.end() ? 0 : c->second;
}

// Whole rounds on each theme's screen, tapped by the bot: the respin reels
// start with the theme's rows, the middle ones grow a row per up-boost, every
// round pays what it planned, and the main reels come back.
TEST(GoldFrameRespin, RoundsOnTheScreenPayWhatTheyPlanned) {
  for (const Variant& t : Variants()) {
    SCOPED_TRACE(t.id);
    ScreenWorld s(Theme(t.id));
    s.player->SetLevel(95);
    s.game().UpdateMaxBetLevel();
    s.player->UpdateTodadyStartCoin();
    s.Enter();
    SlotRespinMaster& m = SlotRespinMaster::Inst();
    EXPECT_TRUE(m._isPirateTheme);
    EXPECT_EQ(m._boost, t.v.boostSymbol);
    EXPECT_EQ(s.game()._disableSymbol, t.v.boostSymbol);
    int32_t startCountMax = -1;
    int rounds = 0;
    // The capture copies the installed listener before the assignment replaces it, so the wrapper
    // calls the original and not itself. The limit is read after that call, because the original
    // sets up the round.
    m._startRespinListener = [&, plan = m._startRespinListener] {
      plan();
      startCountMax = m._spinCountMax;
    };
    // Runs while the respin reels are still in place. With two up-boosts the middle reels count 7
    // symbols and a limit of 18 has become 24, three more per boost.
    SlotEvent::RegisterEvent("end-specialSpin", [&](const std::any&) {
      ++rounds;
      EXPECT_EQ(startCountMax, t.spinCountMax);
      const auto& reels = s.game()._reels;
      ASSERT_EQ(reels.size(), 5u);
      for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(reels[static_cast<size_t>(c)]->GetSymCount(), 5 + m._upBoost) << "reel " << c;
      EXPECT_EQ(m._spinCountMax, t.spinCountMax + 3 * m._upBoost);
    });
    ScreenBot bot(s.game());
    const num::BigInt start = s.player->GetGold();
    for (int i = 0; i < 12; ++i) {
      SlotDB::Inst("default").SetBool(kRespinSwitch, true);
      ASSERT_TRUE(bot.Spin()) << i;
      s.h().Step();
      // The condition also drives the round, as the bot taps inside it; the limit makes a stuck
      // round fail instead of looping forever.
      ASSERT_TRUE(s.h().RunUntil(
          [&] {
            bot.Tick();
            return bot.idle();
          },
          60 * 600))
          << i;
      ASSERT_EQ(s.game()._reels.size(), 5u);
      EXPECT_EQ(s.game()._reels[2]->GetRow(), 4) << "the main reels are back";
    }
    EXPECT_EQ(rounds, 12);
    EXPECT_EQ(Count("rounds paid as planned"), 12u);
    EXPECT_EQ(Count("rounds paid otherwise"), 0u);
    const HeadlessUiBinding& book = s.book();
    // The ledger leaves out what features credit themselves, so that is added: bets of 12000, wins
    // of 5000 and 20000 from features must leave the player 13000 up.
    EXPECT_EQ(s.player->GetGold(), start - book.ledger().bets + book.ledger().wins + BesideTheRecords());
    EXPECT_TRUE(ui::Diagnostics::Inst().empty()) << ui::Diagnostics::Inst().Report();
  }
}

// Without its respin reels the round still plays, on the main reels, and pays the engine's plan.
TEST(GoldFrameRespin, MissingRespinReelsStillPlayAndPay) {
  ScreenWorld s(Theme("theme_westerntales"));
  s.Enter();
  auto mainReel = s.Find<ui::Component>(s.Root() + "/main_reel");
  ASSERT_NE(mainReel, nullptr);
  // Done after entering, when the reel's children exist, and before the first spin; each name must
  // be found, since the result is dereferenced.
  for (const char* name : {"r6", "r7", "r8", "r9", "r10"})
    mainReel->RemoveChild(*mainReel->FindChild(name), true);
  // Summed from the frames as the round starts; a total above 0 proves that a plan with coins was
  // really played.
  uint64_t script = 0;
  SlotEvent::RegisterEvent("start-specialSpin", [&](const std::any&) {
    for (const GoldFrame& f : SlotRespinMaster::Inst()._frames)
      for (uint64_t g : f._golds)
        script += g;
  });
  ScreenBot bot(s.game());
  const num::BigInt start = s.player->GetGold();
  SlotDB::Inst("default").SetBool(kRespinSwitch, true);
  ASSERT_TRUE(bot.Spin());
  s.h().Step();
  ASSERT_TRUE(s.h().RunUntil(
      [&] {
        bot.Tick();
        return bot.idle();
      },
      60 * 600));
  EXPECT_GT(script, 0u);
  // The fallback has to be reported in the log as an error, not taken silently.
  EXPECT_GE(slotgametest::CountLines(s.h().log(), core::LogLevel::Error, "respin reels"), 1);
  const HeadlessUiBinding& book = s.book();
  EXPECT_EQ(s.player->GetGold(), start - book.ledger().bets + book.ledger().wins + BesideTheRecords());
}

}  // namespace
