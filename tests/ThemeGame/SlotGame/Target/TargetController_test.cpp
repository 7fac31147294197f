/*
 * Feeds small controller texts to the outcome generator, spins it through a rig and checks which
 * outcome kind comes out and what lands on the grid. The fixture loads a text, switches to the
 * normal player's tree, and then each spin reads back the kind the generator recorded. Weighted
 * choices are checked by counting over thousands of spins, while forced outcomes are set up on
 * sets that would otherwise lose. A rig has to be loaded before the fixture can spin, and the flag
 * store, the random source and the spin contexts are reached through static calls rather than
 * through the rig.
 */
#include "ThemeGame/SlotGame/Target/TargetController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/SlotGame/SlotController.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/OutcomeRig.h"
#include "platform/json/Node.h"
#include "platform/testing/Harness.h"
#include "tests/ThemeGame/SlotGame/Target/FixtureText.h"

namespace {

using Kind = TargetController::OutcomeKind;

using outcometest::FixtureText;
using outcometest::PlaceableJackpots;

// Five standard deviations of a count of n trials at probability p.
double Tolerance(int n, double p) {
  // For n = 20000 and p = 0.3 this is 5 * sqrt(4200) + 1, about 325 either side of 6000. The added
  // 1 keeps the bound above zero when p is 0 or 1 and the deviation vanishes.
  return 5.0 * std::sqrt(n * p * (1.0 - p)) + 1.0;
}

// A controller file of one set "s" (current from the start) and an optional "big_win" set.
std::string OneSet(const std::string& targets, const std::string& bigWin = "") {
  // Both arguments are pasted in as raw JSON, so each has to be a complete array text.
  std::string sets = R"({"name":"s","target":)" + targets + "}";
  if (!bigWin.empty()) sets += R"(,{"name":"big_win","target":)" + bigWin + "}";
  // The tree has a single step that names "s", and its count lies far above the 20000 spins of the
  // longest test, so the set changes only when a test or the generator's own fallback changes it.
  return R"({"controller":{"controls":[)" + sets + R"(],"strates":[{"player":"normal_user","type":"root",
      "count":1000000,"op":60,"exps":[{"type":"spin","count":1000000,"op":60,"target":"s"}]}]}})";
}

const char* kWinSubs = R"([{"name":"cap","rate":0,"time":8},{"name":"band","rate":1,"time":2}])";

// The harness is declared first, so it is built before the rig and outlives it. The rig is null
// until Load has run.
struct Generator : ::testing::Test {
  testkit::Harness h;
  std::unique_ptr<OutcomeRig> rig;
  SlotDB& db = SlotDB::Inst("default");

  // The free-game and jackpot fixture with the controller file given.
  void Load(const std::string& controllerText, const std::string& theme = "theme_fixturefreejackpot") {
    std::string error;
    rig = OutcomeRig::FromText(theme, PlaceableJackpots(FixtureText(theme, "data.json")), controllerText,
                               &error);
    // Stops here on a bad text, because the next line would dereference a null rig.
    ASSERT_TRUE(rig) << error;
    rig->controller->SwitchTarget(SlotPlayerType::NORMAL_PLAYER);
  }
  Kind Spin() {
    // The kind returned is the generator's decision, not proof that anything was placed; tests
    // that care about the grid also ask the rig for its wins.
    rig->Spin();
    return rig->controller->_lastOutcome;
  }
  TargetController& c() { return *rig->controller; }
};

// ---- reading ----

TEST_F(Generator, ReadsSetsAndTreesSkippingUnknownTextsWithAWarning) {
  // Each oddity here has one visible effect: "a" appears twice, one target type is unknown, one
  // tree names an unknown player and another an unknown type. What remains is two sets and one
  // tree, whose first step makes "b" current.
  Load(R"({"controller":{"controls":[
      {"name":"a","target":[{"type":"win","rate":0.5,"subs":[{"name":"x","rate":1,"time":3}]},
                            {"type":"bonus","rate":0.2},{"type":"lost","rate":0.3,"subs":"none"}]},
      {"name":"b","target":[{"type":"lost","rate":1}]},
      {"name":"a","target":[{"type":"jackpot","rate":1}]}],
    "strates":[
      {"player":"vip_user","type":"root","exps":[{"type":"spin","count":5,"op":60,"target":"b"}]},
      {"player":"game_user","type":"forever","exps":[]},
      {"player":"normal_user","type":"root","count":10,"op":60,"exps":[{"type":"spin","count":5,"op":60,"target":"b"}]}]}})");
  ASSERT_EQ(c()._targets.size(), 2u);
  // The later "a" replaced the earlier one.
  ASSERT_EQ(c()._targets.at("a").size(), 1u);
  EXPECT_EQ(c()._targets.at("a")[0]._type, TargetType::JACKPOT);
  EXPECT_EQ(c()._strategies.size(), 1u);
  EXPECT_EQ(c()._strategies.count(SlotPlayerType::NORMAL_PLAYER), 1u);
  EXPECT_EQ(c()._currentTarget, "b");
  for (const char* said : {"\"bonus\" is unknown", "\"vip_user\" names no segment", "\"forever\" is unknown"})
    EXPECT_TRUE(h.log().ContainsAt(core::LogLevel::Warning, said)) << said;
}

TEST_F(Generator, SwitchingToASegmentWithoutATreeChangesNothing) {
  Load(OneSet(R"([{"type":"lost","rate":1}])"));
  // No set has this name, so it serves as a marker: a switch that took effect would overwrite it.
  c().SetCurrentTarget("elsewhere");
  c().SwitchTarget(SlotPlayerType::PAY3_PLAYER);
  EXPECT_EQ(c()._currentTarget, "elsewhere");
  EXPECT_TRUE(c().IsLostSpin());
}

TEST_F(Generator, TheFixtureTreeCountsTwoEventsPerPaidSpin) {
  Load(FixtureText("theme_fixturefreejackpot", "controller.json"));
  int normal = 0;
  // Each turn raises two events, so a run of 100 events ends after 50 turns. The limit of 1000
  // ends the loop if the set never changes.
  while (c()._currentTarget == "normal" && normal < 1000) {
    c().TriggerSpin();
    c().TriggerSpin();
    ++normal;
  }
  EXPECT_EQ(normal, 50);  // "normal" runs for 100 counted events
  EXPECT_EQ(c()._currentTarget, "hot");
}

// ---- weighted choice ----

TEST(SelectTarget, RatesAreFractionsOfOneAndAShortfallFallsToTheLast) {
  testkit::Harness h;
  // These rates are not scaled by their sum: 30 already covers the whole range of a draw from 0 to
  // 1, so the first entry wins each time.
  std::vector<Target> fractions(3);
  fractions[0]._rate = 30;
  fractions[1]._rate = 50;
  fractions[2]._rate = 20;
  // The rates sum to 0.3. Entry 0 takes 0.1 of the draws and entry 1 the other 0.9, of which 0.2
  // is its own share and 0.7 is the shortfall. The find flag is set only for the 0.3 that a rate
  // covers.
  std::vector<Target> shortfall(2);
  shortfall[0]._rate = 0.1f;
  shortfall[1]._rate = 0.2f;
  const int n = 20000;
  int first = 0;
  int last = 0;
  int found = 0;
  for (int i = 0; i < n; ++i) {
    if (TargetController::SelectTarget(fractions) == 0) ++first;
    bool find = false;
    if (TargetController::SelectTarget(shortfall, &find) == 1) ++last;
    if (find) ++found;
  }
  EXPECT_EQ(first, n);
  EXPECT_NEAR(last, n * 0.9, Tolerance(n, 0.9));
  EXPECT_NEAR(found, n * 0.3, Tolerance(n, 0.3));
  EXPECT_EQ(TargetController::SelectTarget(std::vector<Target>{}), -1);
}

// ---- target-set path ----

TEST_F(Generator, TargetSetKindsFollowTheirWeights) {
  Load(OneSet(R"([{"type":"win","rate":0.3,"subs":)" + std::string(kWinSubs) +
              R"(},{"type":"lost","rate":0.55},
                  {"type":"freegame","rate":0.1,"subs":[{"name":"mini","rate":1}]},
                  {"type":"jackpot","rate":0.05,"subs":[{"name":"mini","rate":1}]}])"));
  SlotRandom::SeedForTests(7);
  const int n = 20000;
  // Indexed by the numeric value of the kind, so the size must stay above the largest value that a
  // spin can return.
  std::array<int, 6> kinds{};
  int violations = 0;
  for (int i = 0; i < n; ++i) {
    const Kind k = Spin();
    ++kinds[static_cast<size_t>(k)];
    if (k == Kind::LOST && !rig->win._wins.empty()) ++violations;
    if (k == Kind::FREE) {
      ASSERT_TRUE(rig->Has(WIN_RESULT_TYPE::FREEGAME));
      ASSERT_EQ(c()._scatters->size(), 3u);
    }
    if (k == Kind::JACKPOT) {
      ASSERT_TRUE(rig->Has(WIN_RESULT_TYPE::JACKPOT));
    }
  }
  // The four weights sum to 1, so no shortfall shifts the counts. For the jackpot, 20000 * 0.05
  // gives 1000, with a tolerance of about 155.
  const struct {
    Kind kind;
    double p;
  } expected[] = {{Kind::WIN, 0.3}, {Kind::LOST, 0.55}, {Kind::FREE, 0.1}, {Kind::JACKPOT, 0.05}};
  for (const auto& e : expected)
    EXPECT_NEAR(kinds[static_cast<size_t>(e.kind)], n * e.p, Tolerance(n, e.p)) << static_cast<int>(e.kind);
  EXPECT_EQ(violations, 0);
}

TEST_F(Generator, AMissingSetLosesAndPicksAnExistingSet) {
  Load(OneSet(R"([{"type":"win","rate":1,"subs":)" + std::string(kWinSubs) + "}]"));
  // The spin that finds the set missing is itself lost; the replacement set "s" only acts from the
  // next spin, which must win.
  c().SetCurrentTarget("gone");
  EXPECT_EQ(Spin(), Kind::LOST);
  EXPECT_TRUE(rig->win._wins.empty());
  EXPECT_EQ(c()._currentTarget, "s");
  EXPECT_EQ(Spin(), Kind::WIN);
}

TEST_F(Generator, FreeSpinsTurnNineInTenFreeTargetsIntoMustWins) {
  Load(OneSet(R"([{"type":"freegame","rate":1,"subs":[{"name":"mini","rate":1}]}])"));
  SpinPipeline::Create(0, 0, false);
  // A context whose guaranteed win is used up, so only the one-in-ten rule acts.
  std::shared_ptr<SpinPipeline> free = SpinPipeline::Create(10, 0, true);
  free->oneFree = true;
  rig->win._isFreeSpin = true;
  c().OnFreeGameStart();
  const int n = 5000;
  int mustWins = 0;
  for (int i = 0; i < n; ++i) {
    if (Spin() == Kind::MUST_WIN) ++mustWins;
  }
  // The set offers nothing but free games, so each must-win is a converted one: 4500 expected out
  // of 5000, give or take about 107.
  EXPECT_NEAR(mustWins, n * 0.9, Tolerance(n, 0.9));
}

TEST_F(Generator, TheOneFreeSpinWinsWhenTheFreeGameHasWonNothing) {
  Load(OneSet(R"([{"type":"lost","rate":1}])"));
  SpinPipeline::Create(0, 0, false);
  std::shared_ptr<SpinPipeline> free = SpinPipeline::Create(8, 0, true);
  rig->win._isFreeSpin = true;
  int wins = 0;
  while (free->spinTime > 0) {
    // The test counts the context down itself, before the spin, so the eight spins see 7 down to 0
    // left. As the set can only lose, the single win has to come from the guarantee.
    --free->spinTime;
    if (Spin() == Kind::MUST_WIN) ++wins;
  }
  EXPECT_EQ(wins, 1);
  EXPECT_TRUE(free->oneFree);
}

TEST_F(Generator, MustWinFlagWinsOnceAndRaisesTheEvent) {
  Load(OneSet(R"([{"type":"lost","rate":1}])"));
  int raised = 0;
  // The event is static and the handler captures a local by reference, so it must be removed
  // before the test returns.
  const int32_t token = TargetController::OnSpinMustWin().Add([&](TargetController& sender) {
    EXPECT_EQ(&sender, &c());
    ++raised;
  });
  c().isMustWin = true;
  EXPECT_EQ(Spin(), Kind::MUST_WIN);
  EXPECT_TRUE(rig->Has(WIN_RESULT_TYPE::NORMAL));
  EXPECT_FALSE(c().isMustWin);
  EXPECT_EQ(Spin(), Kind::LOST);
  EXPECT_EQ(raised, 1);
  TargetController::OnSpinMustWin().Remove(token);
}

TEST_F(Generator, ForcingFlagsOfTheStore) {
  // The free game sits at index 1 with rate 0, so a weighted draw would pick the win instead;
  // getting "major" shows that the entry was taken by position.
  const std::string bigWin = R"([{"type":"win","rate":1,"subs":)" + std::string(kWinSubs) +
                             R"(},{"type":"freegame","rate":0,"subs":[{"name":"major","rate":1}]}])";
  Load(OneSet(R"([{"type":"lost","rate":1}])", bigWin));
  // "Test_Ani" holds until someone else clears it.
  db.SetBool("Test_Ani", true);
  EXPECT_EQ(Spin(), Kind::MUST_WIN);
  EXPECT_EQ(Spin(), Kind::MUST_WIN);
  db.SetBool("Test_Ani", false);
  // The free2 switch and "Test_Ani_free": entry 1 of "big_win", once.
  for (const char* key : {"Test_Ani_free2", "Test_Ani_free"}) {
    // The spin that honours the key also clears it, which is why the following spin falls back to
    // the losing set.
    db.SetBool(key, true);
    EXPECT_EQ(Spin(), Kind::FREE) << key;
    EXPECT_EQ(rig->currentFreeGameName, "major");
    EXPECT_EQ(c()._scatters->size(), 4u);
    EXPECT_FALSE(db.GetBool(key, false));
    EXPECT_EQ(Spin(), Kind::LOST);
  }
}

TEST_F(Generator, ForcedFreeGamesCopeWithAShortOrMissingBigWinSet) {
  Load(OneSet(R"([{"type":"lost","rate":1}])",
              R"([{"type":"freegame","rate":1,"subs":[{"name":"mini","rate":1}]}])"));
  db.SetBool("Test_Ani_free", true);
  EXPECT_EQ(Spin(), Kind::FREE);  // the one entry stands in
  EXPECT_TRUE(h.log().Contains("\"big_win\" has one entry"));
  Load(OneSet(R"([{"type":"lost","rate":1}])"));
  db.SetBool("Test_Ani_free", true);
  EXPECT_EQ(Spin(), Kind::LOST);  // no "big_win": the flag is dropped
  EXPECT_FALSE(db.GetBool("Test_Ani_free", false));
  EXPECT_TRUE(h.log().Contains("there is no \"big_win\" target set"));
}

TEST_F(Generator, ThemeWithoutPlacedFreeGamesKeepsTheLosingGrid) {
  Load(OneSet(R"([{"type":"freegame","rate":1,"subs":[{"name":"mini","rate":1}]}])"));
  rig->gameId = "GameBuffaloWild";
  EXPECT_EQ(Spin(), Kind::FREE);
  // A losing grid may still show a scatter or two by chance, so the check is for fewer than the
  // three that "mini" places.
  EXPECT_TRUE(c()._scatters->size() < 3);
  rig->gameId = "theme_fixturefreejackpot";
  // A sub-target that names no free game of the theme places nothing either.
  Load(OneSet(R"([{"type":"freegame","rate":1,"subs":[{"name":"nowhere","rate":1}]}])"));
  EXPECT_EQ(Spin(), Kind::FREE);
  EXPECT_FALSE(rig->Has(WIN_RESULT_TYPE::FREEGAME));
}

TEST_F(Generator, FreeGamesNeedEnoughColumnsThatAreNotFullyOccupied) {
  // Cells are numbered row by row, five to a row, so column 2 is cells 2, 7 and 12. The outcome is
  // still recorded as a free game even though none can be placed.
  Load(OneSet(R"([{"type":"freegame","rate":1,"subs":[{"name":"grand","rate":1}]}])"));
  // Column 2 fully held: 4 columns left for a free game of 5 scatters.
  for (uint16_t r = 0; r < 3; ++r)
    rig->occupied[static_cast<uint16_t>(r * 5 + 2)] = true;
  EXPECT_EQ(Spin(), Kind::FREE);
  EXPECT_FALSE(rig->Has(WIN_RESULT_TYPE::FREEGAME));
  for (uint16_t r = 0; r < 3; ++r)
    EXPECT_EQ(rig->grid[static_cast<size_t>(r * 5 + 2)], 0) << "occupied cells are never written";
}

}  // namespace
