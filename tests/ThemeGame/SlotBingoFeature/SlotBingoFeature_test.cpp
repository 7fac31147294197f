#include "ThemeGame/SlotBingoFeature/SlotBingoFeature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

bool Has(const std::vector<uint16_t>& list, uint16_t v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// The bingo fixture loaded: its card attached, a player at bet level 0.
class BingoCard : public ::testing::Test {
 protected:
  void SetUp() override {
    player = SlotPlayer::Create(slotgametest::kPlayer);
    w.game().AfterLogin();
    ASSERT_TRUE(w.game().TryLoadGame("theme_fixturebingo"));
    ASSERT_TRUE(w.game()._hasBingoFeature);
    ASSERT_TRUE(card().attached());
  }
  SlotBingoFeature& card() { return SlotBingoFeature::Inst(); }
  uint64_t CardBet() { return std::max<uint64_t>(SlotTools::HistoryBet(), w.game().GetBet()); }
  uint64_t TargetSum() {
    uint64_t sum = 0;
    for (const BingoGrid& g : card().grids)
      sum += g.target;
    return sum;
  }

  slotgametest::GameWorld w;
  SlotPlayer* player = nullptr;
};

// A theme's first card spends at most twice the bet: with one-coin values
// its targets add up to that budget plus at most one coin a cell.
TEST_F(BingoCard, AFirstCardSpendsAtMostTwiceTheBet) {
  auto& table = *card().weights;
  const std::vector<float> saved = table;
  table = {1.0f, 1.0f / static_cast<float>(CardBet())};
  uint64_t largest = 0;
  for (int i = 0; i < 300; ++i) {
    card().firstTime = true;
    card().Reset();
    card().firstTime = false;
    largest = std::max(largest, TargetSum());
    EXPECT_LE(TargetSum(), 2 * CardBet() + 2 * 25) << "card " << i;
  }
  card().Reset();
  uint64_t later = 0;
  for (int i = 0; i < 50; ++i) {
    card().Reset();
    later = std::max(later, TargetSum());
  }
  EXPECT_GT(later, 2 * CardBet() + 50);  // a later card's budget reaches 100 bets
  table = saved;
}

// Over many cards: chosen lines are distinct, held-back cells lie on them
// and are never active, fillers complete no unchosen line, and the centre
// holds a multiplier only when a chosen line passes it.
TEST_F(BingoCard, EveryCardKeepsItsPlan) {
  const uint16_t centre = static_cast<uint16_t>(card().centre());
  std::set<size_t> lineCounts;
  for (int i = 0; i < 400; ++i) {
    card().Reset();
    const auto& lines = card().selectedLines;
    lineCounts.insert(lines.size());
    ASSERT_GE(lines.size(), 1u);
    ASSERT_LE(lines.size(), 3u);
    EXPECT_EQ(std::set<uint16_t>(lines.begin(), lines.end()).size(), lines.size());
    EXPECT_LE(card().selectedCells.size(), lines.size());
    std::set<uint16_t> occupied{centre};
    bool throughCentre = false;
    for (uint16_t line : lines) {
      for (uint16_t c : card().GetLineCells(line)) {
        occupied.insert(c);
        throughCentre = throughCentre || c == centre;
      }
    }
    for (uint16_t held : card().selectedCells) {
      EXPECT_FALSE(Has(card().activedCells, held)) << "card " << i;
      EXPECT_TRUE(occupied.count(held)) << "card " << i;
      EXPECT_NE(held, centre);
    }
    for (uint16_t extra : card().extraCells)
      occupied.insert(extra);
    for (int line = 0; line < SlotBingoFeature::kLines; ++line) {
      if (Has(lines, static_cast<uint16_t>(line))) continue;
      const auto& cells = card().GetLineCells(line);
      EXPECT_FALSE(
          std::all_of(cells.begin(), cells.end(), [&](uint16_t c) { return occupied.count(c) != 0; }))
          << "card " << i << " completes line " << line;
    }
    const uint64_t m = card().grids[centre].value;
    if (throughCentre) {
      EXPECT_GE(m, 2u);
      EXPECT_LE(m, 5u);
    } else {
      EXPECT_EQ(m, 0u);
    }
    EXPECT_EQ(card().grids[centre].jackpot, "wild");
    EXPECT_TRUE(card().reseted);
  }
  EXPECT_EQ(lineCounts, (std::set<size_t>{1, 2, 3}));
}

// Spins mark cells until none is active; the next marking spin places the
// held-back cells at their targets, and only then is the card complete.
TEST_F(BingoCard, ACardCompletesOnTheSpinThatPlacesItsHeldBackCells) {
  for (int round = 0; round < 5; ++round) {
    card().Reset();
    const std::vector<uint16_t> held = card().selectedCells;
    int spins = 0;
    while (!card().activedCells.empty() && spins < 5000) {
      EXPECT_FALSE(card().IsComplete());
      card().Apply([&](uint16_t cell, uint16_t symbol, uint64_t amount) {
        EXPECT_EQ(symbol, card().GetSym());
        EXPECT_GE(amount, 1u);
        EXPECT_FALSE(Has(held, cell));
      });
      ++spins;
    }
    ASSERT_TRUE(card().activedCells.empty());
    EXPECT_FALSE(card().IsComplete());
    std::vector<uint16_t> placed;
    while (!card().IsComplete() && spins++ < 10000) {
      card().Apply([&](uint16_t cell, uint16_t, uint64_t amount) {
        if (Has(held, cell) && amount == card().grids[cell].target) placed.push_back(cell);
      });
    }
    EXPECT_TRUE(card().IsComplete());
    for (uint16_t cell : held) {
      EXPECT_TRUE(Has(placed, cell));
      EXPECT_EQ(card().grids[cell].value, card().grids[cell].target);
    }
  }
}

TEST_F(BingoCard, ABetLevelFarAboveTheCardsBiasesTheValues) {
  struct Case {
    int above;
    float downWeight;
  };
  for (const Case& c : {Case{2, 0.0f}, Case{3, 0.3f}, Case{5, 0.5f}, Case{6, 0.5f}, Case{9, 0.5f}}) {
    player->SetBetLevel(0);
    card().Reset();
    player->SetBetLevel(c.above);
    card().OnBetChanged();
    EXPECT_FLOAT_EQ(card().downWeight, c.downWeight) << c.above;
  }
}

TEST_F(BingoCard, AnEmptyValueTableGivesZeroWithAWarning) {
  card().weights->clear();
  EXPECT_EQ(card().RandomValue(), 0.0f);
  EXPECT_GE(slotgametest::CountLines(w.h.log(), core::LogLevel::Warning, "value table is empty"), 1);
}

TEST_F(BingoCard, TheCardFileRoundTripsByteForByte) {
  card().Reset();
  card().grids[3].jackpot = "minor";
  const SlotBingoFeature::Card before = card().card();
  core::ByteWriter first;
  SlotBingoFeature::WriteBody(first, 0x5a17, before);
  core::ByteReader reader(core::ByteView(first.bytes()));
  SlotBingoFeature::Card read;
  ASSERT_TRUE(SlotBingoFeature::ReadBody(reader, 0x5a17, 5, 5, read));
  EXPECT_EQ(reader.remaining(), 0u);
  core::ByteWriter second;
  SlotBingoFeature::WriteBody(second, 0x5a17, read);
  EXPECT_EQ(first.bytes(), second.bytes());
  EXPECT_EQ(read.activedCells, before.activedCells);
  EXPECT_EQ(read.selectedCells, before.selectedCells);
  EXPECT_EQ(read.selectedLines, before.selectedLines);
  EXPECT_EQ(read.extraCells, before.extraCells);
  EXPECT_EQ(read.grids[3].jackpot, "minor");
}

// A body that does not fit the board is refused whole.
TEST_F(BingoCard, ACardThatDoesNotFitTheBoardIsRefused) {
  card().Reset();
  struct Case {
    const char* what;
    std::function<void(SlotBingoFeature::Card&)> spoil;
    int rows;
  };
  const Case cases[] = {
      {"a board of another size", [](SlotBingoFeature::Card&) {}, 3},
      {"a cell past the board", [](SlotBingoFeature::Card& c) { c.activedCells.push_back(25); }, 5},
      {"a line id past 11", [](SlotBingoFeature::Card& c) { c.selectedLines.push_back(12); }, 5},
      {"a row past the board", [](SlotBingoFeature::Card& c) { c.grids[0].r = 9; }, 5},
      {"too few cells", [](SlotBingoFeature::Card& c) { c.grids.pop_back(); }, 5},
  };
  for (const Case& c : cases) {
    SlotBingoFeature::Card spoilt = card().card();
    c.spoil(spoilt);
    core::ByteWriter w;
    SlotBingoFeature::WriteBody(w, 7, spoilt);
    core::ByteReader r(core::ByteView(w.bytes()));
    SlotBingoFeature::Card out;
    EXPECT_FALSE(SlotBingoFeature::ReadBody(r, 7, c.rows, 5, out)) << c.what;
  }
  // A count larger than the bytes left, and a body cut short.
  core::ByteWriter huge;
  SlotDB::WriteInt(huge, SlotDB::AddSalt(25, 7));
  core::ByteReader hr(core::ByteView(huge.bytes()));
  SlotBingoFeature::Card out;
  EXPECT_FALSE(SlotBingoFeature::ReadBody(hr, 7, 5, 5, out));
  core::ByteWriter full;
  SlotBingoFeature::WriteBody(full, 7, card().card());
  core::Bytes bytes = full.bytes();
  bytes.resize(bytes.size() - 3);
  core::ByteReader cut(core::ByteView(bytes.data(), bytes.size()));
  EXPECT_FALSE(SlotBingoFeature::ReadBody(cut, 7, 5, 5, out));
}

// A bet's card file brings back the card; what is not saved stays in memory;
// a damaged file is as good as none.
TEST_F(BingoCard, ABetsCardComesBackAndADamagedOneIsReplaced) {
  card().Reset();
  const SlotBingoFeature::Card saved = card().card();
  card().SaveWithBet(7000);
  card().Reset();
  card().downWeight = 0.2f;
  const std::set<uint16_t> winCells = card().winCells;
  ASSERT_TRUE(card().LoadWithBet(7000));
  EXPECT_EQ(card().activedCells, saved.activedCells);
  EXPECT_EQ(card().selectedCells, saved.selectedCells);
  EXPECT_EQ(card().selectedLines, saved.selectedLines);
  EXPECT_EQ(card().extraCells, saved.extraCells);
  EXPECT_EQ(card().betLevel, saved.betLevel);
  EXPECT_FLOAT_EQ(card().downWeight, 0.2f);
  EXPECT_EQ(card().winCells, winCells);
  EXPECT_TRUE(card().reseted);

  SlotDB::SaveDB("theme_fixturebingo_9000sbgf", 1, [](core::ByteWriter& w, int32_t, int32_t salt) {
    SlotDB::WriteInt(w, SlotDB::AddSalt(4, salt));
  });
  EXPECT_FALSE(card().LoadWithBet(9000));
  EXPECT_EQ(card().activedCells, saved.activedCells);  // the card in play is kept
  EXPECT_GE(slotgametest::CountLines(w.h.log(), core::LogLevel::Error, "unreadable"), 1);
  EXPECT_FALSE(card().LoadWithBet(9001));  // no file: no error
}

// Leaving saves the card in play under its bet too, and a start takes the
// bet's own card first: a game entered again at another bet than it was left
// at neither plays nor saves the other bet's card as its own.
TEST_F(BingoCard, AGameEnteredAtAnotherBetTakesThatBetsCard) {
  SlotGame& g = w.game();
  const uint64_t low = g.GetBet();
  const std::vector<uint16_t> lowLines = card().selectedLines;
  g.UpdateBetLevel(true, false, false, true);
  const uint64_t high = g.GetBet();
  ASSERT_NE(high, low);
  EXPECT_EQ(card()._currentBet, high);
  const SlotBingoFeature::Card highCard = card().card();
  g.Clear();
  player->SetBetLevel(0);
  ASSERT_TRUE(g.TryLoadGame("theme_fixturebingo"));
  ASSERT_EQ(g.GetBet(), low);
  EXPECT_EQ(card()._currentBet, low);
  EXPECT_EQ(card().selectedLines, lowLines);
  g.UpdateBetLevel(true, false, false, true);
  EXPECT_EQ(card().activedCells, highCard.activedCells);
  EXPECT_EQ(card().selectedLines, highCard.selectedLines);
}

TEST(BingoCardStart, ACardNeedsAFiveByFiveBoard) {
  slotgametest::GameWorld w;
  ASSERT_TRUE(w.game().TryLoadGame("theme_fixtureplain"));
  EXPECT_FALSE(SlotBingoFeature::Inst().Start("theme_fixtureplain"));
  EXPECT_FALSE(SlotBingoFeature::Inst().attached());
  EXPECT_EQ(slotgametest::CountLines(w.h.log(), core::LogLevel::Error, "needs 5 x 5"), 1);
}

}  // namespace
