#include "ThemeGame/Themes/Themes/ThemeVegascash/ThemeVegasCash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

struct VegasWorld {
  VegasWorld() : s(Opts()) {}
  static screentest::Options Opts() {
    screentest::Options o;
    o.theme = "theme_vegascash";
    o.scripted = false;
    return o;
  }
  ThemeVegasCash& theme() { return *dynamic_cast<ThemeVegasCash*>(s.game().gameTheme.get()); }
  screentest::ScreenWorld s;
};

// n draws landed `count` times where the chance is p: within five standard deviations.
void ExpectShare(uint64_t count, int n, double p, const std::string& what) {
  const double sd = std::sqrt(n * p * (1 - p));
  EXPECT_NEAR(static_cast<double>(count), n * p, 5 * sd + 1) << what;
}

// The cap follows its weights 5/5/10/25/25/15/10/5 over 7..14; 15 never comes.
TEST(ThemeVegasCash, CoinCapFollowsItsWeightsAndNeverDrawsFifteen) {
  VegasWorld w;
  SlotRandom::SeedForTests(21);
  constexpr int kDraws = 40000;
  std::map<int32_t, uint64_t> caps;
  for (int i = 0; i < kDraws; ++i) {
    w.theme().SetRespinSymCount();
    ++caps[w.theme().respinCount];
  }
  EXPECT_EQ(caps.count(15), 0u);
  for (const auto& [cap, weight] : ThemeVegasCash::kCapWeights)
    ExpectShare(caps[cap], kDraws, weight / 100.0, "cap " + std::to_string(cap));
}

// Until a jackpot coin lands, a coin is the grand, major, minor or mini one
// with 0.1, 0.4, 0.5 and 4 % and holds that jackpot's fixed value; after it,
// every coin is a plain coin of 0.5, 1, 1.5 or 2 respin bets.
TEST(ThemeVegasCash, JackpotCoinsByThresholdsUntilOneHasLanded) {
  VegasWorld w;
  ThemeVegasCash& t = w.theme();
  SlotRespinMaster::Inst()._bet = 2000;
  t.jackpotCoin = {{"mini", 20000}, {"minor", 100000}, {"major", 200000}, {"grand", 1000000}};
  SlotRandom::SeedForTests(5);
  constexpr int kDraws = 200000;
  const std::map<std::string, double> chance = {
      {"grand", 0.001}, {"major", 0.004}, {"minor", 0.005}, {"mini", 0.04}, {"coin", 0.95}};
  for (bool landed : {false, true}) {
    SCOPED_TRACE(landed);
    t.hasGrand = landed;
    std::map<std::string, uint64_t> labels;
    std::map<uint64_t, uint64_t> plain;
    for (int i = 0; i < kDraws; ++i) {
      const ThemeVegasCash::Coin c = t.SpawnDifRespin();
      ++labels[c.label];
      if (c.label == "coin") {
        ++plain[c.value];
      } else {
        EXPECT_EQ(c.value, t.jackpotCoin[c.label]);
      }
    }
    for (const auto& [label, p] : chance)
      ExpectShare(labels[label], kDraws, landed ? (label == "coin" ? 1.0 : 0.0) : p, label);
    const uint64_t n = labels["coin"];
    const std::map<uint64_t, double> multiple = {{1000, 0.6}, {2000, 0.2}, {3000, 0.15}, {4000, 0.05}};
    EXPECT_EQ(plain.size(), multiple.size());
    for (const auto& [value, p] : multiple)
      ExpectShare(plain[value], static_cast<int>(n), p, "plain " + std::to_string(value));
  }
}

// A coin wears the label of the first jackpot its value equals, grand, minor,
// major, mini in that order: a plain coin of a jackpot's value is that
// jackpot. A missing jackpot (counted 0) labels nothing.
TEST(ThemeVegasCash, ACoinEqualToAJackpotIsLabelledAsThatJackpot) {
  VegasWorld w;
  ThemeVegasCash& t = w.theme();
  t.jackpotCoin = {{"mini", 3000}, {"minor", 5000}, {"major", 5000}, {"grand", 0}};
  struct Case {
    uint64_t value;
    const char* label;
  };
  const Case cases[] = {{3000, "mini"}, {5000, "minor"}, {2999, "coin"}, {0, "coin"}};
  for (const Case& c : cases)
    EXPECT_EQ(t.GetJackpotControllerIndex(c.value), c.label) << c.value;
}

// The four values are read at the feature's start; a jackpot the data lacks
// counts 0, is logged, and is not added to the game's jackpots.
TEST(ThemeVegasCash, AMissingJackpotCountsZeroAndIsLogged) {
  VegasWorld w;
  SlotGame& game = w.s.game();
  auto& jackpots = game.GetJackpots();
  jackpots.Remove(std::string("major"));
  const size_t kept = jackpots.size();
  w.s.h().log().Clear();
  w.theme().UpdateCoin();
  EXPECT_EQ(w.theme().jackpotCoin.at("major"), 0u);
  EXPECT_EQ(w.theme().jackpotCoin.at("mini"),
            game.GetJackpot("mini")->ClickCoins("mini", false, false, true));
  EXPECT_GT(w.theme().jackpotCoin.at("grand"), w.theme().jackpotCoin.at("mini"));
  EXPECT_EQ(jackpots.size(), kept);
  EXPECT_TRUE(w.s.h().log().ContainsAt(core::LogLevel::Error, "\"major\""));
}

}  // namespace
