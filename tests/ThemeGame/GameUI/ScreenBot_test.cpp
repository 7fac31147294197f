#include "ThemeGame/GameUI/ScreenBot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "platform/core/Files.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace {

using screentest::Options;
using screentest::ScreenWorld;

constexpr int kSpins = 40;
// High enough that no spin of the run levels up: the level-up reward is paid
// on the screen only.
constexpr int kLevel = 95;

Options Generated() {
  Options o;
  o.scripted = false;
  o.coins = 1000000000;
  o.enter = false;
  return o;
}

void Prepare(ScreenWorld& s) {
  s.player->SetLevel(kLevel);
  s.game().UpdateMaxBetLevel();
  s.player->UpdateTodadyStartCoin();
}

struct Played {
  num::BigInt coins;
  num::BigInt bets;
  num::BigInt wins;
  int spins = 0;
};

// kSpins spins on the game screen, tapped by the bot.
Played OnTheScreen(ScreenWorld& s) {
  Prepare(s);
  // The time-driven counters grow the jackpots on the screen only.
  s.screen().IsStopJackpot(true);
  s.Enter();
  ScreenBot bot(s.game());
  Played r;
  for (int i = 0; i < kSpins; ++i) {
    EXPECT_TRUE(bot.Spin()) << i;
    s.h().Step();
    EXPECT_TRUE(s.h().RunUntil(
        [&] {
          bot.Tick();
          return bot.idle();
        },
        60 * 600))
        << i;
  }
  r.spins = static_cast<int>(bot.spinsEnded());
  r.coins = s.player->GetGold();
  r.bets = s.book().ledger().bets;
  r.wins = s.book().ledger().wins;
  EXPECT_EQ(bot.levelUps(), 0u);
  return r;
}

// The same spins on the same reels, answered by the headless binding.
Played Headless(ScreenWorld& s) {
  Prepare(s);
  s.view = std::dynamic_pointer_cast<ui::Component>(
      ui::PackageRegistry::Inst().CreateObject(s.opt.theme, s.opt.theme));
  ui::Root::Inst().AddChild(s.view);
  auto main = std::dynamic_pointer_cast<ui::Component>(s.view->FindChild("main_reel"));
  std::vector<ui::Ptr<ui::Component>> reels;
  for (int i = 1; i <= 5; ++i)
    reels.push_back(std::dynamic_pointer_cast<ui::Component>(main->FindChild("r" + std::to_string(i))));
  s.game().SetReels(s.view, std::dynamic_pointer_cast<ui::Component>(s.view->FindChild("effect")), reels, {});
  HeadlessUiBinding b(s.game(), &s.h().world());
  for (int i = 0; i < kSpins; ++i) {
    EXPECT_TRUE(b.Tap()) << i;
    s.h().Step();
    EXPECT_TRUE(s.h().RunUntil([&] { return b.idle(); }, 60 * 600)) << i;
  }
  Played r;
  r.spins = static_cast<int>(b.spinsEnded());
  r.coins = s.player->GetGold();
  r.bets = b.ledger().bets;
  r.wins = b.ledger().wins;
  return r;
}

// With no offer taken and the jackpot counters stopped, the screen and the
// headless binding pay the same coins for the same seed: the screen changes
// how a win is shown, not what it pays.
TEST(ScreenBot, TheScreenAndTheHeadlessBindingPayTheSame) {
  Played screen;
  {
    ScreenWorld s(Generated());
    screen = OnTheScreen(s);
  }
  Played headless;
  {
    ScreenWorld s(Generated());
    headless = Headless(s);
  }
  EXPECT_EQ(screen.spins, kSpins);
  EXPECT_EQ(headless.spins, kSpins);
  EXPECT_EQ(screen.bets, headless.bets);
  EXPECT_EQ(screen.wins, headless.wins);
  EXPECT_EQ(screen.coins, headless.coins);
  EXPECT_EQ(screen.coins, num::BigInt(1000000000) - screen.bets + screen.wins);
  EXPECT_GT(screen.wins, num::BigInt(0));
}

// The same seed and taps give the same coins, store and log.
TEST(ScreenBot, TheSameSeedGivesTheSameCoinsStoreAndLog) {
  auto play = [](std::string& log, std::string& store) {
    ScreenWorld s(Generated());
    const Played r = OnTheScreen(s);
    // The file's salt is drawn anew for each save: the values are compared.
    SlotDB& db = SlotDB::Inst("default");
    for (const char* key : {"_player_exp_", "popup_double_time", "levelup-spin-times", "pigBankCoin-0",
                            "pigBankCoin-1", "hisb"})
      store += std::string(key) + "=" + db.GetString(key) + std::to_string(db.GetLong(key)) + "\n";
    for (const auto& l : s.h().log().lines()) {
      // Paths name the run's own temporary folder.
      if (l.text.find("slotgame-harness") == std::string::npos) log += l.text + "\n";
    }
    return r.coins;
  };
  std::string logA, logB;
  std::string storeA, storeB;
  const num::BigInt a = play(logA, storeA);
  const num::BigInt b = play(logB, storeB);
  EXPECT_EQ(a, b);
  EXPECT_FALSE(storeA.empty());
  EXPECT_EQ(storeA, storeB);
  EXPECT_EQ(logA, logB);
}

}  // namespace
