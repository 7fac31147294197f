// The coin board as PhantomRevel plays it on its game screen: a forced trigger
// with the trigger's coins written into the engine's plan, scripted cell
// draws per respin, and every popup collected the way the screen bot does.

#include "ThemeGame/Themes/Themes/ThemePhantomRevel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/Helper/NumberHelper.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/RespinController.h"
#include "ThemeGame/SlotReel/ResetableSymbol.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

using Pos = std::pair<int32_t, int32_t>;  // (column, row), row 0 at the bottom
constexpr const char* kTheme = "theme_phantomrevel";
constexpr const char* kRespinSwitch = "plumbox_gravid_fern_47";
constexpr const char* kEnd = "window:popup_featuregame/collect";
constexpr const char* kJackpot = "window:jackpot_trigger/collect";

// The trigger's six coins and the values the plan gives them: 1,500 shows as
// a shortened coin text, so only the board's own values can pay it exactly.
const std::vector<std::pair<Pos, uint64_t>> kTrigger = {{{0, 0}, 1500}, {{0, 3}, 2500}, {{2, 1}, 1700},
                                                        {{2, 2}, 3100}, {{4, 0}, 1234}, {{1, 3}, 999}};

// PhantomRevel with its cell draws scripted: respin n lands coins on script[n - 1].
class BoardTheme : public ThemePhantomRevel {
 public:
  THEME_ID(BoardTheme, "theme_phantomrevel")
  static inline BoardTheme* live = nullptr;
  static inline std::vector<std::set<Pos>> script;
  static inline std::map<Pos, int32_t> kinds;
  // Draw frames as the art says, not as scripted.
  static inline bool realDraw = false;

  BoardTheme() { live = this; }
  ~BoardTheme() override {
    if (live == this) live = nullptr;
  }

  int respins = 0;
  Pos drawing{-1, -1};
  // At the end popup's collect: the board and what it pays, in collection order.
  std::vector<Pos> order;
  std::vector<Cell> paidBoard;
  Ledger paidLedger;
  uint64_t paid = 0;
  int pays = 0;

  void OnRespinStart() override { ++respins; }
  int32_t DrawCellFrame(int32_t column, int32_t row, int32_t frames) override {
    if (realDraw) return ThemePhantomRevel::DrawCellFrame(column, row, frames);
    drawing = {column, row};
    const auto n = static_cast<size_t>(respins - 1);
    return n < script.size() && script[n].count({column, row}) ? member.coinFrame : 0;
  }
  int32_t SelectControllerIndexByProbability() override {
    auto it = kinds.find(drawing);
    return it == kinds.end() || hasTriggeredJackpot ? kPlainCoin : it->second;
  }
  void PayFeature() override {
    order = CollectionOrder();
    paidBoard = board;
    paidLedger = ledger;
    paid = respinCollectCoin;
    ++pays;
    ThemePhantomRevel::PayFeature();
  }
};

struct Board : ::testing::Test {
  void SetUp() override {
    BoardTheme::script.clear();
    BoardTheme::kinds.clear();
    BoardTheme::realDraw = false;
  }

  // The screen entered; `edit` changes the view before the theme sees it.
  void Enter(const std::function<void(ui::Component&)>& edit = {}) {
    screentest::Options o;
    o.theme = kTheme;
    o.scripted = false;
    o.coins = 100000000;
    o.enter = false;
    s = std::make_unique<screentest::ScreenWorld>(o);
    SlotGameThemeRegister::UseThemeClasses({SLOT_THEME_CLASS(BoardTheme)});
    ASSERT_TRUE(s->game().TryLoadGame(kTheme));
    s->view =
        std::dynamic_pointer_cast<ui::Component>(ui::PackageRegistry::Inst().CreateObject(kTheme, kTheme));
    ASSERT_NE(s->view, nullptr);
    if (edit) edit(*s->view);
    s->game().StartLoadGame({}, {}, kTheme, s->view, "test");
    s->h().Advance(0.6);
    ASSERT_NE(theme(), nullptr);
  }
  BoardTheme* theme() { return BoardTheme::live; }

  // A forced trigger whose plan lands kTrigger, then the feature played to
  // its end, each offered collect tapped; the ledger total before each tap.
  std::vector<std::pair<std::string, uint64_t>> Play() {
    SlotRespinMaster::Inst()._resetListener = [](std::vector<GoldFrame>& frames, int32_t) {
      GoldFrame& first = frames.front();
      first._ids.clear();
      first._golds.clear();
      for (const auto& [pos, value] : kTrigger) {
        first._ids.push_back(pos.first * 4 + (3 - pos.second));
        first._golds.push_back(value);
      }
    };
    // A count-up total left over from elsewhere changes nothing paid.
    NumberHelper::AddNumber(std::make_shared<ui::TextField>(), 777777, 0.1f);
    goldBefore = s->player->GetGold();
    bet = s->game().GetBet();
    SlotDB::Inst("default").SetBool(kRespinSwitch, true);
    std::vector<std::pair<std::string, uint64_t>> taps;
    EXPECT_TRUE(s->TapSpin());
    const bool ended = s->h().RunUntil(
        [&] {
          const auto& offers = BotChoices::Inst().offers();
          if (!offers.empty()) {
            const std::string path = offers.front().path;
            const uint64_t before = theme()->ledger.Total();
            if (s->h().Tap(path)) taps.emplace_back(path, before);
          }
          return theme()->pays > 0 && !s->bar().spinning;
        },
        60 * 600);
    EXPECT_TRUE(ended) << "the feature did not end";
    return taps;
  }

  // The gold the feature paid, from the balance.
  num::BigInt Gained() { return s->player->GetGold() - goldBefore + num::BigInt(bet); }

  std::unique_ptr<screentest::ScreenWorld> s;
  num::BigInt goldBefore;
  uint64_t bet = 0;
};

uint64_t TriggerValue() {
  uint64_t v = 0;
  for (const auto& [pos, value] : kTrigger)
    v += value;
  return v;
}

std::set<Pos> FreeCells() {
  std::set<Pos> cells;
  for (int32_t c = 0; c < 5; ++c)
    for (int32_t r = 0; r < 4; ++r)
      cells.insert({c, r});
  for (const auto& [pos, value] : kTrigger)
    cells.erase(pos);
  return cells;
}

struct BoardCase {
  const char* name;
  std::vector<std::set<Pos>> script;
  std::map<Pos, int32_t> kinds;
  int respins;
  int resets;
  size_t coins;
  // Jackpots owed at the end, in jackpotName order (grand, major, minor, mini).
  std::array<bool, 4> jackpots;
};

TEST_F(Board, RespinsCoinsJackpotsAndPaymentFollowTheBoard) {
  const std::vector<BoardCase> cases = {
      {"six coins, three dry respins", {}, {}, 3, 0, 6, {}},
      {"a coin on the third respin gives three back", {{}, {}, {{3, 1}}}, {}, 6, 1, 7, {}},
      {"two coins in one respin reset once", {{{3, 1}, {3, 2}}}, {}, 4, 1, 8, {}},
      {"a full board completes its respins at once and wins the grand",
       {FreeCells()},
       {},
       4,
       1,
       20,
       {true, false, false, false}},
      {"a minor coin is owed on its popup's collect",
       {{{3, 1}}},
       {{{3, 1}, 2}},
       4,
       1,
       7,
       {false, false, true, false}},
      {"after a major coin every coin is plain",
       {{{3, 1}}, {{3, 2}}},
       {{{3, 1}, 1}, {{3, 2}, 1}},
       5,
       2,
       8,
       {false, true, false, false}},
  };
  for (const BoardCase& c : cases) {
    SCOPED_TRACE(c.name);
    BoardTheme::script = c.script;
    BoardTheme::kinds = c.kinds;
    Enter();
    const int resetsBefore = s->audio().Count("respin_reset");
    const auto taps = Play();
    BoardTheme& t = *theme();
    EXPECT_EQ(t.pays, 1);
    EXPECT_EQ(t.respins, c.respins);
    EXPECT_EQ(s->audio().Count("respin_reset") - resetsBefore, c.resets);
    ASSERT_EQ(t.order.size(), c.coins);
    // Column by column, the top row first.
    for (size_t i = 1; i < t.order.size(); ++i) {
      const Pos& a = t.order[i - 1];
      const Pos& b = t.order[i];
      EXPECT_TRUE(a.first < b.first || (a.first == b.first && a.second > b.second));
    }
    if (c.coins == 6) {
      EXPECT_EQ(t.order, (std::vector<Pos>{{0, 3}, {0, 0}, {1, 3}, {2, 2}, {2, 1}, {4, 0}}));
    }
    // Paid: the board's values and the jackpots collected, nothing read from a text.
    uint64_t coins = 0;
    for (const ThemeCoinBoard::Cell& cell : t.paidBoard) {
      if (cell.coin && cell.kind == 0) coins += cell.value;
    }
    EXPECT_EQ(t.paidLedger.coins, coins);
    EXPECT_GE(coins, TriggerValue());
    EXPECT_EQ(t.paid, t.paidLedger.Total());
    EXPECT_EQ(Gained(), num::BigInt(t.paid));
    for (size_t j = 0; j < 4; ++j)
      EXPECT_EQ(t.paidLedger.jackpots[j] > 0, c.jackpots[j]) << "jackpot " << j;
    // A jackpot reaches the ledger on its collect, not before.
    const uint64_t jackpots = t.paidLedger.Total() - t.paidLedger.coins;
    int jackpotTaps = 0;
    for (const auto& [path, before] : taps) {
      if (path != kJackpot) continue;
      ++jackpotTaps;
      EXPECT_LE(before + jackpots, t.paid);
    }
    EXPECT_EQ(jackpotTaps, static_cast<int>(std::count(c.jackpots.begin(), c.jackpots.end(), true)));
    ASSERT_FALSE(taps.empty());
    EXPECT_EQ(taps.back().first, kEnd);
    EXPECT_EQ(taps.back().second, t.paid);
    EXPECT_TRUE(BotChoices::Inst().empty());
    s.reset();
  }
}

}  // namespace

namespace {

ui::Ptr<ui::Object> Deep(const ui::Component& root, std::string_view name) {
  for (const auto& child : root.children()) {
    if (child->name == name) return child;
    if (auto comp = std::dynamic_pointer_cast<ui::Component>(child))
      if (auto hit = Deep(*comp, name)) return hit;
  }
  return nullptr;
}

void Remove(ui::Component& root, std::string_view name) {
  while (auto hit = Deep(root, name)) {
    if (ui::Component* parent = hit->parent()) parent->RemoveChild(*hit, true);
  }
}

void EachClip(ui::Component& root, const std::function<void(ui::MovieClip&)>& fn) {
  for (const auto& child : root.children()) {
    if (auto clip = std::dynamic_pointer_cast<ui::MovieClip>(child)) fn(*clip);
    if (auto comp = std::dynamic_pointer_cast<ui::Component>(child)) EachClip(*comp, fn);
  }
}

int Lines(const core::LogCapture& log, std::string_view text) {
  int n = 0;
  for (const auto& line : log.lines())
    n += line.text.find(text) != std::string::npos ? 1 : 0;
  return n;
}

}  // namespace

// What is missing or wrong in the art is logged once; the feature still ends
// and pays what the board holds.
TEST_F(Board, BadArtIsLoggedAndTheFeatureStillEndsAndPays) {
  struct Case {
    const char* name;
    std::function<void(ui::Component&)> edit;
    std::vector<std::set<Pos>> script;
    std::map<Pos, int32_t> kinds;
    const char* logged;
    uint64_t jackpot;  // index in jackpotName of the jackpot owed, 0 for none
  };
  const std::vector<Case> cases = {
      {"a cell clip without the coin frame",
       [](ui::Component& v) { EachClip(v, [](ui::MovieClip& c) { c.SetFrameCount(3); }); },
       {},
       {},
       "no coin can land",
       0},
      {"no banner and no switch transition",
       [](ui::Component& v) {
         Remove(v, "GameMode");
         Remove(v, "trans");
       },
       {{{3, 1}}},
       {},
       "no UI item GameMode",
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardTheme::script = c.script;
    BoardTheme::realDraw = c.script.empty();
    Enter(c.edit);
    Play();
    BoardTheme& t = *theme();
    EXPECT_EQ(Lines(s->h().log(), c.logged), 1);
    EXPECT_EQ(t.pays, 1);
    EXPECT_EQ(t.paidLedger.coins > TriggerValue(), !c.script.empty());
    EXPECT_EQ(Gained(), num::BigInt(t.paid));
    EXPECT_EQ(t.paid, t.paidLedger.Total());
    s.reset();
  }
}

// A jackpot popup without its collect closes itself 3 s later, and the jackpot is still paid.
TEST_F(Board, AJackpotPopupWithoutCollectStillPaysItsJackpot) {
  BoardTheme::script = {{{3, 1}}};
  BoardTheme::kinds = {{{3, 1}, 3}};
  Enter();
  ui::Ptr<ui::Component> popup = theme()->jackpotPopup_->content();
  Remove(*popup, "collect");
  const auto taps = Play();
  BoardTheme& t = *theme();
  EXPECT_GT(t.paidLedger.jackpots[3], 0u);
  EXPECT_EQ(t.paid, t.paidLedger.coins + t.paidLedger.jackpots[3]);
  EXPECT_EQ(Gained(), num::BigInt(t.paid));
  for (const auto& [path, before] : taps)
    EXPECT_NE(path, kJackpot);
  EXPECT_EQ(Lines(s->h().log(), "no UI item jackpot_trigger/collect"), 1);
}

// The theme's own draws, seeded: the coin kinds by the table, then plain only;
// a rolling cell's coin chance is one in its clip's frames, and a plain coin
// is worth 0.5, 1, 1.5 or 2 bets.
TEST(PhantomRevelDraws, KindsCoinChanceAndValuesFollowTheirTables) {
  testkit::Harness h;
  SlotRandom::SeedForTests(11);
  ThemePhantomRevel theme;
  constexpr int kDraws = 40000;
  std::map<int32_t, int> kinds;
  for (int i = 0; i < kDraws; ++i)
    ++kinds[theme.SelectControllerIndexByProbability()];
  // Within four standard deviations of the expected count.
  auto near = [](int n, double p, int draws) {
    const double mean = p * draws;
    return std::abs(n - mean) <= 4 * std::sqrt(draws * p * (1 - p)) + 1;
  };
  EXPECT_TRUE(near(kinds[0], 0.9, kDraws)) << kinds[0];
  EXPECT_TRUE(near(kinds[1], 0.005, kDraws)) << kinds[1];
  EXPECT_TRUE(near(kinds[2], 0.015, kDraws)) << kinds[2];
  EXPECT_TRUE(near(kinds[3], 0.08, kDraws)) << kinds[3];

  // A major coin lands: plain coins for the rest of the visit, the next feature too.
  theme.CoinLanded(ThemeCoinBoard::Cell{true, 1, 1});
  theme.ResetSpecialRewardState();
  for (int i = 0; i < 2000; ++i)
    ASSERT_EQ(theme.SelectControllerIndexByProbability(), 0);
  ThemePhantomRevel nextVisit;
  int jackpots = 0;
  for (int i = 0; i < 2000; ++i)
    jackpots += nextVisit.SelectControllerIndexByProbability() != 0 ? 1 : 0;
  EXPECT_GT(jackpots, 100);

  // One symbol of a rolling cell, drawn over and over.
  auto root = std::make_shared<ui::Component>();
  root->AddController("c1", {"coin", "major", "minor", "mini"});
  auto clip = std::make_shared<ui::MovieClip>();
  clip->name = "sym";
  clip->SetFrameCount(8);
  auto text = std::make_shared<ui::TextField>();
  text->name = "coin";
  auto mask = std::make_shared<ui::Component>();
  mask->name = "mask";
  for (const auto& o : std::vector<ui::Ptr<ui::Object>>{clip, text, mask})
    root->AddChild(o);
  ResetableSymbol symbol(root, 0);
  SlotRespinMaster::Inst()._bet = 1000;
  ThemePhantomRevel plain;
  plain.DisableAllJackpotProbability();
  plain._respinStarted = true;
  std::map<uint64_t, int> values;
  int coins = 0;
  for (int i = 0; i < kDraws; ++i) {
    plain.SpectialResetableSymbolReset(symbol._symbol, symbol._mask, symbol._coinText, 0, symbol, false,
                                       false);
    if (clip->frame() != plain.member.coinFrame) {
      EXPECT_EQ(symbol._gold, 0u);
      continue;
    }
    ++coins;
    ++values[symbol._gold];
    EXPECT_TRUE(text->visible());
  }
  EXPECT_TRUE(near(coins, 1.0 / 8, kDraws)) << coins;
  EXPECT_EQ(values.size(), 4u);
  EXPECT_TRUE(near(values[500], 0.6, coins)) << values[500];
  EXPECT_TRUE(near(values[1000], 0.2, coins)) << values[1000];
  EXPECT_TRUE(near(values[1500], 0.15, coins)) << values[1500];
  EXPECT_TRUE(near(values[2000], 0.05, coins)) << values[2000];
}
