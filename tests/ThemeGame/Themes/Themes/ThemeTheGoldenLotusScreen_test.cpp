// The lotus on its game screen: every item its flows look up is in its
// package, and every tap a reward waits on is offered to the screen bot.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/Themes/Themes/FeatureSpinLoop.h"
#include "ThemeGame/Themes/Themes/ThemeTheGoldenLotus.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/Query.h"
#include "platform/ui/TextField.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/OfferTaps.h"

namespace {

using Lotus = ThemeTheGoldenLotus;

screentest::Options LotusScreen() {
  screentest::Options o;
  o.theme = "theme_thegoldenlotus";
  o.scripted = false;
  return o;
}

using themetest::PlayOffers;

TEST(ThemeTheGoldenLotusScreen, EntersWithEveryItemItLooksFor) {
  screentest::ScreenWorld s(LotusScreen());
  s.h().Advance(1);
  EXPECT_EQ(s.h().log().Errors(), 0);
  EXPECT_EQ(ui::Diagnostics::Inst().misses().size(), 0u);
  ASSERT_EQ(s.game()._collectConfigs.size(), 1u);
  EXPECT_NE(s.game()._collectConfigs[0]->_target, nullptr);
}

// A spin that fills the meter on the screen: the map, the reward, its popups
// and wheels, every tap offered; the spin ends once they are over, and no
// lookup misses.
TEST(ThemeTheGoldenLotusScreen, EachRewardPlaysThroughOfferedTaps) {
  struct Case {
    int level;
    const char* feature;
    int after;
  } cases[] = {
      {0, "lotus multiplier spins", 1},
      {2, "lotus key point", 3},
      // The final point: the wild-reel wheel, whose end closes the map.
      {14, "lotus wild-reel wheel", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    screentest::ScreenWorld s(LotusScreen());
    SlotDB::Inst("default").SetInt(Lotus::kCharacterKey, 1);
    SlotCollect& meter = *s.game()._collectConfigs.at(0)->_collect;
    meter._completeCount = c.level;
    meter._forceFill = true;
    int ended = 0;
    const int handle = SlotEvent::RegisterEvent("spinEnd", [&ended](const UniValue&) { ++ended; });
    ASSERT_TRUE(s.TapSpin());
    EXPECT_TRUE(PlayOffers(s, 300, [&] {
      return !s.bar().spinning && ui::Root::Inst().openWindowCount() == 0 &&
             s.game().spinCompleteHandlerStack.empty();
    }));
    SlotEvent::RemoveEvent("spinEnd", handle);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(meter.CurrentLevel(), c.after);
    EXPECT_GT(FeatureStats::Inst().data().count(c.feature), 0u);
    EXPECT_TRUE(BotChoices::Inst().offers().empty());
    for (const auto& m : ui::Diagnostics::Inst().misses())
      ADD_FAILURE() << m.path << " " << m.why;
  }
}

// The coin wheel on the screen: its digit wheels stop after 3, 4, 5 and 6 s,
// and the pay is made at the thousands stop only.
TEST(ThemeTheGoldenLotusScreen, TheCoinWheelPaysAtTheThousandsStop) {
  screentest::ScreenWorld s(LotusScreen());
  SlotDB::Inst("default").SetInt(Lotus::kCharacterKey, 0);
  SlotCollect& meter = *s.game()._collectConfigs.at(0)->_collect;
  auto booked = [] {
    const auto& data = FeatureStats::Inst().data();
    auto f = data.find("lotus coin wheel");
    return f != data.end() && f->second.coins.count("booked coin wheel") > 0;
  };
  auto spinOffered = [] {
    for (const auto& o : BotChoices::Inst().offers())
      if (o.path.find("/wheel/spin") != std::string::npos) return true;
    return false;
  };
  // Key points until one draws the coin wheel.
  bool wheel = false;
  for (int attempt = 0; attempt < 30 && !wheel; ++attempt) {
    meter._completeCount = 2;
    meter._forceFill = true;
    ASSERT_TRUE(s.TapSpin());
    wheel =
        PlayOffers(s, 300,
                   [&] {
                     return spinOffered() || (!s.bar().spinning && ui::Root::Inst().openWindowCount() == 0);
                   }) &&
        spinOffered();
  }
  ASSERT_TRUE(wheel);
  ASSERT_TRUE(s.h().Tap("root/theme_thegoldenlotus/wheel/spin"));
  s.h().Advance(5.8);
  EXPECT_FALSE(booked());
  s.h().Advance(0.4);
  EXPECT_TRUE(booked());
  EXPECT_TRUE(
      PlayOffers(s, 60, [&] { return !s.bar().spinning && ui::Root::Inst().openWindowCount() == 0; }));
  EXPECT_EQ(meter.CurrentLevel(), 3);
}

// The coin respin on the screen: each landed coin is held over its cell on
// the main reels' layer and keeps its planned value through the later
// respins, the reel cell under it shows the same, and the coins shown add up
// to what the respin pays (a few seeds).
TEST(ThemeTheGoldenLotusScreen, HeldCoinsKeepTheirValuesAndAddUpToThePay) {
  auto coinOf = [](const ui::Ptr<ui::Object>& cell) -> int64_t {
    auto c = std::dynamic_pointer_cast<ui::Component>(cell);
    auto t = c ? std::dynamic_pointer_cast<ui::TextField>(c->FindChild("coin")) : nullptr;
    if (!t || !t->visible()) return -1;
    return SlotTools::ParseGoldUnit(t->text()).amount.ToInt64();
  };
  auto respins = [] {
    const auto& data = FeatureStats::Inst().data();
    auto f = data.find("lotus coin respin");
    return f == data.end() ? uint64_t{0} : f->second.counts.at(FeatureStats::kTriggers);
  };
  // Paid once the respins are over, as the collect window opens.
  auto paid = [] {
    const auto& data = FeatureStats::Inst().data();
    auto f = data.find("lotus coin respin");
    return f != data.end() && f->second.coins.count("booked coin respin") > 0;
  };
  int played = 0;
  for (uint64_t seed = 1; seed <= 60 && played < 3; ++seed) {
    screentest::ScreenWorld s(LotusScreen());
    SlotRandom::SeedForTests(seed);
    SlotDB::Inst("default").SetInt(Lotus::kCharacterKey, 0);
    // Even, so every coin of half of it is a whole unit.
    SlotDB::Inst("default").SetLong("hisb", 2000);
    SlotCollect& meter = *s.game()._collectConfigs.at(0)->_collect;
    std::map<uint16_t, int64_t> shown;
    int changed = 0;
    auto watch = [&] {
      for (const auto& [index, node] : SlotEffect::Inst().GeteStickSyms()) {
        const int64_t v = coinOf(node ? node->GetRoot() : nullptr);
        auto [it, fresh] = shown.emplace(index, v);
        if (!fresh && it->second != v) ++changed;
      }
    };
    meter._completeCount = 2;
    meter._forceFill = true;
    ASSERT_TRUE(s.TapSpin());
    // Up to the respin's pay, or the key point's other draws played out.
    PlayOffers(
        s, 300, [&] { return paid() || (respins() == 0 && !s.bar().spinning); }, watch);
    if (respins() == 0) continue;
    SCOPED_TRACE(seed);
    ++played;
    ASSERT_TRUE(paid());
    EXPECT_EQ(changed, 0);
    const auto& held = SlotEffect::Inst().GeteStickSyms();
    ASSERT_FALSE(held.empty());
    const auto& reels = s.game().GetReels();
    const int col = s.game()._col;
    int64_t sum = 0;
    for (const auto& [index, node] : held) {
      SCOPED_TRACE(index);
      const int64_t v = coinOf(node->GetRoot());
      EXPECT_GT(v, 0);
      EXPECT_EQ(v, shown.at(index));
      sum += v;
      const auto cell = reels.at(static_cast<size_t>(index % col))->GetSymbolNode(index / col);
      ASSERT_NE(cell, nullptr);
      EXPECT_EQ(coinOf(cell->GetRoot()), v) << "the reel cell under a held coin";
      // Drawn over its cell: the two centres meet.
      const ui::Object& over = *node->GetRoot();
      const ui::Object& under = *cell->GetRoot();
      const ui::Vec2 a = over.LocalToGlobal({over.width() / 2, over.height() / 2});
      const ui::Vec2 b = under.LocalToGlobal({under.width() / 2, under.height() / 2});
      EXPECT_NEAR(a.x, b.x, 1.0f);
      EXPECT_NEAR(a.y, b.y, 1.0f);
    }
    const FeatureStats::Feature& f = FeatureStats::Inst().data().at("lotus coin respin");
    EXPECT_EQ(num::BigInt(sum), f.coins.at("booked coin respin"));
    EXPECT_TRUE(
        PlayOffers(s, 60, [&] { return !s.bar().spinning && ui::Root::Inst().openWindowCount() == 0; }));
    EXPECT_TRUE(SlotEffect::Inst().GeteStickSyms().empty());
  }
  EXPECT_EQ(played, 3);
}

// The result popup's close collects as its collect does: the feature waiting
// on it goes on, once.
TEST(ThemeTheGoldenLotusScreen, AResultPopupsCloseCollects) {
  screentest::ScreenWorld s(LotusScreen());
  SpinPipeline::Create(0, 500, true);
  int collected = 0;
  FeatureSpinLoop::Options o;
  o.popup = "popup_featuregame";
  o.collected = [&collected] { ++collected; };
  FeatureSpinLoop::Run(std::move(o));
  ASSERT_TRUE(s.Showing("popup_featuregame"));
  EXPECT_FALSE(BotChoices::Inst().offers().empty());
  ASSERT_TRUE(s.h().Tap("window:popup_featuregame/bt_close"));
  s.h().Advance(2);
  EXPECT_EQ(collected, 1);
  EXPECT_FALSE(s.Showing("popup_featuregame"));
  EXPECT_EQ(SpinPipeline::spinPipeline().size(), 1u);
  EXPECT_TRUE(BotChoices::Inst().offers().empty());
}

// A view without the multiplier strip: one line names it, the multiplier
// spins play unseen and the spin ends once.
TEST(ThemeTheGoldenLotusScreen, AMissingItemIsLoggedOnceAndTheFlowGoesOn) {
  screentest::ScreenWorld s(LotusScreen());
  auto strip = s.view->FindChild("multiple_reel");
  ASSERT_NE(strip, nullptr);
  s.view->RemoveChild(*strip, true);
  SlotDB::Inst("default").SetInt(Lotus::kCharacterKey, 1);
  SlotCollect& meter = *s.game()._collectConfigs.at(0)->_collect;
  int ended = 0;
  const int handle = SlotEvent::RegisterEvent("spinEnd", [&ended](const UniValue&) { ++ended; });
  for (int round = 0; round < 2; ++round) {
    meter._completeCount = 0;
    meter._forceFill = true;
    ASSERT_TRUE(s.TapSpin());
    EXPECT_TRUE(PlayOffers(s, 300, [&] {
      return !s.bar().spinning && ui::Root::Inst().openWindowCount() == 0 &&
             s.game().spinCompleteHandlerStack.empty();
    }));
  }
  SlotEvent::RemoveEvent("spinEnd", handle);
  EXPECT_EQ(ended, 2);
  EXPECT_EQ(slotgametest::CountLines(s.h().log(), core::LogLevel::Warning, "multiple_reel"), 1);
  EXPECT_EQ(FeatureStats::Inst().data().at("lotus multiplier spins").counts.at(FeatureStats::kTriggers), 2u);
}

}  // namespace
