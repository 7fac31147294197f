/*
 * Tests the bingo activity in two groups: the rules by calling BingoMaster directly, and the
 * running activity through events, the clock and a bound icon. Except for the pattern test, each
 * test builds a BingoWorld with a player, a recording game and one bingo entry. State lives both
 * in the master's fields and in SlotDB under keys made by Key(), so tests plant values in one and
 * look for them in the other. Init comes before the events of a test, and the meter also needs an
 * icon whose panel is visible.
 */
#include "SlotCore/SlotCore/SlotActivity/Bingo/BingoMaster.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/UniValue.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Clock.h"
#include "platform/json/Node.h"
#include "platform/testing/Harness.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/PackageRegistry.h"
#include "tests/SlotCore/LegacyThemeAdapter/FakeLegacySlotGame.h"

namespace {

constexpr int64_t kEpoch = 1767225600;
// The entry starts 225,600 seconds before the test clock and runs for 3,000,000, so it is open
// when a test begins and stays so until the clock is moved past its end.
constexpr int32_t kStart = 1767000000;

// A logged-in player at a level, a recording game, and one bingo entry.
class BingoWorld {
 public:
  // The order matters: the store is opened for "player" before the player is created, and the
  // bingo entry is made last, once game, player and packages are in place.
  explicit BingoWorld(int level = 9, int32_t start = kStart) : h(testkit::At(kEpoch, 0)) {
    LegacySlot::SlotGame::Install(std::make_unique<FakeLegacySlotGame>());
    game = FakeLegacySlotGame::Installed();
    SlotDB::InitWithUUID("player");
    SlotDB::SeedSalts(7);
    player = SlotPlayer::Create("player");
    player->SetLevel(level);
    // This is the most that a single bet can add to the meter, which the bet test relies on.
    game->maxBetPerLine = 10000;
    for (const char* pkg : {"pack_bingo", "common"})
      ui::PackageRegistry::Inst().Add(pkg,
                                      ui::PackageRegistry::DirectoryLoader("assets/packages/DefaultPackage"));
    bingo = Make(start);
  }
  // Builds a fresh master on the same store, which is how the tests imitate a restart. The doubled
  // braces are literal braces to fmt, and the end time follows from the start.
  static std::shared_ptr<BingoMaster> Make(int32_t start) {
    return std::make_shared<BingoMaster>(json::Parse(
        fmt::format(R"({{"package": "pack_bingo", "comp": "pack_bingo", "start_time": {}, "end_time": {}}})",
                    start, start + 3000000)));
  }
  static SlotDB& Store() { return SlotDB::Default(); }

  // Declared first, so it is built before the other members and destroyed after them, and the
  // bingo entry never outlives the harness.
  testkit::Harness h;
  FakeLegacySlotGame* game = nullptr;
  SlotPlayer* player = nullptr;
  std::shared_ptr<BingoMaster> bingo;
};

// Maps an index in the 24-number card to its column. Numbers are stored column by column without
// the free centre, so the middle column has only indexes 10 to 13. Index 13 gives 2, index 14
// gives 3 + 0 = 3 and index 23 gives 3 + 9 / 5 = 4.
int ColumnOf(int cardIndex) {
  return cardIndex < 10 ? cardIndex / 5 : cardIndex < 14 ? 2 : 3 + (cardIndex - 14) / 5;
}

TEST(BingoRules, CardsHoldTheirColumnsWithoutRepeatsAndComeBackAfterARestart) {
  BingoWorld w;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    SlotRandom::SeedForTests(seed);
    // Without this the card stored for the previous seed would be returned, and the loop would
    // test a single card 200 times.
    w.Store().Remove(w.bingo->Key("-board-numbers-"));
    const std::vector<int> card = w.bingo->GetOrCreateBoardNumbers();
    ASSERT_EQ(card.size(), 24u);
    std::array<int, 5> perColumn{};
    for (int i = 0; i < 24; ++i) {
      const int j = ColumnOf(i);
      ++perColumn[static_cast<size_t>(j)];
      // Column j holds 15j + 1 to 15j + 15, so the middle column, j = 2, holds 31 to 45.
      EXPECT_GE(card[static_cast<size_t>(i)], 15 * j + 1);
      EXPECT_LE(card[static_cast<size_t>(i)], 15 * j + 15);
    }
    EXPECT_EQ(perColumn, (std::array<int, 5>{5, 5, 4, 5, 5}));
    EXPECT_EQ(std::set<int>(card.begin(), card.end()).size(), 24u) << "seed " << seed;
    EXPECT_TRUE(BingoMaster::ValidBoard(card));
  }
  const std::vector<int> card = w.bingo->GetOrCreateBoardNumbers();
  // A new object, as every registry rebuild makes, reads the same card.
  EXPECT_EQ(BingoWorld::Make(kStart)->GetOrCreateBoardNumbers(), card);
  // Another entry (a new start time) keeps state of its own.
  EXPECT_NE(BingoWorld::Make(kStart + 1)->Key("-board-numbers-"), w.bingo->Key("-board-numbers-"));
  // The start time closes the key, which is what keeps two entries of the same package apart in
  // the store.
  EXPECT_EQ(w.bingo->Key("-board-numbers-"), "pack_bingo-board-numbers-1767000000");
  // A broken stored card is replaced.
  for (const char* bad : {"1,2,3", "x", "1,2,3,4,5,16,17,18,19,20,31,32,33,34,46,47,48,49,50,61,62,63,64,64",
                          "16,2,3,4,5,1,17,18,19,20,31,32,33,34,46,47,48,49,50,61,62,63,64,65"}) {
    // The texts are too short, not a number, a card with 64 twice, and one with 1 and 16 swapped,
    // where all numbers differ but two stand in the wrong column.
    w.Store().SetString(w.bingo->Key("-board-numbers-"), bad);
    EXPECT_TRUE(BingoMaster::ValidBoard(w.bingo->GetOrCreateBoardNumbers())) << bad;
  }
}

TEST(BingoRules, StoredStageStateIsKeptOnlyWhenItHoldsTogether) {
  BingoWorld w;
  // What is planted in the store before InitBallState. Marks and balls are comma-separated lists,
  // and line is a zero-based pattern index, with -1 for no line.
  struct Case {
    const char* why;
    int drawnStage, planStage;
    const char* marks;
    const char* balls;
    int line;
    bool kept;
  };
  const Case cases[] = {
      {"valid", 0, 0, "3,17", "3,17,40", -1, true},
      {"other stage", 1, 0, "3", "3", -1, false},
      {"ball out of range", 0, 0, "", "76", -1, false},
      {"mark not among the balls", 0, 0, "5", "3", -1, false},
      {"more marks than balls", 0, 0, "3,17", "3", -1, false},
      {"repeated mark", 0, 0, "3,3", "3,3", -1, false},
      {"line past the stage's patterns", 0, 0, "", "3", 13, false},
      {"unparsable balls", 0, 0, "3", "3,a", -1, false},
  };
  for (const Case& c : cases) {
    SlotDB& db = w.Store();
    db.SetInt(w.bingo->Key("-drawn-stage-"), c.drawnStage);
    db.SetInt(w.bingo->Key("-ball-plan-stage-"), c.planStage);
    db.SetString(w.bingo->Key("-drawn-numbers-"), c.marks);
    db.SetString(w.bingo->Key("-ball-plan-numbers-"), c.balls);
    db.SetInt(w.bingo->Key("-ball-plan-line-"), c.line);
    // The same master serves all cases, so the marks loaded by the valid first case must also
    // disappear from its fields when a later state is refused.
    w.bingo->InitBallState(0);
    if (c.kept) {
      EXPECT_EQ(w.bingo->drawnNumbers, BingoMaster::ParseList(c.marks)) << c.why;
      EXPECT_EQ(w.bingo->ballSlotNumbers, BingoMaster::ParseList(c.balls)) << c.why;
    } else {
      EXPECT_TRUE(w.bingo->drawnNumbers.empty()) << c.why;
      EXPECT_TRUE(w.bingo->stageBallPlan.empty()) << c.why;
      EXPECT_EQ(db.GetString(w.bingo->Key("-ball-plan-numbers-")), "") << c.why;
      // A refused state is replaced in the store too. The default of -1 tells a stored stage 0
      // from a missing one.
      EXPECT_EQ(db.GetInt(w.bingo->Key("-ball-plan-stage-"), -1), 0) << c.why;
    }
  }
}

TEST(BingoRules, TheDrawTakesHalfItsBallsFromTheOpenCells) {
  BingoWorld w;
  SlotRandom::SeedForTests(11);
  const std::vector<int> card = w.bingo->GetOrCreateBoardNumbers();
  // Half the card marked: 12 open cells, 63 unmarked numbers in all.
  w.bingo->drawnNumbers.assign(card.begin(), card.begin() + 12);
  const std::set<int> open(card.begin() + 12, card.end());
  const int n = 20000;
  int onOpen = 0;
  // A ball can land on an open cell in two ways: through the half drawn from the open cells, or
  // through the other half, where 12 of the 63 unmarked numbers are open cells as well.
  for (int i = 0; i < n; ++i) {
    const int b = w.bingo->CreateRandomBallNumberForCurrentBoard();
    ASSERT_TRUE(b >= 1 && b <= 75);
    ASSERT_EQ(std::count(w.bingo->drawnNumbers.begin(), w.bingo->drawnNumbers.end(), b), 0);
    onOpen += open.count(b) > 0 ? 1 : 0;
  }
  // Open cells: 1/2 + 1/2 x 12/63; chi-square of one degree of freedom below 10.83 (p 0.001).
  const double p = 0.5 + 0.5 * 12.0 / 63.0;
  // With p = 0.595 about 11,905 of the 20,000 draws should hit open cells and about 8,095 should
  // not. The statistic below adds the deviation of both groups.
  const double expected = n * p;
  const double chi =
      std::pow(onOpen - expected, 2) / expected + std::pow((n - onOpen) - n * (1 - p), 2) / (n * (1 - p));
  EXPECT_LT(chi, 10.83) << onOpen << " of " << n;

  // Every cell marked: the unmarked numbers only; all 75 marked: any number.
  w.bingo->drawnNumbers = card;
  // With no open cell left, the half meant for them has to fall back to the 51 numbers that are
  // not on the card.
  for (int i = 0; i < 500; ++i) {
    const int b = w.bingo->CreateRandomBallNumberForCurrentBoard();
    EXPECT_EQ(std::count(card.begin(), card.end(), b), 0);
  }
  w.bingo->drawnNumbers.clear();
  // Now no unmarked number is left at all, and the draw must still end and return a ball in range.
  for (int k = 1; k <= 75; ++k)
    w.bingo->drawnNumbers.push_back(k);
  for (int i = 0; i < 100; ++i) {
    const int b = w.bingo->CreateRandomBallNumberForCurrentBoard();
    EXPECT_TRUE(b >= 1 && b <= 75);
  }
}

TEST(BingoRules, ADrawRepeatsNoBallOfTheTray) {
  BingoWorld w;
  SlotRandom::SeedForTests(5);
  w.bingo->GetOrCreateBoardNumbers();
  // Seven balls drawn: only the last six are in the tray.
  w.bingo->ballSlotNumbers = {70, 1, 2, 3, 4, 5, 6};
  std::set<int> seen;
  for (int i = 0; i < 3000; ++i) {
    // The check needs DrawBallNumber to leave the tray as it is. If each draw were added to it, 1
    // to 6 would soon drop out and could come back.
    const int b = w.bingo->DrawBallNumber();
    EXPECT_TRUE(b < 1 || b > 6) << b;
    seen.insert(b);
  }
  EXPECT_EQ(seen.count(70), 1u) << "a ball that left the tray may come again";
}

TEST(BingoRules, StagesCompleteOnTheirOwnPatterns) {
  // A card of 1..5, 16..20, 31,32,34,35, 46..50, 61..65: cell code c shows number c.
  std::vector<int> card;
  for (int j = 0; j < 5; ++j) {
    for (int row = 1; row <= 5; ++row) {
      // The centre would be 15 x 2 + 3 = 33. Leaving it out gives the 24 numbers of a card and
      // makes each number equal to its cell code.
      if (j == 2 && row == 3) continue;
      card.push_back(15 * j + row);
    }
  }
  ASSERT_TRUE(BingoMaster::ValidBoard(card));
  // Turns a pattern number, counted from 1, into the marks it needs. Code 33 is the free centre,
  // which is not on the card and so cannot be marked.
  auto marksOf = [](int pattern) {
    std::vector<int> marks;
    for (int code : BingoMaster::WinningPatterns()[static_cast<size_t>(pattern - 1)]) {
      if (code != 33) marks.push_back(code);
    }
    return marks;
  };
  EXPECT_EQ(BingoMaster::WinningPatterns().size(), 33u);
  // Row 3 through the free centre: four marks.
  EXPECT_EQ(marksOf(8).size(), 4u);
  // Pattern 8 needs 3, 18, 48 and 63 and is index 7 of stage 0. Without the 63 the next check
  // finds no line.
  EXPECT_EQ(BingoMaster::CompletedLine(0, card, marksOf(8)), 7);
  EXPECT_EQ(BingoMaster::CompletedLine(0, card, {3, 18, 48}), -1);
  // Stage 6 counts only patterns 22, 24, 26 and 28 (30 to 33 hold one of them).
  for (int pattern = 14; pattern <= 29; ++pattern) {
    const std::vector<int> lines = {22, 24, 26, 28};
    // The position in the list is also the index CompletedLine must return, since it counts within
    // the stage's own patterns: 26 gives 2. A position of 4 means the pattern is not in the list.
    const int at = static_cast<int>(std::find(lines.begin(), lines.end(), pattern) - lines.begin());
    EXPECT_EQ(BingoMaster::CompletedLine(6, card, marksOf(pattern)) >= 0, at < 4) << pattern;
    if (at < 4) {
      EXPECT_EQ(BingoMaster::CompletedLine(6, card, marksOf(pattern)), at);
    }
  }
  // Stage 2's index 0 is pattern 14.
  EXPECT_EQ(BingoMaster::CompletedLine(2, card, marksOf(14)), 0);
  // Pattern 18 is the fifth from 14 on, hence index 4.
  EXPECT_EQ(BingoMaster::CompletedLine(2, card, marksOf(18)), 4);
}

TEST(BingoRules, SeriesStepsAndAmounts) {
  BingoWorld w;
  BingoMaster& b = *w.bingo;
  struct Stage {
    int complete, bigStages, stage, step;
  };
  // One, three, six and ten bingos complete one, two, three and four big stages. The current stage
  // is one more than that, but stays at 4 after the last.
  for (const Stage& s : {Stage{0, 0, 1, 1}, Stage{1, 1, 2, 0}, Stage{2, 1, 2, 1}, Stage{3, 2, 3, 1},
                         Stage{5, 2, 3, 3}, Stage{6, 3, 4, 1}, Stage{10, 4, 4, 5}}) {
    b.completeCount = s.complete;
    EXPECT_EQ(b.GetCompletedBigStageCount(), s.bigStages) << s.complete;
    EXPECT_EQ(b.GetCurrentStage(), s.stage) << s.complete;
    EXPECT_EQ(b.GetCurrentStageStep(), s.step) << s.complete;
  }
  // Two big stages reached, none paid: the first is due, then the second.
  b.completeCount = 3;
  EXPECT_EQ(b.GetPendingStepRewardIndex(), 0);
  // The claimed count is read from the store on each call, so changing it there is enough to move
  // on to the next reward.
  w.Store().SetInt(b.Key("-step-reward-claimed-count-"), 1);
  EXPECT_EQ(b.GetPendingStepRewardIndex(), 1);
  w.Store().SetInt(b.Key("-step-reward-claimed-count-"), 2);
  EXPECT_EQ(b.GetPendingStepRewardIndex(), -1);
  w.Store().SetInt(b.Key("-step-reward-claimed-count-"), 99);
  b.completeCount = 10;
  EXPECT_EQ(b.GetPendingStepRewardIndex(), -1) << "a claimed count past 4 reads as 4";

  // The tenth bingo leaves the stage at 9 and a further one counts nothing.
  b.completeCount = 9;
  b.CompleteBingo();
  EXPECT_EQ(b.completeCount, 10);
  // The progress index ends at 9 although ten bingos are complete, so it stays within a table of
  // ten entries.
  EXPECT_EQ(b.GetTableProgressIndex(), 9);
  b.CompleteBingo();
  EXPECT_EQ(b.completeCount, 10);

  // At a history bet of 2000 (the store's default).
  const uint64_t h = SlotTools::HistoryBet();
  ASSERT_EQ(h, 2000u);
  // The multipliers follow from the amounts: 5 for the first stage, 3 for the third chest stage, 5
  // for the first step and 40 for the final reward.
  EXPECT_EQ(h * BingoMaster::StageRewardMultipliers[0], 10000u);
  EXPECT_EQ(h * BingoMaster::StageChestRewardMultipliers[2], 6000u);
  EXPECT_EQ(h * BingoMaster::StepRewardMultipliers[0], 10000u);
  EXPECT_EQ(h * BingoMaster::FinalRewardMultiplier, 80000u);
}

TEST(BingoRules, ABigStageDropsTheCardAndANewSeriesKeepsTheBalls) {
  BingoWorld w(20);
  BingoMaster& b = *w.bingo;
  b.AddAvailableBallCount(7);
  b.GetOrCreateBoardNumbers();
  b.GetOrCreateChestPositions(0);
  b.CompleteBingo();  // the first bingo ends big stage 1
  EXPECT_FALSE(w.Store().HasString(b.Key("-board-numbers-")));
  EXPECT_FALSE(w.Store().HasInt(b.Key("-chest-stage-")));
  b.GetOrCreateBoardNumbers();
  b.CompleteBingo();  // the second does not
  EXPECT_TRUE(w.Store().HasString(b.Key("-board-numbers-")));
  // Planted so that the reset has a cycle end to preserve. A new series starts inside the running
  // cycle and must not lengthen it.
  w.Store().SetInt(b.Key("-cycle-end-time-"), kEpoch + 100);
  b.ResetActivityProgressAfterFinalReward();
  EXPECT_EQ(b.completeCount, 0);
  EXPECT_FALSE(w.Store().HasInt(b.Key("-complete-count-")));
  EXPECT_FALSE(w.Store().HasString(b.Key("-board-numbers-")));
  // The balls and the cycle end belong to the cycle, so they outlast the series, while the bingo
  // count and the card are removed from the store.
  EXPECT_EQ(w.Store().GetInt(b.Key("-available-ball-count-"), 0), 7);
  EXPECT_EQ(w.Store().GetInt(b.Key("-cycle-end-time-"), 0), kEpoch + 100);
}

TEST(BingoActivity, ARestartedCycleDropsEverythingButItsEnd) {
  BingoWorld w(20);
  BingoMaster& b = *w.bingo;
  b.EnsureCycleState();
  EXPECT_EQ(b.cycleEndTime, kEpoch + BingoMaster::CycleDurationSeconds);
  const char* suffixes[] = {"-complete-count-",
                            "-step-reward-claimed-count-",
                            "-final-reward-pending-",
                            "-board-numbers-",
                            "-chest-stage-",
                            "-chest-positions-",
                            "-drawn-stage-",
                            "-drawn-numbers-",
                            "-ball-plan-stage-",
                            "-ball-plan-numbers-",
                            "-ball-plan-line-",
                            "-detail-shown-",
                            "-available-ball-count-",
                            "-spin-reward-progress-",
                            "-spin-reward-progress-max-"};
  SlotDB& db = w.Store();
  for (const char* s : suffixes) {
    // Each key is planted as int, string and long, so the check afterwards holds whichever type
    // the activity uses for it.
    db.SetInt(b.Key(s), 1);
    db.SetString(b.Key(s), "1");
    db.SetLong(b.Key(s), 1);
  }
  // The ball count is also held in a field, and dropping only the stored value would leave these
  // 12 balls in hand.
  b.availableBallCount = 12;
  // The clock stands exactly on the end, which already counts as over. The new cycle therefore
  // starts at that moment and ends two durations after kEpoch.
  core::Clock::Get().Set(b.cycleEndTime);
  b.EnsureCycleState();
  for (const char* s : suffixes) {
    EXPECT_FALSE(db.HasInt(b.Key(s)) || db.HasString(b.Key(s)) || db.HasLong(b.Key(s))) << s;
  }
  EXPECT_EQ(b.availableBallCount, 0);
  EXPECT_EQ(db.GetInt(b.Key("-cycle-end-time-"), 0), b.cycleEndTime);
  EXPECT_EQ(b.cycleEndTime, kEpoch + 2 * BingoMaster::CycleDurationSeconds);
}

TEST(BingoActivity, TheMeterRescalesAndHoldsBelowItsSize) {
  struct Case {
    uint64_t progress, size, target, expected;
  };
  // Progress keeps its share of the meter, rounded down: 600 of 1000 becomes 1200 of 2000, and 999
  // of 1000 becomes 9 of 10. A full meter is held one below the new size, 499 of 500, and a size
  // of 0 gives 0 instead of a division by zero.
  for (const Case& c : {Case{600, 1000, 2000, 1200}, Case{600, 1000, 500, 300}, Case{999, 1000, 10, 9},
                        Case{1000, 1000, 500, 499}, Case{5, 0, 10, 0}}) {
    EXPECT_EQ(BingoMaster::RescaleProgress(c.progress, c.size, c.target), c.expected)
        << c.progress << "/" << c.size << " to " << c.target;
  }
  // A stored size the level no longer asks for is rescaled and saved at once.
  BingoWorld w(20);
  BingoMaster& b = *w.bingo;
  const uint64_t size = b.GetCurrentSpinRewardProgressMax();
  ASSERT_GT(size, 4u);
  // The size is the experience for the next level times 1.1, worked out in float and cut to a
  // whole number. The same float steps are needed here for an exact match.
  EXPECT_EQ(size, static_cast<uint64_t>(static_cast<float>(w.player->NextLevelExp()) * 1.1f));
  // A quarter against a half is a meter half full, so it must still be about half full at the
  // right size. The tolerance of 2 below covers the halves and quarters being cut to whole
  // numbers.
  b.spinRewardProgressMax = size / 2;
  b.spinRewardProgress = size / 4;
  b.EnsureSpinRewardProgressMax();
  EXPECT_EQ(b.spinRewardProgressMax, size);
  EXPECT_EQ(w.Store().GetLong(b.Key("-spin-reward-progress-"), 0), b.spinRewardProgress);
  EXPECT_NEAR(static_cast<double>(b.spinRewardProgress), size / 2.0, 2.0);
}

// The game screen's icon as the top bar binds it: a button with the loader
// "event_icon" in the hot list of a panel.
struct ThemeIcon {
  // The pointers below are initialised where they are declared, which happens before this body
  // runs, so the parts exist when they are joined.
  ThemeIcon() {
    panel->AddController("c1", {"closed", "open"});
    panel->AddChild(list);
    auto loader = std::make_shared<ui::Loader>();
    loader->name = "event_icon";
    button->AddChild(loader);
    list->AddChild(button);
  }
  std::shared_ptr<ui::Component> panel = std::make_shared<ui::Component>();
  std::shared_ptr<ui::List> list = std::make_shared<ui::List>();
  std::shared_ptr<ui::Button> button = std::make_shared<ui::Button>();
};

TEST(BingoActivity, BetsFillTheMeterOnlyWhileThePanelShowsAndBelowThirtyBalls) {
  BingoWorld w;
  BingoMaster& b = *w.bingo;
  b.Init();
  ASSERT_TRUE(b.spinRewardEventRegistered);
  ThemeIcon icon;
  // Binds the icon to the bingo. Its panel starts visible, so the bets that follow count.
  b.InitIcon(icon.button, true);
  int queued = 0;
  SlotEvent::RegisterEvent("collect-hot-item", [&queued](const std::any& data) {
    // The pointer form of any_cast gives null for a payload of another type instead of throwing,
    // so other items are simply not counted.
    const auto* item = std::any_cast<SlotHotItem>(&data);
    if (item && item->comp == "bingoball" && item->package == "pack_bingo") ++queued;
  });
  // The amount is a uint64_t on purpose, because the meter ignores a bet sent as a signed number,
  // as shown further down.
  auto bet = [](uint64_t amount) { SlotEvent::Trigger("bet", UniValue(amount)); };
  bet(5000);
  EXPECT_EQ(b.spinRewardProgress, 5000u);
  // Only 10,000 of the 50,000 count, so the meter goes from 5,000 to 15,000.
  bet(50000);
  EXPECT_EQ(b.spinRewardProgress, 15000u) << "a bet counts up to the game's largest bet per line";
  SlotEvent::Trigger("bet", UniValue(int32_t{5000}));
  EXPECT_EQ(b.spinRewardProgress, 15000u) << "a payload that is no unsigned bet is ignored";
  icon.panel->SetVisible(false);
  bet(5000);
  EXPECT_EQ(b.spinRewardProgress, 15000u) << "a hidden panel counts nothing";
  icon.panel->SetVisible(true);
  // One point short of full, so the next bet fills the meter. The other 4,999 points are lost,
  // since it starts again from 0.
  b.spinRewardProgress = b.spinRewardProgressMax - 1;
  bet(5000);
  EXPECT_EQ(queued, 1);
  EXPECT_EQ(b.spinRewardProgress, 0u);
  // The default of 99 shows that the 0 was really saved.
  EXPECT_EQ(w.Store().GetLong(b.Key("-spin-reward-progress-"), 99), 0u);
  b.AddAvailableBallCount(30);
  bet(5000);
  EXPECT_EQ(b.spinRewardProgress, 0u) << "30 balls in hand stop the meter";
  // Back to 29 balls, one below the limit, and bets count again.
  b.AddAvailableBallCount(-1);
  bet(5000);
  EXPECT_EQ(b.spinRewardProgress, 5000u);
}

TEST(BingoActivity, EveryCollectedPackResumesTheSpinOnceAlsoWhenTheActivityClosed) {
  BingoWorld w;
  BingoMaster& b = *w.bingo;
  b.Init();
  ThemeIcon icon;
  b.InitIcon(icon.button, true);
  // One ball below the limit, so the pack takes the count past it: 29 + 5 = 34. The limit stops
  // the meter, not a pack already earned.
  b.AddAvailableBallCount(29);
  // Counts how often the recording game was told to go on after the reels stopped. Exactly one
  // more call per pack matters: none would leave the spin waiting, and two would resume it twice.
  auto resumes = [&w] {
    return std::count(w.game->calls.begin(), w.game->calls.end(), std::string("AfterReelDoneReCheck"));
  };
  SlotEvent::Trigger("collect-fragments", UniValue(std::string("hammer")));
  w.h.Advance(2);
  EXPECT_EQ(resumes(), 0) << "another activity's item";
  SlotEvent::Trigger("collect-fragments", UniValue(std::string("bingoball")));
  w.h.Advance(2);
  EXPECT_EQ(b.availableBallCount, 34) << "a full meter pays 5 even at 29 balls";
  EXPECT_EQ(resumes(), 1);
  // Past the end of the entry the pack is dropped, and the spin still goes on.
  core::Clock::Get().Set(b.endTime + 1);
  // The resume must not depend on the activity being open, or a pack collected just after the end
  // would leave the game stuck.
  SlotEvent::Trigger("collect-fragments", UniValue(std::string("bingoball")));
  w.h.Advance(2);
  EXPECT_EQ(b.availableBallCount, 34);
  EXPECT_EQ(resumes(), 2);
  // An empty queue shows that neither pack left a popup waiting.
  EXPECT_TRUE(PopupQueue::Inst().IsQueueEmpty());
}

TEST(BingoActivity, ShopBallsBecomeTheBingosAtInit) {
  BingoWorld w;
  // Balls bought before the bingo exists wait in a counter of the shop, so they have to be added
  // before Init.
  SlotShop::Inst().AddBallCount(15);
  w.bingo->Init();
  EXPECT_EQ(w.bingo->availableBallCount, 15);
  // The counter is set to 0 once the balls are moved, so a later Init cannot pay them again. The
  // default of -1 shows that the 0 is stored.
  EXPECT_EQ(w.Store().GetInt("bg-cnt", -1), 0);
}

}  // namespace
