#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/Themes/Themes/EggThemes.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/Query.h"
#include "platform/ui/Root.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

constexpr const char* kRespinSwitch = "plumbox_gravid_fern_47";

struct QuietLog {
  QuietLog() { core::Log::SetMinLevel(core::LogLevel::Warning); }
  ~QuietLog() { core::Log::SetMinLevel(core::LogLevel::Info); }
};

struct Twin {
  const char* id;
  const EggTwin& twin;
};

const std::vector<Twin>& Twins() {
  static const std::vector<Twin> all = {{"theme_eastercarnival", EasterTwin()},
                                        {"theme_santasfavor", FavorTwin()}};
  return all;
}

EggGame& Inner(screentest::ScreenWorld& s) {
  auto* theme = dynamic_cast<EggTheme<ThemeEasterCarnival>*>(s.game().gameTheme.get());
  if (theme) return *theme->game;
  return *dynamic_cast<EggTheme<ThemeSantasFavor>*>(s.game().gameTheme.get())->game;
}

// Frames until done: each frame taps the first offered choice, or the plain
// collect of the engine's win windows.
bool PlayOffers(screentest::ScreenWorld& s, double maxSecs, const std::function<bool()>& done) {
  for (int frame = 0; frame < static_cast<int>(maxSecs * 60); ++frame) {
    if (done()) return true;
    if (s.Showing("Win")) {
      if (!s.h().Tap("window:Win/bt_collect_normal")) s.h().Tap("window:Win/bt_collect");
    }
    if (s.Showing("Popup_win_double")) s.h().Tap("window:Popup_win_double/bt_close");
    for (const BotChoices::Offer& o : BotChoices::Inst().offers()) {
      if (o.kind == BotChoices::Kind::Video || !ui::Query::TryFind(o.path)) continue;
      if (s.h().Tap(o.path)) break;
    }
    s.h().Advance(1.0 / 60);
  }
  return false;
}

bool Over(screentest::ScreenWorld& s) {
  return !s.bar().spinning && ui::Root::Inst().openWindowCount() == 0 &&
         s.game().spinCompleteHandlerStack.empty();
}

uint64_t Count(const EggTwin& t, const char* name) {
  const auto& data = FeatureStats::Inst().data();
  auto f = data.find(t.stats);
  if (f == data.end()) return 0;
  auto c = f->second.counts.find(name);
  return c == f->second.counts.end() ? 0 : c->second;
}

// Whole rounds on each twin's screen, left through the taps the popups
// offer: each enters and ends once, pays what it planned, shows at most one
// jackpot popup, and every item the round looks up is in the package.
TEST(EggThemesScreen, ForcedRoundsPlayThroughOfferedTapsAndPayAsPlanned) {
  for (const Twin& t : Twins()) {
    SCOPED_TRACE(t.id);
    QuietLog quiet;
    screentest::ScreenWorld s(screentest::Unscripted(t.id));
    s.Listen({"start-specialSpin", "end-specialSpin"});
    constexpr int kRounds = 4;
    for (int i = 0; i < kRounds; ++i) {
      SlotDB::Inst("default").SetBool(kRespinSwitch, true);
      ASSERT_TRUE(s.TapSpin()) << i;
      ASSERT_TRUE(PlayOffers(s, 600, [&] { return Over(s); })) << i;
    }
    EXPECT_EQ(s.Count("start-specialSpin 0"), kRounds);
    EXPECT_EQ(s.Count("end-specialSpin 0"), kRounds);
    EXPECT_EQ(Count(t.twin, "rounds paid as planned"), static_cast<uint64_t>(kRounds));
    EXPECT_EQ(Count(t.twin, "rounds paid otherwise"), 0u);
    const auto& hist = FeatureStats::Inst().data().at(t.twin.stats).histograms.at("jackpot popups per round");
    for (const auto& [popups, n] : hist)
      EXPECT_LE(popups, 1) << n;
    EXPECT_EQ(s.PageIndex(s.Root()), 0) << "the base page is back";
    for (const auto& m : ui::Diagnostics::Inst().misses())
      ADD_FAILURE() << m.path << " " << m.why;
  }
}

// The look of a stopped or rolling egg: the code's kind and frame.
TEST(EggThemesScreen, SetSymbolShowsKindAndFrame) {
  QuietLog quiet;
  screentest::ScreenWorld s(screentest::Unscripted("theme_eastercarnival"));
  EggGame& g = Inner(s);
  SymbolNode& n = *s.game()._reels.at(0)->GetSymbolNode(0);
  auto root = std::dynamic_pointer_cast<ui::Component>(n.GetRoot());
  ASSERT_NE(root, nullptr);
  struct Case {
    uint16_t code;
    const char* c2;
    int kindIndex;
  } cases[] = {
      {65, "jackpot", 2}, {25, "jackpot", 0}, {5, "normal", -1}, {20, "normal", -1}, {1, "normal", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    root->GetController(0)->SetSelectedIndex(4);
    g.SetSymbol(n, c.code, 0, true);
    EXPECT_EQ(n._symbol, c.code);
    EXPECT_EQ(root->FindController("c2")->selectedPage(), c.c2);
    EXPECT_EQ(root->GetController(0)->selectedIndex(), c.kindIndex < 0 ? 4 : c.kindIndex);
  }
}

// A gift with a kind shows as a jackpot once per cell; a cell already
// collected shows it plain.
TEST(EggThemesScreen, GiftCellsShowTheirJackpotOnce) {
  QuietLog quiet;
  screentest::ScreenWorld s(screentest::Unscripted("theme_santasfavor"));
  EggGame& g = Inner(s);
  SymbolNode& n = *s.game()._reels.at(1)->GetSymbolNode(1);
  auto root = std::dynamic_pointer_cast<ui::Component>(n.GetRoot());
  g.easterRespin->collectList.clear();
  g.SetSymbol(n, 48, 0, true);
  EXPECT_EQ(root->FindController("c2")->selectedPage(), "jackpot");
  EXPECT_EQ(root->GetController(0)->selectedIndex(), 1);
  EXPECT_EQ(g.easterRespin->collectList.size(), 1u);
  g.SetSymbol(n, 48, 0, true);
  EXPECT_EQ(root->FindController("c2")->selectedPage(), "normal");
  EXPECT_EQ(g.easterRespin->collectList.size(), 1u);
}

// Six egg points on a normal spin start the egg reward, five do not, nor a
// grid that came from a respin plan; the reward is in the coins when its
// popup opens.
TEST(EggThemesScreen, NormalSpinEggPointsStartTheRewardFromSix) {
  QuietLog quiet;
  screentest::ScreenWorld s(screentest::Unscripted("theme_eastercarnival"));
  EggGame& g = Inner(s);
  auto& stack = s.game().spinCompleteHandlerStack;
  const std::vector<uint16_t> five = {6, 5, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const std::vector<uint16_t> six = {6, 5, 4, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  const size_t before = stack.size();
  g.CusReelDone(five);
  EXPECT_EQ(stack.size(), before);
  g.easterRespin->trigger = true;
  g.CusReelDone(six);
  EXPECT_EQ(stack.size(), before);
  g.easterRespin->trigger = false;
  g.CusReelDone(six);
  ASSERT_EQ(stack.size(), before + 1);
  const num::BigInt start = s.player->GetGold();
  const uint64_t bet = s.game().GetBet();
  s.game().HandNextSpinEndHandler();
  ASSERT_TRUE(PlayOffers(s, 30, [&] { return s.Showing("popup_featuregame"); }));
  EXPECT_EQ(s.player->GetGold(), start + num::BigInt(2 * bet));
  EXPECT_TRUE(PlayOffers(s, 30, [&] { return !s.Showing("popup_featuregame"); }));
}

// The eggs a big normal win places stand over the engine's line fill that
// follows, and the cells are let go once the outcome is made.
TEST(EggThemesScreen, NormalWinEggsSurviveTheLineFill) {
  QuietLog quiet;
  for (const Twin& t : Twins()) {
    SCOPED_TRACE(t.id);
    screentest::ScreenWorld s(screentest::Unscripted(t.id));
    EggGame& g = Inner(s);
    TargetController& controller = *s.game()._controller;
    int placed = 0;
    for (uint64_t seed = 1; placed < 20 && seed < 400; ++seed) {
      SlotRandom::SeedForTests(seed);
      std::vector<uint16_t> grid(15, 1);
      if (!g.NormalWin(controller, grid, 12.0f)) continue;
      ++placed;
      controller.NormalWin(grid, 12.0f);
      int points = 0;
      for (uint16_t code : grid)
        points += EggPlanner::BasePoints(t.twin, code);
      EXPECT_GE(points, 6) << seed;
      g.ReleaseHeldCells();
      EXPECT_TRUE(s.game()._occupiedCells.empty());
    }
    EXPECT_EQ(placed, 20);
  }
}

// However many symbols fly into the meter, "collect" sounds at most once per 0.5 s.
TEST(EggThemesScreen, TheCollectSoundRestsHalfASecond) {
  QuietLog quiet;
  screentest::ScreenWorld s(screentest::Unscripted("theme_eastercarnival"));
  SlotCollectConfig& config = *s.game()._collectConfigs.at(0);
  s.audio().Clear();
  config._playeffect();
  const int once = s.audio().Count("collect");
  ASSERT_GT(once, 0);
  for (int i = 0; i < 4; ++i)
    config._playeffect();
  s.h().Advance(0.4);
  config._playeffect();
  EXPECT_EQ(s.audio().Count("collect"), once);
  s.h().Advance(0.2);
  config._playeffect();
  EXPECT_EQ(s.audio().Count("collect"), 2 * once);
}

// A filled meter unlocks the next step of the map and pays; the round that
// unlocks "i" sends the map back to its start. A tap shows it on "no".
TEST(EggThemesScreen, TheMapLoopsThroughNineSteps) {
  QuietLog quiet;
  screentest::ScreenWorld s(screentest::Unscripted("theme_eastercarnival"));
  ASSERT_TRUE(s.h().Tap(s.Root() + "/collect_item"));
  s.h().Advance(1);
  ASSERT_TRUE(s.Showing("map_coins"));
  EXPECT_EQ(s.Page("window:map_coins", "c0"), "no");
  ASSERT_TRUE(s.h().Tap("window:map_coins/bt_close"));
  s.h().Advance(1);
  EXPECT_FALSE(s.Showing("map_coins"));
  SlotCollect& meter = *s.game()._collectConfigs.at(0)->_collect;
  struct Case {
    int level;
    int after;
  } cases[] = {{0, 1}, {3, 4}, {8, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    meter._completeCount = c.level;
    meter._forceFill = true;
    const num::BigInt start = s.player->GetGold();
    ASSERT_TRUE(s.TapSpin());
    ASSERT_TRUE(PlayOffers(s, 120, [&] { return Over(s); }));
    EXPECT_EQ(meter.CurrentLevel(), c.after);
    EXPECT_GT(s.player->GetGold() + num::BigInt(s.game().GetBet()), start);
  }
}

}  // namespace

namespace {

EasterSymbol Egg(EasterSymbolType type, int32_t pos, int32_t count = 3) {
  EasterSymbol e;
  e._type = type;
  e._count = type == EasterSymbolType::RED_EGG ? 1 : count;
  e.pos = pos;
  return e;
}

// Step 0 of seven eggs in cells 0..6, the red one first, with `kind` eggs of the first kind.
std::vector<EasterSymbol> FirstStep(int kind) {
  std::vector<EasterSymbol> step{Egg(EasterSymbolType::RED_EGG, 0)};
  for (int32_t pos = 1; pos < 7; ++pos)
    step.push_back(Egg(pos <= kind ? EasterSymbolType::JACKPOT_1 : EasterSymbolType::NORMAL, pos));
  return step;
}

// Scripted plans revealed on the virtual clock: the respins each plays, the
// popups in their order, one end.
TEST(EggThemesScreen, ScriptedPlansRevealStepByStep) {
  using T = EasterSymbolType;
  struct Case {
    const char* name;
    std::vector<std::vector<EasterSymbol>> plan;
    std::vector<uint64_t> spins;  // "Easter_spins_" 1, 2, 3
    bool jackpot;
    int32_t points;
  };
  const std::vector<Case> cases = {
      {"one landing, then three empty",
       {FirstStep(0), {Egg(T::NORMAL, 7)}, {}, {}, {}},
       {2, 1, 1},
       false,
       7 + 1},
      {"an empty step between landings",
       {FirstStep(0), {}, {Egg(T::NORMAL, 7, 1)}, {}, {}, {}},
       {2, 2, 1},
       false,
       7 + 3},
      {"a full board ends at once",
       {FirstStep(3),
        {Egg(T::NORMAL, 7), Egg(T::NORMAL, 8), Egg(T::NORMAL, 9)},
        {Egg(T::NORMAL, 10), Egg(T::NORMAL, 11), Egg(T::NORMAL, 12)},
        {Egg(T::NORMAL, 13), Egg(T::NORMAL, 14)},
        {},
        {},
        {}},
       {3, 0, 0},
       true,
       15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuietLog quiet;
    screentest::ScreenWorld s(screentest::Unscripted("theme_eastercarnival"));
    s.Listen({"end-specialSpin"});
    EggRespin& r = *Inner(s).easterRespin;
    r.eggRouter = c.plan;
    const num::BigInt start = s.player->GetGold();
    const uint64_t bet = s.game().GetBet();
    r.OnWinRespinGame();
    std::vector<std::string> order;
    num::BigInt atPrizePopup;
    ASSERT_TRUE(PlayOffers(s, 300, [&] {
      for (const char* w : {"jackpot_trigger", "egg_reawrd_trigger", "popup_featuregame"}) {
        if (s.Showing(w) && (order.empty() || order.back() != w)) {
          order.push_back(w);
          if (std::string(w) == "popup_featuregame") atPrizePopup = s.player->GetGold();
        }
      }
      return s.Count("end-specialSpin 0") > 0;
    }));
    EXPECT_EQ(s.Count("end-specialSpin 0"), 1);
    const std::vector<uint64_t> spins = {Count(r.twin, "Easter_spins_1"), Count(r.twin, "Easter_spins_2"),
                                         Count(r.twin, "Easter_spins_3")};
    EXPECT_EQ(spins, c.spins);
    std::vector<std::string> want = {"egg_reawrd_trigger", "popup_featuregame"};
    if (c.jackpot) want.insert(want.begin(), "jackpot_trigger");
    EXPECT_EQ(order, want);
    const uint64_t prize = EggPlanner::Prize(r.twin, c.points, bet);
    const uint64_t jackpot = c.jackpot ? s.game()._jackpotList.at(0)->Coins() : 0;
    // Credited when the prize popup opens, not on its "collect".
    EXPECT_EQ(atPrizePopup, start + num::BigInt(prize + jackpot));
    EXPECT_EQ(s.player->GetGold(), atPrizePopup);
    EXPECT_TRUE(r.eggRouter.empty()) << "the round returned to idle";
    EXPECT_EQ(s.PageIndex(s.Root()), 0);
  }
}

// The jackpot popup pays the listed jackpots by their position in the data,
// shows the highest kind, and leaves the pools as they are; a position the
// data does not list pays 0.
TEST(EggThemesScreen, JackpotPopupPaysByPosition) {
  QuietLog quiet;
  screentest::ScreenWorld s(screentest::Unscripted("theme_eastercarnival"));
  EggRespin& r = *Inner(s).easterRespin;
  auto& list = s.game()._jackpotList;
  ASSERT_EQ(list.size(), 5u);
  struct Case {
    std::vector<int32_t> ids;
    int shown;
  } cases[] = {{{1}, 1}, {{0, 3}, 3}};
  for (const Case& c : cases) {
    uint64_t want = 0;
    std::vector<uint64_t> pools;
    for (int32_t i : c.ids)
      want += list.at(static_cast<size_t>(i))->Coins();
    for (const auto& j : list)
      pools.push_back(j->_progressived);
    const num::BigInt start = s.player->GetGold();
    bool done = false;
    r.PopupWinJackpot([&] { done = true; }, c.ids);
    s.h().Advance(0.5);
    ASSERT_TRUE(s.Showing("jackpot_trigger"));
    EXPECT_EQ(s.PageIndex("window:jackpot_trigger"), c.shown);
    EXPECT_EQ(s.player->GetGold(), start + num::BigInt(want));
    EXPECT_FALSE(done);
    ASSERT_TRUE(s.h().Tap("window:jackpot_trigger/collect"));
    EXPECT_TRUE(done);
    for (size_t i = 0; i < list.size(); ++i)
      EXPECT_EQ(list[i]->_progressived, pools[i]);
    s.h().Advance(1);
  }
  list.resize(2);
  const num::BigInt start = s.player->GetGold();
  r.PopupWinJackpot({}, {4});
  EXPECT_EQ(s.player->GetGold(), start);
  // Closed, as a player would, before the world goes.
  s.h().Advance(0.5);
  if (s.Showing("jackpot_trigger")) {
    ASSERT_TRUE(s.h().Tap("window:jackpot_trigger/collect"));
  }
  s.h().Advance(1);
}

// The panels: the reward level reached by a given count (or the round's
// points), and the collected counts shown up to 3.
TEST(EggThemesScreen, PanelsShowLevelsAndCounts) {
  QuietLog quiet;
  screentest::ScreenWorld s(screentest::Unscripted("theme_eastercarnival"));
  EggRespin& r = *Inner(s).easterRespin;
  auto panel = s.Comp(s.Root() + "/egg_reward");
  ASSERT_NE(panel, nullptr);
  r.eggCounts = {13, 0, 0};
  r.UpdateFeatrue(panel, 7);
  EXPECT_EQ(s.Page(s.Root() + "/egg_reward", "unlock"), "1");
  r.UpdateFeatrue(panel, 0);
  EXPECT_EQ(s.Page(s.Root() + "/egg_reward", "unlock"), "3");
  EXPECT_EQ(s.Text(s.Root() + "/egg_reward/coin0"),
            SlotTools::FormatGoldUnit(num::BigInt(2 * s.game().GetBet()), 0, 11));
  r.jackPots = {5, 2, 0, 0, 0};
  r.UpdateJackpot(false);
  EXPECT_EQ(s.Page(s.Root() + "/jackpot/mini_progress", "c1"), "3");
  EXPECT_EQ(s.Page(s.Root() + "/jackpot/minor_progress", "c1"), "2");
  // The live jackpot values follow the pools while the game runs, and stop with it.
  auto mini = s.Find<ui::TextField>(s.Root() + "/jackpot_feature/mini");
  ASSERT_NE(mini, nullptr);
  s.h().Advance(0.3);
  EXPECT_EQ(mini->text(),
            SlotTools::FormatGoldUnit(num::BigInt(s.game()._jackpotList.at(0)->Coins()), 0, 11));
  const core::WeakDisposable target{std::weak_ptr<ui::TextField>(mini)};
  EXPECT_TRUE(tween::TweenClock::lib().IsTweening(target));
  s.game().gameTheme->OnGameExit();
  EXPECT_FALSE(tween::TweenClock::lib().IsTweening(target));
}

}  // namespace
