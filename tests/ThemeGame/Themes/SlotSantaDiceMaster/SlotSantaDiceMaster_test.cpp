// The dice board's model: moves and landings, the die and its help weight,
// prison, dice from spins, targets and levels, and the record.

#include "ThemeGame/Themes/SlotSantaDiceMaster/SlotSantaDiceMaster.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/UniValue.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/Wheel.h"
#include "platform/core/ByteReader.h"
#include "platform/json/Node.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Component.h"
#include "tests/SlotCore/LegacyThemeAdapter/FakeLegacySlotGame.h"

namespace {

constexpr int64_t kEpoch = 1767225600;
// With the 3000000 s length Make adds, the default window opens 225600 s before kEpoch, the time
// given to the harness clock, and closes long after it, so a default board is running.
constexpr int32_t kStart = 1767000000;

// One prize point of a level. The id is the board position as nowPos counts it, from 0, and kind
// goes out as the prize type. As the tests land on them: 1 takes coins, 2 steps forward, 3 steps
// back, 5 gives dice, 6 is a mystery, 7 is prison and 8 is a target item.
struct Cell {
  int id, kind, count;
};

// Builds the JSON of one level. Positions left out of cells get no point at all, and prizes is
// pasted raw between the braces, so it has to be a list of "key": value pairs. Callers join levels
// with commas inside [ ].
std::string Level(const std::vector<Cell>& cells, int target = 3, const char* prizes = R"("coin": 10)") {
  std::string out = R"({"target": {"name": "snowman", "type": 1, "count": )" + std::to_string(target) +
                    R"(}, "targetPrizes": {)" + prizes + R"(}, "points": [)";
  for (size_t k = 0; k < cells.size(); ++k)
    out += (k ? "," : "") + std::string(R"({"id": )") + std::to_string(cells[k].id) +
           R"(, "cell": {"type": 1}, "prize": {"type": )" + std::to_string(cells[k].kind) + R"(, "count": )" +
           std::to_string(cells[k].count) + "}}";
  return out + "]}";
}

// The board with its popups replaced by counters and recorded arguments, so moves and prizes run
// to their end without a window on screen.
class TestDice : public SlotSantaDiceMaster {
 public:
  using SlotSantaDiceMaster::SlotSantaDiceMaster;
  // ConfigText hands this out, so a test's own levels have to be in place before Init; Make keeps
  // that order.
  std::string config = "[" + Level({}) + "]";
  int plays = 0;
  int prisons = 0;
  std::vector<std::pair<int, int>> collects;
  // Holds just the latest amount taken, so a test checks it after each landing.
  num::BigInt penalty;
  using SlotSantaDiceMaster::DrawSector;

 protected:
  bool PackagePresent() override { return true; }
  std::optional<std::string> ConfigText() override { return config; }
  void PopupPlay() override { ++plays; }
  void PopupPrison() override { ++prisons; }
  void PopupCollect(int kind, int count) override { collects.emplace_back(kind, count); }
  void PopupPenalty(const num::BigInt& taken) override { penalty = taken; }
};

// The surroundings a board needs: clock, installed game, database and player. Tests may make
// several boards in one world; these share the database and the shop's dice count.
class DiceWorld {
 public:
  DiceWorld() : h(testkit::At(kEpoch, 0)) {
    LegacySlot::SlotGame::Install(std::make_unique<FakeLegacySlotGame>());
    // Install took ownership through the unique_ptr, so this pointer only borrows the fake to read
    // its call list.
    game = FakeLegacySlotGame::Installed();
    game->maxBetPerLine = 10000;
    SlotDB::InitWithUUID("player");
    SlotDB::SeedSalts(7);
    player = SlotPlayer::Create("player");
    player->SetLevel(20);
  }
  // Makes and initialises a board. The package name is the same for every board, and the record is
  // stored under it, so a second board in the same world reads what an earlier one saved. A
  // different start gives a different window.
  static std::shared_ptr<TestDice> Make(std::string config, int32_t start = kStart) {
    auto dice = std::make_shared<TestDice>(
        json::Parse(R"({"package": "pack_christmas", "comp": "pack_christmas", "start_time": )" +
                    std::to_string(start) + R"(, "end_time": )" + std::to_string(start + 3000000) + "}"));
    dice->config = std::move(config);
    dice->Init();
    return dice;
  }
  static int32_t Dice() { return SlotShop::Inst().GetSantaDiceCount(); }
  // The number of times a held spin was told to go on, read from the fake game's call list.
  long Resumes() const {
    return std::count(game->calls.begin(), game->calls.end(), std::string("AfterReelDoneReCheck"));
  }

  testkit::Harness h;
  FakeLegacySlotGame* game = nullptr;
  SlotPlayer* player = nullptr;
};

TEST(SantaDiceMoves, TheTokenWrapsChainsThroughStepCellsAndRevealsMysteries) {
  DiceWorld w;
  struct Case {
    const char* why;
    std::vector<Cell> cells;
    int from, step;
    bool go;
    int to;
    int diceGained;
  };
  // The board is a ring of 36 cells: 1 - 3 = -2 becomes 34, and 34 + 4 = 38 becomes 2. In the
  // third case 3 steps reach cell 3, its 2 reach cell 5, and its 3 reach cell 8 with the dice. The
  // mystery on 10 takes the prize of cell 20, but steps back from where the token stands: 10 - 4 =
  // 6.
  const std::vector<Case> cases = {
      {"back past the start", {}, 1, 3, false, 34, 0},
      {"forward past the end", {}, 34, 4, true, 2, 0},
      {"step onto step onto dice", {{3, 2, 2}, {5, 2, 3}, {8, 5, 2}}, 0, 3, true, 8, 2},
      {"a mystery's step prize moves too", {{10, 6, 0}, {20, 3, 4}}, 8, 2, true, 6, 0},
      {"step cells in a loop end the move", {{1, 2, 1}, {2, 3, 1}}, 0, 1, true, 2, 0},
      {"an unknown kind does nothing", {{1, 18, 5}}, 0, 1, true, 1, 0},
  };
  for (const Case& c : cases) {
    auto d = DiceWorld::Make("[" + Level(c.cells) + "]");
    // The count lives in the shop and carries over from case to case, so only the difference is
    // compared.
    const int32_t dice = DiceWorld::Dice();
    d->nowPos = c.from;
    d->chainedMoves = 0;
    d->Move(c.step, false, c.go);
    EXPECT_EQ(d->nowPos, c.to) << c.why;
    EXPECT_EQ(DiceWorld::Dice() - dice, c.diceGained) << c.why;
  }
}

TEST(SantaDiceRoll, EqualSectorsAndTheHelpDieLandsOnTheHelpCell) {
  DiceWorld w;
  SlotRandom::SeedForTests(5);
  auto d = DiceWorld::Make("[" + Level({}) + "]");
  d->ChangeWs();
  // Thrown on the board's wheel widget, as the roll does.
  auto face = std::make_shared<ui::Component>();
  for (int j = 1; j <= 6; ++j) {
    auto sector = std::make_shared<ui::Component>();
    sector->name = "n" + std::to_string(j);
    face->AddChild(sector);
  }
  Wheel wheel(face);
  d->SetWheelWeights(wheel);
  ASSERT_EQ(wheel.count, 6);
  std::array<int, 6> seen{};
  constexpr int kDraws = 6000;
  for (int k = 0; k < kDraws; ++k) {
    // Sector numbers start at 0, so -1 marks that the wheel has not reported yet.
    int got = -1;
    wheel.Start(
        true, [&got](uint16_t sector) { got = sector; }, 0, 0.01f, false);
    ASSERT_TRUE(w.h.RunUntil([&got] { return got >= 0; }, 10));
    ++seen[static_cast<size_t>(got)];
  }
  // Chi-square against 1000 expected hits a sector; a sector with 1050 hits adds 50 * 50 / 1000 =
  // 2.5. The seed is fixed, so the sum is the same on every run.
  double chi = 0;
  for (int n : seen)
    chi += (n - kDraws / 6.0) * (n - kDraws / 6.0) / (kDraws / 6.0);
  EXPECT_LT(chi, 20.5) << "five degrees of freedom, p = 0.001";
  // Sectors do not follow the order of the faces: sector 1 is a six. Whatever Roll returns has to
  // pass through StepsOfSector before it goes to Move.
  EXPECT_EQ(SlotSantaDiceMaster::StepsOfSector(0), 1);
  EXPECT_EQ(SlotSantaDiceMaster::StepsOfSector(1), 6);

  // One board for each distance a die can cover, with a single target item that far ahead. At a
  // noCollectCount of 72 Roll must name that cell as helpId and draw the sector that reaches it;
  // landing there clears both again.
  for (int ahead = 1; ahead <= 6; ++ahead) {
    auto h = DiceWorld::Make("[" + Level({{10 + ahead, 8, 1}}) + "]");
    h->nowPos = 10;
    h->noCollectCount = 72;
    SlotShop::Inst().AddSantaDiceCount(1);
    int sector = -1;
    ASSERT_EQ(h->Roll(sector), SlotSantaDiceMaster::RollRefusal::None);
    EXPECT_EQ(h->helpId, 10 + ahead);
    h->Move(SlotSantaDiceMaster::StepsOfSector(sector), false, true);
    EXPECT_EQ(h->nowPos, 10 + ahead) << ahead << " ahead";
    EXPECT_EQ(h->targetCompleteCount, 1) << ahead << " ahead";
    EXPECT_EQ(h->noCollectCount, 0);
    EXPECT_EQ(h->helpId, -1);
  }
}

TEST(SantaDiceRoll, RefusalsPrisonNeedsItsLevelUpsAndAFullTargetWaits) {
  DiceWorld w;
  auto d = DiceWorld::Make("[" + Level({{2, 7, 2}, {4, 8, 3}}) + "]");
  int sector = 0;
  EXPECT_EQ(d->Roll(sector), SlotSantaDiceMaster::RollRefusal::NoDice);
  // Three dice, though only one roll succeeds: the later checks show that a refused roll costs
  // nothing.
  SlotShop::Inst().AddSantaDiceCount(3);
  d->nowPos = 0;
  d->Move(2, false, true);
  EXPECT_EQ(d->prisonCount, 2);
  EXPECT_EQ(d->prisons, 1);
  EXPECT_EQ(d->Roll(sector), SlotSantaDiceMaster::RollRefusal::Prison);
  // Prison lasts for as many level-ups as the cell's count. After the first of two the roll is
  // still refused, after the second it is free.
  SlotEvent::Trigger("level-up", UniValue(int32_t{21}));
  EXPECT_EQ(d->Roll(sector), SlotSantaDiceMaster::RollRefusal::Prison);
  SlotEvent::Trigger("level-up", UniValue(int32_t{22}));
  // Roll spends the die and draws a sector but leaves the token on cell 2, so the Move below
  // reaches cell 4 whatever was drawn.
  EXPECT_EQ(d->Roll(sector), SlotSantaDiceMaster::RollRefusal::None);
  EXPECT_EQ(DiceWorld::Dice(), 2);
  d->Move(2, false, true);  // the target cell: 3 of 3
  EXPECT_TRUE(d->IsTargetFull());
  EXPECT_EQ(d->Roll(sector), SlotSantaDiceMaster::RollRefusal::TargetFull);
  EXPECT_EQ(DiceWorld::Dice(), 2);
}

TEST(SantaDiceSpins, EveryDieResumesTheSpinAndEveryFifthOffersPlay) {
  DiceWorld w;
  auto d = DiceWorld::Make("[" + Level({}) + "]");
  for (int k = 1; k <= 10; ++k) {
    SlotEvent::Trigger("collect-fragments", UniValue(std::string("wheel")));
    // The die and the resume are checked only after the clock has run on, not right after the
    // event.
    w.h.Advance(2);
    EXPECT_EQ(DiceWorld::Dice(), k);
    EXPECT_EQ(w.Resumes(), k);
    // Integer division: 4 dice give 0 offers, 5 to 9 give 1, and 10 give 2.
    EXPECT_EQ(d->plays, k / 5) << k << " dice";
  }
  d->end = true;
  SlotEvent::Trigger("collect-fragments", UniValue(std::string("wheel")));
  EXPECT_EQ(DiceWorld::Dice(), 10) << "an ended board drops the die";
  // The resume has to come even when no die is given, otherwise the spin would stay held.
  EXPECT_EQ(w.Resumes(), 11);
}

TEST(SantaDicePrizes, TheLastBoxPaysTheLevelThenTheEndPrizes) {
  DiceWorld w;
  const std::string two =
      "[" + Level({}, 1) + "," + Level({}, 2, R"("coin": 10, "ticket": 2, "scratch-card": 1)") + "]";
  auto d = DiceWorld::Make(two);
  const uint64_t h = SlotTools::HistoryBet();
  d->CollectTarget(1);
  // Any position but 0 would do; it makes the return to the start visible.
  d->nowPos = 7;
  num::BigInt gold = w.player->GetGold();
  d->CollectTargetPrize();
  EXPECT_EQ(d->nowLevel, 1);
  EXPECT_EQ(d->nowPos, 0);
  EXPECT_EQ(w.player->GetGold(), gold + num::BigInt(10 * h));
  d->CollectTarget(2);
  // Read again, because the first level's coins have already changed the balance.
  gold = w.player->GetGold();
  const int32_t tickets = SlotShop::Inst().GetTicketCount();
  const int32_t diamonds = SlotShop::Inst().getDiamondCount();
  const int32_t cards = SlotDB::Default().GetInt("it-sc-cnt", 0);
  d->CollectTargetPrize();
  EXPECT_TRUE(d->end);
  // 10 times the bet is the level's own coin prize, as on the first level; the other 200 come from
  // finishing the board. The 200 diamonds below are not listed in the level at all.
  EXPECT_EQ(w.player->GetGold(), gold + num::BigInt(210 * h));
  EXPECT_EQ(SlotShop::Inst().GetTicketCount(), tickets + 1 + 4);
  EXPECT_EQ(SlotShop::Inst().getDiamondCount(), diamonds + 200);
  EXPECT_EQ(SlotDB::Default().GetInt("it-sc-cnt", 0), cards + 2);
  // The last target was collected 2 of 2, yet an ended board no longer counts as full, so its box
  // is not offered again.
  EXPECT_FALSE(d->IsTargetFull());
}

TEST(SantaDicePrizes, APenaltyTakesAtMostTheBalance) {
  DiceWorld w;
  auto d = DiceWorld::Make("[" + Level({{1, 1, 3}, {2, 1, 1000}}) + "]");
  const uint64_t h = SlotTools::HistoryBet();
  // With 5 bets in hand the first cell takes its full 3 and leaves 2. The second asks for 1000 and
  // gets those 2, so the balance stops at 0 and the popup is told the amount really taken.
  w.player->SetGold(num::BigInt(5 * h));
  d->Move(1, false, true);
  EXPECT_EQ(d->penalty, num::BigInt(3 * h));
  EXPECT_EQ(w.player->GetGold(), num::BigInt(2 * h));
  d->Move(1, false, true);
  EXPECT_EQ(d->penalty, num::BigInt(2 * h));
  EXPECT_EQ(w.player->GetGold(), num::BigInt(0));
}

TEST(SantaDiceRecord, RoundTripsAndAnotherWindowResetsTheBoard) {
  DiceWorld w;
  const std::string config = "[" + Level({}) + "," + Level({}) + "]";
  auto d = DiceWorld::Make(config);
  // Different values in nearly all fields, so that two fields swapped in the record would show up.
  d->nowLevel = 1;
  d->nowPos = 17;
  d->targetCompleteCount = 2;
  d->prisonCount = 1;
  d->progress = 4321;
  d->guideBox = true;
  d->noCollectCount = 40;
  // The dice are in the shop, not among the fields read back below; they are here so that the new
  // window at the end has something to clear.
  SlotShop::Inst().AddSantaDiceCount(4);
  d->Save();
  // Reads the raw record to pin its layout: field order, widths, and the salt that is added to
  // numbers but not to bools. Changing any of these breaks records already stored.
  ASSERT_TRUE(SlotDB::ReadDB("pack_christmas", [&](core::ByteReader& r, int32_t version, int32_t salt) {
    auto i32 = [&] { return SlotDB::SubSalt(SlotDB::ReadInt(r), salt); };
    EXPECT_EQ(version, 1);
    // A braced list evaluates its elements from left to right, so the eight calls read the fields
    // in stored order; function arguments would not promise that.
    const std::vector<int32_t> head = {i32(), i32(), i32(), i32(), i32(), i32(), i32(), i32()};
    EXPECT_EQ(head, (std::vector<int32_t>{kStart, kStart + 3000000, d->innerStartTime, d->innerEndTime,
                                          d->completeCount, 1, 17, 2}));
    EXPECT_FALSE(SlotDB::ReadBool(r));
    EXPECT_EQ(SlotDB::SubSalt(SlotDB::ReadUlong(r), salt), 4321u);
    EXPECT_EQ(SlotDB::SubSalt(SlotDB::ReadUlong(r), salt), d->progressMax);
    EXPECT_EQ(i32(), 1);
    EXPECT_TRUE(SlotDB::ReadBool(r));
    EXPECT_EQ(i32(), 40);
    // Nothing may follow the last field, so a field added to the record fails here until the test
    // knows it.
    EXPECT_EQ(r.remaining(), 0u);
  }));
  auto back = DiceWorld::Make(config);
  EXPECT_EQ(back->nowLevel, 1);
  EXPECT_EQ(back->nowPos, 17);
  EXPECT_EQ(back->targetCompleteCount, 2);
  EXPECT_EQ(back->prisonCount, 1);
  EXPECT_EQ(back->progress, 4321u);
  EXPECT_EQ(back->progressMax, d->progressMax);
  EXPECT_TRUE(back->guideBox);
  EXPECT_EQ(back->noCollectCount, 40);
  EXPECT_EQ(back->completeCount, d->completeCount);

  auto one = DiceWorld::Make("[" + Level({}) + "]");
  EXPECT_EQ(one->nowLevel, 0) << "a level past the configuration is clamped";

  // A start one second later is enough to make the stored window a different one: position, level,
  // prison and dice all go back to nothing.
  auto other = DiceWorld::Make(config, kStart + 1);
  EXPECT_EQ(other->nowLevel, 0);
  EXPECT_EQ(other->nowPos, 0);
  EXPECT_EQ(other->prisonCount, 0);
  EXPECT_EQ(DiceWorld::Dice(), 0);
  EXPECT_TRUE(other->IsFresh());
}

}  // namespace
