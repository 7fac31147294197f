#include "ThemeGame/Themes/Themes/ThemeGoldenTrain/ThemeGoldenTrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/Data/SlotGameData.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/ui/Component.h"
#include "platform/ui/Diagnostics.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

struct World {
  World() : s(Options()) {}
  static screentest::Options Options() {
    screentest::Options o;
    o.theme = "theme_goldentrain";
    o.scripted = false;
    return o;
  }
  ThemeGoldenTrain& theme() { return dynamic_cast<ThemeGoldenTrain&>(*s.game().gameTheme); }
  // Closes the big-win window a feature's win may bring.
  void CloseWin() {
    if (s.Showing("Win") && !s.h().Tap("window:Win/bt_collect_normal")) s.h().Tap("window:Win/bt_collect");
  }
  screentest::ScreenWorld s;
};

// Each planned trigger chooses at even odds: 6 coins of symbol 5, or 4
// wheel symbols of symbol 13, laid out by the generator.
TEST(ThemeGoldenTrain, TheChoiceIsEvenAndSetsTheTrigger) {
  World w;
  ThemeGoldenTrain& t = w.theme();
  SlotRandom::SeedForTests(3);
  constexpr int kDraws = 20000;
  int coins = 0;
  for (int i = 0; i < kDraws; ++i) {
    t.RandomFeature();
    coins += t.isFeature ? 1 : 0;
    ASSERT_EQ(t.RespinChangeCount, t.isFeature ? 6 : 4);
    ASSERT_EQ(w.s.game()._controller->_RESPIN, t.isFeature ? 5 : 13);
    ASSERT_EQ(SlotRespinMaster::Inst().triggerRespinCount(), t.RespinChangeCount);
  }
  EXPECT_NEAR(coins / double(kDraws), 0.5, 0.015);
}

// The first normal spin from rest turns 3960 + 22.5 x target degrees; the
// upgrade wheel, started from the normal wheel's whole turns, rests at
// 30 x target.
TEST(ThemeGoldenTrain, WheelsComeToRestOnTheirTargetSegment) {
  for (int t = 0; t < 16; ++t)
    EXPECT_FLOAT_EQ(ThemeGoldenTrain::TurnDegrees(16, t, 0), 3960.0f + 22.5f * static_cast<float>(t)) << t;
  const float normalRest = ThemeGoldenTrain::TurnDegrees(16, 0, 0);
  EXPECT_FLOAT_EQ(std::fmod(normalRest, 360.0f), 0.0f);
  for (int t = 0; t < 12; ++t)
    EXPECT_FLOAT_EQ(std::fmod(normalRest + ThemeGoldenTrain::TurnDegrees(12, t, 0), 360.0f), 30.0f * t) << t;
}

// Both wheels stop on each segment as often as its weight in 10000.
TEST(ThemeGoldenTrain, SegmentsFollowTheirWeights) {
  World w;
  ThemeGoldenTrain& t = w.theme();
  SlotRandom::SeedForTests(8);
  constexpr int kDraws = 200000;
  for (int wheel = 0; wheel < 2; ++wheel) {
    SCOPED_TRACE(wheel);
    const std::vector<int32_t>& table = t.weights[static_cast<size_t>(wheel)];
    std::vector<int> seen(table.size() / 2);
    for (int i = 0; i < kDraws; ++i)
      ++seen[static_cast<size_t>(t.DrawSegment(wheel))];
    int total = 0;
    for (size_t k = 0; k < seen.size(); ++k) {
      const double p = table[2 * k + 1] / 10000.0;
      total += table[2 * k + 1];
      EXPECT_NEAR(seen[k] / double(kDraws), p, 4 * std::sqrt(p * (1 - p) / kDraws)) << k;
    }
    EXPECT_EQ(total, 10000);
  }
}

// Multiples pay the history bet; jackpots their pick prize at the current
// bet with the progressive part; the upgrade pays nothing itself.
TEST(ThemeGoldenTrain, SegmentPrizesFollowTheirBets) {
  World w;
  ThemeGoldenTrain& t = w.theme();
  SlotGame::HistroyBet(7000);
  ASSERT_NE(w.s.game().GetBet(), 7000u);
  EXPECT_EQ(t.SegmentPrize(15), 15u * 7000u);
  EXPECT_EQ(t.SegmentPrize(0), 0u);
  const char* names[] = {"mini", "minor", "major", "mega", "grand"};
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(names[k - 1]);
    EXPECT_EQ(ThemeGoldenTrain::JackpotOfValue(-k), names[k - 1]);
    auto jackpot = w.s.game().GetJackpot(names[k - 1]);
    ASSERT_NE(jackpot, nullptr);
    EXPECT_EQ(t.SegmentPrize(-k), jackpot->ClickCoins(names[k - 1], false, false, true));
  }
}

// The wheel on the screen, its segments forced: a multiple pays on the
// prize popup; the upgrade segment leads to one spin of the upgrade wheel,
// whose mega plays "maxi" and pays without clearing its progressive part.
// Either way the engine's continuation runs once.
TEST(ThemeGoldenTrain, TheWheelPaysItsSegmentAndContinuesOnce) {
  struct Case {
    const char* what;
    int normal;   // segment of the normal wheel
    int upgrade;  // segment of the upgrade wheel, or -1
    const char* popup;
    int page;
    const char* sound;
  };
  const Case cases[] = {
      {"15 x the history bet", 3, -1, "popup_featuregame1", 1, "popup_collect"},
      {"upgrade to mega", 0, 0, "Jackpot_Win", 3, "maxi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    World w;
    screentest::ScreenWorld& s = w.s;
    ThemeGoldenTrain& t = w.theme();
    for (int wheel = 0; wheel < 2; ++wheel) {
      const int seg = wheel == 0 ? c.normal : c.upgrade;
      std::vector<int32_t>& table = t.weights[static_cast<size_t>(wheel)];
      for (size_t k = 0; k < table.size() / 2; ++k)
        table[2 * k + 1] = static_cast<int>(k) == seg ? 10000 : 0;
    }
    SlotGameData::AddLastBetGetCoin(100000);
    const uint64_t megaPart = SlotGameData::GetLastBetGetCoin("mega");
    const int v = c.upgrade < 0 ? t.weights[0][2 * c.normal] : t.weights[1][2 * c.upgrade];
    const uint64_t prize = t.SegmentPrize(v);
    int continued = 0;
    t.isFeature = false;
    t.PlayFeatureGame([&] { ++continued; });
    for (int spins = 0; spins < (c.upgrade < 0 ? 1 : 2); ++spins) {
      ASSERT_TRUE(s.h().RunUntil([&] { return !BotChoices::Inst().empty(); }, 60 * 20)) << spins;
      EXPECT_EQ(BotChoices::Inst().offers().front().path, "window:FortuneWheel/spin");
      ASSERT_TRUE(s.h().Tap("window:FortuneWheel/spin"));
      // A second tap while it turns changes nothing, nor one during the switch to the upgrade wheel.
      s.h().Advance(1);
      s.h().Tap("window:FortuneWheel/spin");
      if (c.upgrade >= 0 && spins == 0) {
        auto wheel = s.Comp("window:FortuneWheel");
        ASSERT_TRUE(s.h().RunUntil([&] { return wheel->GetTransition(1)->playing(); }, 60 * 20));
        s.h().Tap("window:FortuneWheel/spin");
      }
    }
    const std::string collect = std::string("window:") + c.popup + "/collect";
    ASSERT_TRUE(s.h().RunUntil([&] { return s.Showing(c.popup); }, 60 * 20));
    EXPECT_EQ(s.PageIndex(std::string("window:") + c.popup, 0), c.page);
    // Asked for by name: the theme's catalog row lists its music only, so it may not be found.
    EXPECT_TRUE(s.audio().Played(c.sound) || s.h().log().Contains(std::string("sound not find ") + c.sound));
    EXPECT_EQ(s.Text(std::string("window:") + c.popup + (c.upgrade < 0 ? "/free_win_gold" : "/Coin")),
              SlotTools::FormatGoldUnit(num::BigInt(prize), 0, 11));
    const num::BigInt before = s.player->GetGold();
    ASSERT_TRUE(s.h().Tap(collect));
    EXPECT_EQ(s.player->GetGold() - before, num::BigInt(prize));
    s.h().RunUntil(
        [&] {
          w.CloseWin();
          return continued > 0;
        },
        60 * 30);
    s.h().Advance(3);
    EXPECT_EQ(continued, 1);
    const auto& spun = FeatureStats::Inst().data().at("fortune wheel").histograms;
    EXPECT_EQ(spun.at("normal segment").at(c.normal), 1u);
    EXPECT_EQ(spun.count("upgrade segment"), c.upgrade >= 0 ? 1u : 0u);
    EXPECT_EQ(SlotGameData::GetLastBetGetCoin("mega"), megaPart);
    EXPECT_TRUE(BotChoices::Inst().empty());
  }
}

// The wheel's resting angles on the screen: normal segment 0 after
// 3960 degrees, then the upgrade wheel at 30 x its target.
TEST(ThemeGoldenTrain, TheUpgradeWheelRestsOnItsTarget) {
  World w;
  screentest::ScreenWorld& s = w.s;
  ThemeGoldenTrain& t = w.theme();
  constexpr int kTarget = 7;
  for (int wheel = 0; wheel < 2; ++wheel) {
    std::vector<int32_t>& table = t.weights[static_cast<size_t>(wheel)];
    for (size_t k = 0; k < table.size() / 2; ++k)
      table[2 * k + 1] = static_cast<int>(k) == (wheel == 0 ? 0 : kTarget) ? 10000 : 0;
  }
  t.isFeature = false;
  t.PlayFeatureGame({});
  float normalRest = -1;
  for (int spins = 0; spins < 2; ++spins) {
    ASSERT_TRUE(s.h().RunUntil([&] { return !BotChoices::Inst().empty(); }, 60 * 20));
    if (spins == 1) normalRest = s.Find<ui::Component>("window:FortuneWheel/wheel_normal")->rotation();
    ASSERT_TRUE(s.h().Tap("window:FortuneWheel/spin"));
  }
  ASSERT_TRUE(s.h().RunUntil([&] { return s.Showing("popup_featuregame1"); }, 60 * 20));
  EXPECT_FLOAT_EQ(normalRest, 3960.0f);
  // The upgrade wheel's last rotation stays on the closed popup's object.
  EXPECT_FLOAT_EQ(std::fmod(t.wheelupgrade->rotation(), 360.0f), 30.0f * kTarget);
}

// More coins are forced while the board is emptier.
TEST(ThemeGoldenTrain, TheForcedCoinChanceFallsWithTheCoinsHeld) {
  const std::pair<size_t, float> cases[] = {{6, 0.16f},  {9, 0.16f},  {10, 0.07f},
                                            {12, 0.07f}, {13, 0.01f}, {14, 0.01f}};
  for (const auto& [coins, chance] : cases)
    EXPECT_FLOAT_EQ(ThemeGoldenTrain::ForceChance(coins), chance) << coins;
}

// A forced trigger that chose the coins: five respins ("set-feature-spin"
// 4, 3, 2, 1, 0, -1), every new coin 1 to 4 times the respin bet, and the end
// popup paying the coins' sum. With a full board the grand popup comes
// first and pays at once, outside the total.
TEST(ThemeGoldenTrain, TheCoinRespinPlaysFiveRespinsAndPaysItsCoins) {
  for (const bool fill : {false, true}) {
    SCOPED_TRACE(fill ? "full board" : "coins");
    World w;
    screentest::ScreenWorld& s = w.s;
    ThemeGoldenTrain& t = w.theme();
    std::vector<int> counts;
    std::set<std::pair<int32_t, int32_t>> trigger;
    SlotEvent::RegisterEvent("set-feature-spin", [&](const UniValue& v) {
      counts.push_back(v.Get<int32_t>());
      if (counts.size() == 1) trigger = t.CoinPairs;
      if (fill && counts.size() == 2)
        for (int c = 0; c < 5; ++c)
          for (int r = 0; r < 3; ++r)
            if (!t.CellAt(c, r).coin) t.CellAt(c, r) = {true, 0, SlotRespinMaster::Inst()._bet};
    });
    // Triggers until one chooses the coins.
    for (int tries = 0; tries < 20 && counts.empty(); ++tries) {
      SlotDB::Inst("default").SetBool("plumbox_gravid_fern_47", true);
      ASSERT_TRUE(s.TapSpin());
      s.h().RunUntil(
          [&] {
            w.CloseWin();
            for (const auto& o : std::vector<BotChoices::Offer>(BotChoices::Inst().offers()))
              if (!t.isFeature) s.h().Tap(o.path);
            return !counts.empty() || (!s.bar().spinning && s.h().Find("window:FortuneWheel") == nullptr &&
                                       BotChoices::Inst().empty());
          },
          60 * 120);
    }
    ASSERT_FALSE(counts.empty());
    if (fill) {
      ASSERT_TRUE(s.h().RunUntil([&] { return s.Showing("Jackpot_Win"); }, 60 * 120));
      EXPECT_EQ(t.ledger.Total(), 0u);
      EXPECT_EQ(s.PageIndex("window:Jackpot_Win", 0), 4);
      const num::BigInt before = s.player->GetGold();
      ASSERT_TRUE(s.h().Tap("window:Jackpot_Win/collect"));
      EXPECT_EQ(s.player->GetGold() - before, num::BigInt(t.SegmentPrize(-5)));
    }
    ASSERT_TRUE(s.h().RunUntil(
        [&] { return s.Showing("popup_featuregame") && s.PageIndex("window:popup_featuregame", 0) == 1; },
        60 * 120));
    EXPECT_EQ(counts, (std::vector<int>{4, 3, 2, 1, 0, -1}));
    uint64_t sum = 0;
    const uint64_t bet = SlotRespinMaster::Inst()._bet;
    for (const auto& [c, r] : t.CoinPairs) {
      const uint64_t value = t.CellAt(c, r).value;
      sum += value;
      if (!fill && !trigger.count({c, r})) {
        EXPECT_EQ(value % bet, 0u);
        EXPECT_GE(value / bet, 1u);
        EXPECT_LE(value / bet, 4u);
      }
    }
    EXPECT_EQ(t.ledger.Total(), sum);
    const num::BigInt before = s.player->GetGold();
    ASSERT_TRUE(s.h().Tap("window:popup_featuregame/collect"));
    EXPECT_EQ(s.player->GetGold() - before, num::BigInt(sum));
    ASSERT_TRUE(s.h().RunUntil(
        [&] {
          w.CloseWin();
          return !s.bar().spinning;
        },
        60 * 60));
    EXPECT_EQ(FeatureStats::Inst().data().at("coin respin").histograms.at("respins per feature").at(5), 1u);
    // Every item the wheel and the respin look up is in the package.
    for (const auto& miss : ui::Diagnostics::Inst().misses())
      ADD_FAILURE() << "missed UI lookup " << miss.path << " (" << miss.why << ")";
  }
}

}  // namespace
