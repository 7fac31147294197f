// The prize meters of MayanLegend and HalloWeen, played without a screen.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/Themes/Themes/ThemeHalloWeen.h"
#include "ThemeGame/Themes/Themes/ThemeMayanLegend.h"
#include "platform/core/Log.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/HeadlessThemeWorld.h"

namespace {

const FeatureStats::Feature* Stats(const std::string& feature) {
  const auto& data = FeatureStats::Inst().data();
  auto f = data.find(feature);
  return f == data.end() ? nullptr : &f->second;
}

// A theme loaded without a screen: its popups are skipped and their taps made at once.
struct MeterWorld : themetest::HeadlessWorld {
  explicit MeterWorld(const char* theme) : HeadlessWorld(theme) {}
  size_t Index(const std::string& type) {
    for (size_t i = 0; i < game()._collects.size(); ++i)
      if (game()._collects[i]->_type == type) return i;
    ADD_FAILURE() << "no meter " << type;
    return 0;
  }
  SlotCollect& meter(const std::string& type) { return *game()._collects.at(Index(type)); }
  SlotCollectConfig& config(const std::string& type) { return *game()._collectConfigs.at(Index(type)); }
  // The meter completes as the engine completes it; answers how often the spin went on.
  int Fill(const std::string& type, int frames = 60) {
    SlotCollect& m = meter(type);
    m._collectCount = m.GetTargetCount();
    int continued = 0;
    EXPECT_TRUE(config(type).OnCollected([&continued] { ++continued; }));
    Settle(frames);
    return continued;
  }
};

// ---- MayanLegend ----

TEST(ThemeMayanLegend, DiamondRewardBeyond32BitsIsClamped) {
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  const struct {
    uint64_t reward;
    int32_t paid;
  } cases[] = {{0, 0}, {5, 5}, {uint64_t(kMax), kMax}, {uint64_t(kMax) + 1, kMax}, {~uint64_t(0), kMax}};
  for (const auto& c : cases)
    EXPECT_EQ(ThemeMayanLegend::DiamondCount(c.reward), c.paid) << c.reward;
}

// Two independent spins over ten sectors of 30..60 bets each: every sector
// about as often, every total 60..120 bets, credited once at the collect.
TEST(ThemeMayanLegend, WheelPaysTwoSectorsOfThirtyToSixtyBets) {
  MeterWorld s("theme_mayanlegend");
  const uint64_t bet = s.game().GetBet();
  constexpr int kOpenings = 300;
  for (int i = 0; i < kOpenings; ++i) {
    const num::BigInt before = s.Gold();
    ASSERT_EQ(s.Fill("wheel"), 1) << i;
    const num::BigInt won = s.Gold() - before;
    EXPECT_GE(won, num::BigInt(60 * bet));
    EXPECT_LE(won, num::BigInt(120 * bet));
    EXPECT_EQ(SpinPipeline::spinPipeline().size(), 1u) << "the wheel's context is gone";
  }
  const FeatureStats::Feature* wheel = Stats("mayan coin wheel");
  ASSERT_NE(wheel, nullptr);
  const auto& sectors = wheel->histograms.at("sector");
  EXPECT_EQ(sectors.size(), 10u);
  for (const auto& [sector, n] : sectors) {
    EXPECT_GE(sector, 1);
    EXPECT_LE(sector, 10);
    // 600 stops, 60 a sector; far outside four deviations it is not uniform.
    EXPECT_NEAR(static_cast<double>(n), 60.0, 30.0) << sector;
  }
  EXPECT_EQ(wheel->coins.at("booked coin wheel"), s.Gold() - s.start);
}

// The coin prize is the reward of the level the meter has just reached;
// where the level cannot advance it stays the base reward.
TEST(ThemeMayanLegend, CoinPrizePaysTheNextLevelsReward) {
  const struct {
    int level;
    int top;
    int paidLevel;
  } cases[] = {{0, 1000000, 1}, {2, 1000000, 3}, {0, 0, 0}};
  for (const auto& c : cases) {
    MeterWorld s("theme_mayanlegend");
    SlotCollect& m = s.meter("coin");
    m._completeCount = c.level;
    m._topCount = c.top;
    m._realReward = m.GetReward_();
    const uint64_t expected = m._reward * SlotTools::HistoryBet() * static_cast<uint64_t>(c.paidLevel + 1);
    EXPECT_EQ(s.Fill("coin"), 1);
    EXPECT_EQ(s.Gold() - s.start, num::BigInt(expected)) << c.level << " top " << c.top;
  }
}

TEST(ThemeMayanLegend, DiamondPrizeAddsDiamondsNotCoins) {
  MeterWorld s("theme_mayanlegend");
  const int before = SlotShop::Inst().getDiamondCount();
  const uint64_t reward = s.meter("diamond")._reward;
  EXPECT_EQ(s.Fill("diamond"), 1);
  EXPECT_EQ(SlotShop::Inst().getDiamondCount() - before, static_cast<int>(reward));
  EXPECT_EQ(s.Gold(), s.start);
}

// A meter of a type the theme does not know opens nothing and the spin goes on.
TEST(ThemeMayanLegend, UnknownMeterTypeGoesOnOnce) {
  MeterWorld s("theme_mayanlegend");
  const size_t at = s.Index("diamond");
  s.game()._collects.at(at)->_type = "mystery";
  core::LogCapture log;
  SlotCollect& m = *s.game()._collects.at(at);
  m._collectCount = m.GetTargetCount();
  int continued = 0;
  ASSERT_TRUE(s.game()._collectConfigs.at(at)->OnCollected([&continued] { ++continued; }));
  s.Settle(60);
  EXPECT_EQ(continued, 1);
  EXPECT_EQ(slotgametest::CountLines(log, core::LogLevel::Error, "opens nothing"), 1);
}

// ---- HalloWeen ----

// The flat part of the total is 1,000,000 from a history bet of 200,000 up
// and 5 history bets below it.
TEST(ThemeHalloWeen, CandyBoxesHoldThePrizeAndTheOtherAmount) {
  const struct {
    uint64_t hb;
    float r;
    bool full;
    uint64_t total;
  } cases[] = {{500000, 0.0f, false, 100000 + 10 * 500000 + 1000000},
               {500000, 0.49f, false, 100000 + 10 * 500000 + 1000000},
               {500000, 0.5f, true, 100000 + 10 * 500000 + 1000000},
               {500000, 1.0f, true, 100000 + 10 * 500000 + 1000000},
               {200000, 1.0f, true, 100000 + 10 * 200000 + 1000000},
               {199999, 1.0f, true, 100000 + 10 * 199999 + 5 * 199999},
               {2000, 0.0f, false, 100000 + 10 * 2000 + 5 * 2000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hb << " " << c.r);
    const ThemeHalloWeen::CandyPrize p = ThemeHalloWeen::Candy(100000, c.hb, c.r);
    const uint64_t part = uint64_t(0.8f * float(c.total));
    EXPECT_EQ(p.prize, c.full ? c.total : part);
    EXPECT_EQ(p.other, c.full ? part : c.total);
  }
}

// Each paid spin raises "spin" twice below the maximum bet level: 10 % of the bet.
TEST(ThemeHalloWeen, PaidSpinsAddTenPercentOfTheBet) {
  MeterWorld s("theme_happyhalloween");
  for (size_t i = 0; i < s.game()._collects.size(); ++i)
    s.game()._collects[i]->_baseTargetCount = 1000000;
  ASSERT_FALSE(SlotBet::Inst().IsMaxBetLevel());
  const uint64_t bet = s.game().GetBet();
  auto& theme = static_cast<ThemeHalloWeen&>(*s.game().gameTheme);
  int spins = 0;
  for (; spins < 100; ++spins) {
    ASSERT_TRUE(s.binding->Tap());
    s.Settle(600);
    if (SpinPipeline::spinPipeline().size() != 1) break;  // no free games in the count
  }
  ASSERT_EQ(spins, 100);
  EXPECT_EQ(theme.historyBets(), 100u * 2u * static_cast<uint64_t>(static_cast<float>(bet) * 0.05f)) << bet;
}

// The pumpkin knocks the game into feature mode without a "featuregame"
// event; the candy pays the prize, raises one, and returns to normal mode.
TEST(ThemeHalloWeen, KnockThenCandyPrizeSwitchTheModes) {
  MeterWorld s("theme_happyhalloween");
  auto& theme = static_cast<ThemeHalloWeen&>(*s.game().gameTheme);
  auto& ex = SlotExcludeFeature::Inst();
  int featureEvents = 0;
  const int handle = SlotEvent::RegisterEvent("win", [&featureEvents](const std::any& d) {
    const auto* e = std::any_cast<TaskEvent>(&d);
    if (e && e->_type == "featuregame") ++featureEvents;
  });
  SlotEvent::Trigger("flush", std::any());
  EXPECT_TRUE(ex.IsExclude(7, SlotGameType::MAIN_GAME));
  EXPECT_TRUE(ex.IsExclude(7, SlotGameType::FREE_GAME));
  EXPECT_FALSE(ex.IsExclude(13, SlotGameType::MAIN_GAME));

  EXPECT_EQ(s.Fill("pumpkin", 240), 1);
  EXPECT_TRUE(theme.featureMode());
  EXPECT_FALSE(ex.IsExclude(7, SlotGameType::MAIN_GAME));
  EXPECT_TRUE(ex.IsExclude(13, SlotGameType::MAIN_GAME));
  EXPECT_TRUE(ex.IsExclude(13, SlotGameType::FREE_GAME));
  EXPECT_EQ(featureEvents, 0);

  EXPECT_EQ(s.Fill("candy", 240), 1);
  EXPECT_FALSE(theme.featureMode());
  EXPECT_TRUE(ex.IsExclude(7, SlotGameType::MAIN_GAME));
  EXPECT_FALSE(ex.IsExclude(13, SlotGameType::MAIN_GAME));
  EXPECT_EQ(featureEvents, 1);
  EXPECT_EQ(theme.historyBets(), 0u);
  const num::BigInt paid = s.Gold() - s.start;
  const uint64_t total = ThemeHalloWeen::Candy(0, SlotTools::HistoryBet(), 1.0f).prize;
  EXPECT_TRUE(paid == num::BigInt(total) || paid == num::BigInt(static_cast<uint64_t>(0.8f * float(total))))
      << paid.ToString();
  SlotEvent::RemoveEvent("win", handle);
}

}  // namespace
