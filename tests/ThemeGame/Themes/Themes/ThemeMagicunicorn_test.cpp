#include "ThemeGame/Themes/Themes/ThemeMagicunicorn.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/SlotEffect/ElementData.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/Themes/Themes/ThemeMagicunicornLamp.h"
#include "platform/core/Log.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Query.h"
#include "platform/ui/Root.h"
#include "platform/ui/SkeletonLoader.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"
#include "tests/ThemeGame/Themes/Themes/HeadlessThemeWorld.h"
#include "tests/ThemeGame/Themes/Themes/OfferTaps.h"

namespace {

using themetest::QuietLog;

using Grid = std::vector<uint16_t>;
constexpr uint16_t k13 = ThemeMagicunicorn::kFeatureSymbol;

uint64_t Triggers(const std::string& kind) {
  const auto& data = FeatureStats::Inst().data();
  auto f = data.find("unicorn " + kind);
  if (f == data.end()) return 0;
  auto c = f->second.counts.find(FeatureStats::kTriggers);
  return c == f->second.counts.end() ? 0 : c->second;
}

int Thirteens(const Grid& g) {
  return static_cast<int>(std::count(g.begin(), g.end(), k13));
}

// The theme loaded without a screen: its popup is skipped and collected at once.
struct UnicornWorld : themetest::HeadlessWorld {
  explicit UnicornWorld(int64_t gold) : HeadlessWorld("theme_magicunicorn", gold) {}
  SlotCollectConfig& config(const std::string& type) {
    for (size_t i = 0; i < game()._collects.size(); ++i)
      if (game()._collects[i]->_type == type) return *game()._collectConfigs.at(i);
    ADD_FAILURE() << "no meter " << type;
    return *game()._collectConfigs.at(0);
  }
};

}  // namespace

// A full meter lets the filling spin go on at once; a feature spin the coins cannot cover ends the
// feature with nothing paid instead of waiting for ever.
TEST(ThemeMagicunicorn, FullMeterContinuesOnceAndARefusedSpinEnds) {
  UnicornWorld s(0);
  const size_t lines = s.game()._payLines.size();
  for (const char* type : {"lotus", "butterfly", "mushroom"}) {
    SCOPED_TRACE(type);
    int continued = 0;
    int ended = 0;
    s.game().PushSpinEndHandler([&ended] { ++ended; });
    EXPECT_TRUE(s.config(type).OnCollected([&continued] { ++continued; }));
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(ended, 0);
    s.game().HandNextSpinEndHandler();
    s.Settle(600);
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(SlotPlayer::Inst()->GetGold(), num::BigInt(0));
    // A butterfly stopped before its spin is back on the main grid and lines too.
    EXPECT_EQ(s.game()._row, 3);
    EXPECT_EQ(s.game()._payLines.size(), lines);
  }
}

TEST(ThemeMagicunicorn, MushroomTurnsAtMostNDrawnCellsInto13) {
  struct Case {
    Grid grid;
    int n;
    int fewest;
    int most;
  };
  const Grid none(15, 1);
  Grid twelve(15, k13);
  twelve[0] = twelve[5] = twelve[9] = 2;
  const std::vector<Case> cases = {
      {none, 5, 1, 5},      // repeats may leave fewer than five
      {twelve, 4, 15, 15},  // fewer candidates than n: all of them
      {Grid(15, k13), 6, 15, 15},
  };
  SlotRandom::SeedForTests(11);
  bool repeated = false;
  for (const Case& c : cases) {
    for (int round = 0; round < 200; ++round) {
      Grid g = c.grid;
      ThemeMagicunicorn::Mushroom(g, c.n);
      const int got = Thirteens(g);
      EXPECT_GE(got, c.fewest);
      EXPECT_LE(got, c.most);
      for (size_t i = 0; i < g.size(); ++i)
        if (g[i] != k13) {
          EXPECT_EQ(g[i], c.grid[i]);
        }
      if (&c == &cases[0] && got < c.n) repeated = true;
    }
  }
  EXPECT_TRUE(repeated) << "draws over the candidates may repeat";
}

TEST(ThemeMagicunicorn, LotusDropSkipsAReachedCell) {
  testkit::Harness h;
  ThemeMagicunicorn theme;
  EXPECT_TRUE(theme.Drop(2, 1));
  EXPECT_FALSE(theme.Drop(2, 1));
  EXPECT_TRUE(theme.Drop(1, 2));
  EXPECT_EQ(theme.posList().size(), 2u);
}

// A burst of arrivals plays the arrival animation once; the next burst plays it again.
TEST(ThemeMagicunicorn, OneLampAnimationPerBurst) {
  UnicornWorld s(1000000);
  auto loader = std::make_shared<ui::SkeletonLoader>();
  loader->SetUrl("ui://theme_magicunicorn/lamp_butterfly");
  ui::Root::Inst().AddChild(loader);
  ASSERT_NE(loader->statePtr(), nullptr);
  MeterLamp lamp(loader,
                 {"unicorn_butterfly lamp_1", "unicorn_butterfly lamp_2", "unicorn_butterfly lamp_1"});
  lamp.Idle();
  EXPECT_EQ(loader->animation(), "unicorn_butterfly lamp_2");
  lamp.Arrive();
  const auto* first = loader->state().Current(0).get();
  lamp.Arrive();
  lamp.Arrive();
  EXPECT_EQ(lamp.arrivals(), 3);
  EXPECT_EQ(loader->animation(), "unicorn_butterfly lamp_1");
  EXPECT_EQ(loader->state().Current(0).get(), first) << "later arrivals of a burst only count";
  s.Settle(45);
  EXPECT_EQ(lamp.arrivals(), 0);
  EXPECT_EQ(loader->animation(), "unicorn_butterfly lamp_2");
  EXPECT_TRUE(loader->loop());
  lamp.Arrive();
  EXPECT_EQ(loader->animation(), "unicorn_butterfly lamp_1");
  loader->Dispose();
}

// A meter filled by a feature's own spin waits for that feature: the two run one after the
// other, the second on the main grid, and the filling spin goes on once at the end.
TEST(ThemeMagicunicorn, AMeterFilledDuringAFeatureOpensAfterIt) {
  UnicornWorld s(1000000000);
  FeatureStats::Inst().Clear();
  std::vector<size_t> grids;
  int continued = 0;
  const int handle = SlotEvent::RegisterEvent("spin", [&](const UniValue&) {
    grids.push_back(s.game()._resultSymbols.size());
    if (grids.size() == 1) s.config("lotus").OnCollected([&continued] { ++continued; });
  });
  int ended = 0;
  s.game().PushSpinEndHandler([&ended] { ++ended; });
  EXPECT_TRUE(s.config("butterfly").OnCollected([&continued] { ++continued; }));
  s.game().HandNextSpinEndHandler();
  s.Settle(600);
  SlotEvent::RemoveEvent("spin", handle);
  EXPECT_EQ(continued, 2);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(Triggers("butterfly"), 1u);
  EXPECT_EQ(Triggers("lotus"), 1u);
  EXPECT_EQ(grids, (std::vector<size_t>{25, 15}));
  EXPECT_EQ(s.game()._row, 3);
  EXPECT_FALSE(static_cast<ThemeMagicunicorn&>(*s.game().gameTheme).featureRunning());
}

// [SECTION] on the screen

namespace {

screentest::Options UnicornScreen() {
  screentest::Options o;
  o.theme = "theme_magicunicorn";
  o.scripted = false;
  o.coins = 1000000000;
  return o;
}

using themetest::PlayOffers;

struct Filled {
  int continued = 0;
  int ended = 0;
};

// The meter fills at the end of a spin whose own end is `ended`.
void Fill(screentest::ScreenWorld& s, const std::string& type, Filled& f) {
  for (size_t i = 0; i < s.game()._collects.size(); ++i) {
    if (s.game()._collects[i]->_type != type) continue;
    s.game().PushSpinEndHandler([&f] { ++f.ended; });
    s.game()._collects[i]->_collectCount = s.game()._collects[i]->GetTargetCount();
    EXPECT_TRUE(s.game()._collectConfigs.at(i)->OnCollected([&f] { ++f.continued; }));
    s.game().HandNextSpinEndHandler();
    return;
  }
  ADD_FAILURE() << "no meter " << type;
}

bool PopupShowing() {
  ui::Window* w = ui::Root::Inst().FindWindow("popup_featuregame");
  return w && w->showing();
}

std::shared_ptr<SymbolNode> MainNode(SlotGame& game, int column, int row) {
  return game._reels.at(static_cast<size_t>(column))->GetSymbolNode(row);
}

void ExpectNoMisses() {
  for (const auto& m : ui::Diagnostics::Inst().misses())
    ADD_FAILURE() << m.path << " " << m.why;
}

}  // namespace

// The butterfly spins on the five 5-row feature reels and their own lines, paid once, and the
// game is back on its 5 x 3 reels and lines at the result.
TEST(ThemeMagicunicornScreen, ButterflySpinsOnTheFeatureReelsAndComesBack) {
  QuietLog quiet;
  screentest::ScreenWorld s(UnicornScreen());
  SlotGame& game = s.game();
  ASSERT_EQ(game._featureReels.size(), 5u);
  ASSERT_NE(game._featureEffect, nullptr);
  const size_t mainLines = game._payLines.size();
  const size_t featureLines = game.GetBuffer()["payline2"].size();
  ASSERT_NE(mainLines, featureLines);
  const num::BigInt before = SlotPlayer::Inst()->GetGold();
  Filled f;
  Fill(s, "butterfly", f);
  EXPECT_EQ(f.continued, 1);
  Grid feature;
  bool onFeatureLines = false;
  std::string page;
  uint64_t win = 0;
  ASSERT_TRUE(PlayOffers(
      s, 60, [&] { return f.ended == 1; },
      [&] {
        if (feature.empty() && game._resultSymbols.size() == 25) {
          feature = game._resultSymbols;
          onFeatureLines = game._row == 5 && game._payLines.size() == featureLines;
          page = s.Page(s.Root(), "c1");
        }
        if (PopupShowing()) win = SpinPipeline::Current()->totalWin();
      }));
  ASSERT_EQ(feature.size(), 25u);
  EXPECT_TRUE(onFeatureLines);
  EXPECT_EQ(page, "feature");
  // The feature reels stopped on the grid the spin was paid on.
  for (int c = 0; c < 5; ++c)
    for (int r = 0; r < 5; ++r)
      EXPECT_EQ(game._featureReels[static_cast<size_t>(c)]->GetSymbolNode(r)->GetSymbol(),
                feature[static_cast<size_t>(c + 5 * r)]);
  EXPECT_GT(win, 0u) << "the spin is forced to win";
  EXPECT_EQ(SlotPlayer::Inst()->GetGold(), before - num::BigInt(game.GetBet()) + num::BigInt(win));
  EXPECT_EQ(game._row, 3);
  EXPECT_EQ(game._payLines.size(), mainLines);
  EXPECT_EQ(s.Page(s.Root(), "c1"), "default");
  EXPECT_FALSE(SlotEffect::Inst().isUseFeature);
  EXPECT_EQ(f.continued, 1);
  ExpectNoMisses();
}

// The lotus drops stamp 13 on the main reels at the stop and their copies go; the mushroom's
// 13s have all become 14 before the result shows, one flight each.
TEST(ThemeMagicunicornScreen, LotusStampsAndMushroomExchangesBeforeTheResult) {
  QuietLog quiet;
  screentest::ScreenWorld s(UnicornScreen());
  SlotGame& game = s.game();
  auto& theme = static_cast<ThemeMagicunicorn&>(*game.gameTheme);

  Filled lotus;
  Fill(s, "lotus", lotus);
  std::vector<std::pair<int, int>> stamped;
  bool copiesGone = false;
  ASSERT_TRUE(PlayOffers(
      s, 60, [&] { return lotus.ended == 1; },
      [&] {
        if (!PopupShowing() || !stamped.empty()) return;
        stamped = theme.posList();
        copiesGone = ElementData::Instance().GetPicPosAndGcom().empty();
        for (const auto& [x, y] : stamped)
          EXPECT_EQ(MainNode(game, x, y)->GetSymbol(), k13) << x << "," << y;
      }));
  EXPECT_FALSE(stamped.empty()) << "the long spin outlasts the first drops";
  EXPECT_LE(stamped.size(), 10u);
  EXPECT_TRUE(copiesGone);

  Filled mushroom;
  Fill(s, "mushroom", mushroom);
  int turned = -1;
  int left = -1;
  int shown = 0;
  ASSERT_TRUE(PlayOffers(
      s, 60, [&] { return mushroom.ended == 1; },
      [&] {
        if (!PopupShowing() || turned >= 0) return;
        turned = Thirteens(game._resultSymbols);
        left = shown = 0;
        for (int c = 0; c < 5; ++c)
          for (int r = 0; r < 3; ++r) {
            left += MainNode(game, c, r)->GetSymbol() == k13 ? 1 : 0;
            shown += MainNode(game, c, r)->GetSymbol() == ThemeMagicunicorn::kShownSymbol ? 1 : 0;
          }
      }));
  EXPECT_GE(turned, 1);
  EXPECT_EQ(left, 0);
  EXPECT_EQ(shown, turned);
  EXPECT_EQ(lotus.continued + mushroom.continued, 2);
  ExpectNoMisses();
}
