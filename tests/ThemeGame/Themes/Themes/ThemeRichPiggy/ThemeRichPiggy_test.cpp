#include "ThemeGame/Themes/Themes/ThemeRichPiggy/ThemeRichPiggy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/ThemeDB.h"
#include "platform/core/Log.h"
#include "tests/ThemeGame/SlotGame/FeatureStatsReads.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

constexpr const char* kTheme = "theme_richpiggy";

struct QuietLog {
  QuietLog() { core::Log::SetMinLevel(core::LogLevel::Error); }
  ~QuietLog() { core::Log::SetMinLevel(core::LogLevel::Info); }
};

using featuretest::Count;

struct PiggyWorld {
  // before runs with the theme's store reachable, ahead of the theme's own read.
  explicit PiggyWorld(const std::function<void(PiggyWorld&)>& before = {}) {
    ABTestManager::Instance().InitAbTest();
    SlotPlayer* player = SlotPlayer::Create(slotgametest::kPlayer);
    player->SetGold(num::BigInt(1000000000));
    game().AfterLogin();
    for (const char* pkg : {"common", "gameui", kTheme})
      AssetManager::AddPackageToUi(pkg);
    EXPECT_TRUE(game().TryLoadGame(kTheme));
    game().UpdateBetLevel(false, false, true, false);
    if (before) {
      before(*this);
      theme().ReadData();
    }
  }
  SlotGame& game() { return w.game(); }
  ThemeRichPiggy& theme() { return static_cast<ThemeRichPiggy&>(*game().gameTheme); }
  int Stored(uint64_t bet) { return ThemeDB::Inst().GetData(ThemeRichPiggy::GetCollectKey(bet), -1); }
  uint64_t MaxBet() {
    const auto& levels = game()._betLevels();
    const int i = game().GetMaxBetLevel();
    return levels[i >= 0 && static_cast<size_t>(i) < levels.size() ? static_cast<size_t>(i)
                                                                   : levels.size() - 1]
        .second;
  }
  void EndFreeGame() { NewSlotEvent::Trigger(SlotEventCmd::OnEndFreeGame); }

  QuietLog quiet;
  slotgametest::GameWorld w;
};

// Each bet keeps its own count; the fifth end at a bet starts the heart
// reels and stores 0 for it before they begin.
TEST(ThemeRichPiggy, CountsFreeGamesPerBetAndTheFifthStartsTheFeature) {
  PiggyWorld s;
  const uint64_t a = s.theme().currentBet();
  const uint64_t b = a + 1000;
  for (int i = 1; i <= 4; ++i) {
    s.EndFreeGame();
    EXPECT_EQ(s.theme().count(), i);
    EXPECT_EQ(s.Stored(a), i);
  }
  s.theme().OnBetChanged(b);
  EXPECT_EQ(s.theme().count(), 0);
  s.EndFreeGame();
  s.theme().OnBetChanged(a);
  EXPECT_EQ(s.theme().count(), 4);
  EXPECT_EQ(s.Stored(b), 1);
  s.theme().OnBetChanged(a);
  EXPECT_EQ(s.theme().count(), 4) << "an unchanged bet changes nothing";
  s.EndFreeGame();
  EXPECT_EQ(s.theme().count(), 0);
  EXPECT_EQ(s.Stored(a), 0);
  s.game().HandNextSpinEndHandler();
  s.w.h.Advance(2.0);
  EXPECT_EQ(Count("richpiggy heart reels", FeatureStats::kTriggers), 1u);
}

// The legacy count moves to the maximum level's bet into an empty key; a
// count already there keeps the larger, at most 4. A current bet with its
// own count moves nothing. Out-of-range stored counts are clamped.
TEST(ThemeRichPiggy, LegacyCountMovesWithoutLosingAHeldOne) {
  struct Case {
    const char* name;
    int legacy;
    int held;  // at the maximum level's bet; -1: no key
    bool ownCount;
    int moved;
    int legacyAfter;
  } cases[] = {
      {"empty key", 3, -1, false, 3, 0},           {"held larger", 2, 4, false, 4, 0},
      {"held smaller", 3, 1, false, 3, 0},         {"legacy out of range", 9, -1, false, 4, 0},
      {"current bet counted", 3, -1, true, -1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uint64_t maxBet = 0;
    PiggyWorld s([&](PiggyWorld& w) {
      ThemeDB& db = ThemeDB::Inst();
      db.Clear();
      maxBet = w.MaxBet();
      db.AddData(ThemeRichPiggy::Collect_CountData, c.legacy);
      if (c.held >= 0) db.AddData(ThemeRichPiggy::GetCollectKey(maxBet), c.held);
      if (c.ownCount) db.AddData(ThemeRichPiggy::GetCollectKey(w.game().GetBet()), 2);
    });
    if (!c.ownCount || maxBet != s.game().GetBet()) {
      EXPECT_EQ(s.Stored(maxBet), c.moved);
    }
    EXPECT_EQ(ThemeDB::Inst().GetData(ThemeRichPiggy::Collect_CountData, -1), c.legacyAfter);
  }
  PiggyWorld s([](PiggyWorld& w) {
    ThemeDB::Inst().Clear();
    ThemeDB::Inst().AddData(ThemeRichPiggy::GetCollectKey(w.game().GetBet()), 7);
  });
  EXPECT_EQ(s.theme().count(), 4);
}

// Every arrival judges again: hearts from 9 to 21 unlock the second reel at
// 10 and the third at 20, each once.
TEST(ThemeRichPiggy, HeartsUnlockReelsAsTheyArrive) {
  PiggyWorld s;
  s.theme().StartFeaturePrepare();
  EXPECT_EQ(s.theme().unlocked(), 1);
  s.theme().AddCollectHeartCount(9);
  EXPECT_EQ(s.theme().unlocked(), 1);
  const int unlockedAt[] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3};
  for (int i = 0; i < 12; ++i) {
    s.theme().AddCollectHeartCount(1);
    EXPECT_EQ(s.theme().unlocked(), unlockedAt[i]) << "hearts " << 10 + i;
  }
  EXPECT_EQ(Count("richpiggy heart reels", "reel 2 unlocked"), 1u);
  EXPECT_EQ(Count("richpiggy heart reels", "reel 3 unlocked"), 1u);
}

// The command outlives the theme: once the game is left its handler does nothing.
TEST(ThemeRichPiggy, HandlerIsIdleAfterLeaving) {
  PiggyWorld s;
  const uint64_t bet = s.theme().currentBet();
  s.EndFreeGame();
  EXPECT_EQ(s.Stored(bet), 1);
  s.theme().OnGameExit();
  s.EndFreeGame();
  EXPECT_EQ(s.Stored(bet), 1);
}

}  // namespace
