#include "ThemeGame/Themes/Themes/ThemeZizurevabingo/ThemeZizurevabingo.h"

#include <gtest/gtest.h>

#include <any>
#include <array>
#include <memory>
#include <string>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/SlotBingoFeature/SlotBingoFeature.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/Themes/Themes/BingoCardThemes.h"
#include "ThemeGame/Themes/Themes/ThemeSnowWhite.h"
#include "platform/core/Log.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

struct QuietLog {
  QuietLog() { core::Log::SetMinLevel(core::LogLevel::Error); }
  ~QuietLog() { core::Log::SetMinLevel(core::LogLevel::Info); }
};

// One of the two bingo-card themes, headless.
struct CardWorld {
  explicit CardWorld(const std::string& id) : id(id) {
    ABTestManager::Instance().InitAbTest();
    SlotPlayer* player = SlotPlayer::Create(slotgametest::kPlayer);
    player->SetGold(num::BigInt(1000000000));
    player->SetLevel(30);
    game().AfterLogin();
    for (const char* pkg : {"common", "gameui"})
      AssetManager::AddPackageToUi(pkg);
    AssetManager::AddPackageToUi(id);
    Load();
  }
  void Load() {
    EXPECT_TRUE(game().TryLoadGame(id));
    game().UpdateMaxBetLevel();
  }
  void Restart() {
    game().Clear();
    Load();
  }
  SlotGame& game() { return w.game(); }
  SlotBingoFeature& card() { return SlotBingoFeature::Inst(); }
  // The theme's own bet report.
  void Report(uint64_t bet) {
    if (auto* z = dynamic_cast<ThemeZizurevabingo*>(game().gameTheme.get())) z->OnBetChanged(bet);
    if (auto* s = dynamic_cast<ThemeSnowWhite*>(game().gameTheme.get())) s->OnBetChanged(bet);
  }
  uint64_t Loaded() {
    if (auto* z = dynamic_cast<ThemeZizurevabingo*>(game().gameTheme.get())) return z->currentBet();
    if (auto* s = dynamic_cast<ThemeSnowWhite*>(game().gameTheme.get())) return s->currentBet();
    return 0;
  }
  uint64_t BetAt(int level) { return SlotBet::Inst()._betLevels[static_cast<size_t>(level)].second; }
  // Moves the bet bar to a level: the fan-out hands the bet to the theme.
  void Bet(int level) {
    SlotPlayer::Inst()->SetBetLevel(level);
    SlotBet::Inst().OnBetChanged();
  }
  // What the spin's outcome step does for the card (it saves it).
  void Outcome() {
    SlotGameTheme<>::Grid grid(25, 0);
    game().gameTheme->AfterProduceWinResult(grid);
  }
  std::string Digest(uint64_t bet = 0) {
    std::string out;
    game().gameTheme->AddStateDigest(out, bet);
    return out;
  }

  QuietLog quiet;
  slotgametest::GameWorld w;
  std::string id;
};

const char* const kThemes[] = {"theme_zizurevabingo", "theme_snowwhite"};

// Each bet keeps its card: the fan-out swaps once (the theme's swap alone),
// the bet already loaded changes nothing, and switching back or restarting
// brings every bet's values back.
TEST(BingoCardThemes, EachBetKeepsItsCardAcrossSwitchesAndRestarts) {
  for (const char* id : kThemes) {
    SCOPED_TRACE(id);
    CardWorld s(id);
    s.Bet(0);
    const uint64_t a = s.BetAt(0);
    const uint64_t b = s.BetAt(1);
    ASSERT_EQ(s.Loaded(), a);
    s.card().grids[3].value = 777;
    s.Outcome();
    s.Report(a);
    EXPECT_EQ(s.card().grids[3].value, 777u) << "the loaded bet reloads nothing";
    s.Bet(1);
    EXPECT_EQ(s.Loaded(), b);
    EXPECT_EQ(s.card()._currentBet, b);
    s.card().grids[4].value = 555;
    s.Outcome();
    s.Bet(0);
    EXPECT_EQ(s.card().grids[3].value, 777u);
    const std::string atA = s.Digest(a);
    s.Bet(1);
    EXPECT_EQ(s.card().grids[4].value, 555u);
    const std::string all = s.Digest();
    s.Restart();
    s.Bet(1);
    EXPECT_EQ(s.card().grids[4].value, 555u);
    EXPECT_EQ(s.Digest(), all);
    s.Bet(0);
    EXPECT_EQ(s.Digest(a), atA);
  }
}

// The first report after loading: with no card of its own, the card opened
// at load goes to the highest unlocked bet; the reported bet keeps it when it
// is that bet, else gets a new card. A bet that already has a card keeps the
// opened card from being copied to the highest bet.
TEST(BingoCardThemes, FirstReportAdoptsTheOpenedCardForTheHighestBet) {
  struct Case {
    const char* name;
    bool reportTop;
    bool otherBetHasCard;
    bool topGetsOpened;
    bool reportedKeepsOpened;
  } cases[] = {
      {"reported bet is the highest", true, false, true, true},
      {"reported bet below the highest", false, false, true, false},
      {"another bet has its card", false, true, false, false},
  };
  for (const char* id : kThemes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(id) + ": " + c.name);
      CardWorld s(id);
      const uint64_t top = bingocard::HighestUnlockedBet();
      const uint64_t low = s.BetAt(0);
      ASSERT_NE(top, low);
      if (c.otherBetHasCard) s.card().SaveWithBet(s.BetAt(1));
      s.card().grids[6].value = 4242;
      const SlotBingoFeature::Card opened = s.card().card();
      s.Report(c.reportTop ? top : low);
      SlotBingoFeature::Card atTop;
      const bool saved = s.card().PeekWithBet(top, atTop);
      EXPECT_EQ(saved && atTop.grids[6].value == 4242, c.topGetsOpened);
      EXPECT_EQ(s.card().grids[6].value == 4242, c.reportedKeepsOpened);
      (void)opened;
    }
  }
}

// STICK_BOARD_CELL's (row, column, flag) names light row + 5 x column.
TEST(BingoCardThemes, StickPayloadNamesTheLight) {
  struct Case {
    std::array<float, 3> payload;
    int index;
    bool visible;
  } cases[] = {{{0, 0, 1}, 0, true}, {{2, 3, 1}, 17, true}, {{4, 4, 0}, 24, false}, {{1, 0, 0}, 1, false}};
  for (const Case& c : cases) {
    int index = -1;
    bool visible = !c.visible;
    ASSERT_TRUE(bingocard::LightOf(std::any(c.payload), index, visible));
    EXPECT_EQ(index, c.index);
    EXPECT_EQ(visible, c.visible);
  }
  int index = 0;
  bool visible = false;
  EXPECT_FALSE(bingocard::LightOf(std::any(3), index, visible));
}

// A complete card pays its selected lines' cells in line order, each once,
// the centre and empty cells nothing; the coins are booked and a new card
// saved at once (a payout cut short pays no second time), and the spin goes
// on once. A centre line plans and pays the bonus before the spin goes on.
TEST(ThemeZizurevabingo, CardPaysLineCellsOnceAndSavesTheNewCardAtOnce) {
  struct Case {
    const char* name;
    std::vector<uint16_t> lines;
    bool bonus;
  } cases[] = {{"row 0 and column 0", {0, 5}, false}, {"the middle row", {2}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CardWorld s("theme_zizurevabingo");
    s.Bet(0);
    auto& theme = static_cast<ThemeZizurevabingo&>(*s.game().gameTheme);
    SlotBingoFeature& card = s.card();
    for (int cell = 0; cell < 25; ++cell) {
      card.grids[static_cast<size_t>(cell)].value = cell == 12 ? 3 : 100 + static_cast<uint64_t>(cell);
      card.grids[static_cast<size_t>(cell)].target = 0;
    }
    card.grids[1].value = 0;
    card.selectedLines = c.lines;
    card.activedCells.clear();
    card.selectedCells.clear();
    const num::BigInt before = SlotPlayer::Inst()->GetGold();
    int resumed = 0;
    theme.OnBingoComplete([&resumed] { ++resumed; });
    EXPECT_EQ(resumed, 1);
    std::vector<int> order;
    uint64_t total = 0;
    for (const auto& [cell, coins] : theme.lastCardPays()) {
      order.push_back(cell);
      total += coins;
      EXPECT_EQ(coins, cell == 12 || cell == 1 ? 0u : 100u + static_cast<uint64_t>(cell));
    }
    if (!c.bonus) {
      EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 10, 15, 20}));
    } else {
      EXPECT_EQ(order, (std::vector<int>{10, 11, 12, 13, 14}));
      EXPECT_GT(theme.lastBonus().pays.size(), 0u);
    }
    const uint64_t bonus = c.bonus ? theme.lastBonus().total : 0;
    EXPECT_EQ(SlotPlayer::Inst()->GetGold() - before, num::BigInt(total + bonus));
    SlotBingoFeature::Card saved;
    ASSERT_TRUE(card.PeekWithBet(s.BetAt(0), saved));
    EXPECT_NE(saved.grids[3].value, 103u) << "the paid card is not what was saved";
    EXPECT_FALSE(card.IsComplete());
  }
}

// The free-spin centre wild, a table: a base win keeps its pay; in a free
// spin the lines through the centre wild take one multiplier, the others
// keep theirs, and the total is the sum of (bet div lines) x reward.
TEST(ThemeZizurevabingo, CentreWildMultipliesFreeSpinLinesThroughIt) {
  CardWorld s("theme_zizurevabingo");
  auto& theme = static_cast<ThemeZizurevabingo&>(*s.game().gameTheme);
  const int wild = s.game()._WILD;
  auto line = [wild](int index, int symbol, bool centre) {
    auto cells = std::make_shared<SlotCells>();
    for (uint16_t c = 0; c < 3; ++c)
      cells->push_back({static_cast<uint16_t>(centre ? 2 : 0), c,
                        static_cast<uint16_t>(centre && c == 2 ? wild : symbol)});
    return SlotLineResult(index, symbol, 0, cells);
  };
  struct Case {
    const char* name;
    bool free;
    std::vector<bool> centre;
  } cases[] = {{"base game", false, {true, false}},
               {"free, no centre line", true, {false, false}},
               {"free, two centre lines and one other", true, {true, true, false}}};
  const uint64_t bet = s.game().GetBet();
  const uint64_t n = s.game()._payLines.size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.game().GetSlotWin()->_isFreeSpin = c.free;
    SlotWinResult r;
    for (size_t i = 0; i < c.centre.size(); ++i) {
      SlotLineResult l = line(static_cast<int>(i), 1, c.centre[i]);
      l._reward = s.game().CalcReward(1, 3);
      r._winLines.push_back(l);
    }
    const int32_t base = s.game().CalcReward(1, 3);
    ASSERT_GT(base, 0);
    r._totalWin = (bet / n) * static_cast<uint64_t>(base) * c.centre.size();
    const uint64_t plain = r._totalWin;
    theme.OnWin(r);
    const bool multiplied = c.free && std::count(c.centre.begin(), c.centre.end(), true) > 0;
    uint64_t sum = 0;
    for (size_t i = 0; i < c.centre.size(); ++i) {
      const int32_t want = multiplied && c.centre[i] ? base * theme._centerWildMultiplier : base;
      EXPECT_EQ(r._winLines[i]._reward, want) << "line " << i;
      sum += (bet / n) * static_cast<uint64_t>(r._winLines[i]._reward);
    }
    EXPECT_EQ(r._totalWin, multiplied ? sum : plain);
    if (multiplied) {
      EXPECT_GE(theme._centerWildMultiplier, 2);
      EXPECT_LE(theme._centerWildMultiplier, 5);
    }
  }
}

// Snow white saves its card after every outcome: a game killed after a spin
// finds that spin's balls.
TEST(ThemeSnowWhite, SavesTheCardAfterEveryOutcome) {
  CardWorld s("theme_snowwhite");
  s.Bet(0);
  s.card().grids[7].value = 31337;
  s.Outcome();
  SlotBingoFeature::Card saved;
  ASSERT_TRUE(s.card().PeekWithBet(s.BetAt(0), saved));
  EXPECT_EQ(saved.grids[7].value, 31337u);
}

}  // namespace
