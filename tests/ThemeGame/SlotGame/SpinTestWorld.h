#pragma once
// A logged-in player in a loaded fixture theme whose grids the test writes,
// a game screen stand-in that answers the spin's UI messages a frame later
// (as animations do), and one log of what the spin did, in order.

#include <gtest/gtest.h>

#include <any>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "platform/core/Paths.h"
#include "platform/task/Awaitables.h"
#include "platform/ui/Component.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Root.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace spintest {

inline constexpr int kRows = 3;
inline constexpr int kCols = 5;
inline constexpr uint16_t kWild = 10;
inline constexpr uint16_t kScatter = 11;
inline constexpr uint16_t kJackpot = 12;

// Every hook of the reel-done chain writes its name to the log; each spin
// takes the next grid of `grids` (rows from the top, as the test reads them),
// a losing one when none is left.
class ScriptedTheme : public SlotGameTheme<ScriptedTheme> {
 public:
  THEME_ID(ScriptedTheme, "theme_fixturefreejackpot")
  // On a screen, the newer free-game window, as the fixture theme it stands for.
  void BindFreeGame(View gameView) override { SlotGameUI::Inst().BindFreeGameNew(std::move(gameView)); }

  using Rows = std::vector<std::vector<uint16_t>>;
  static inline std::vector<std::string>* log = nullptr;
  static inline std::deque<Rows> grids;
  // False: the generator's own grids once `grids` is empty.
  static inline bool scripted = true;
  static inline int postHandlers = 0;
  // Frames the first pre-reel-done hook of each spin waits.
  static inline int preWaitFrames = 0;
  // OnWin throws this when set.
  static inline const char* onWinThrows = nullptr;

  static void Note(const std::string& what) {
    if (log) log->push_back(what);
  }

  static const Rows& Losing();
  // The fixture's coins count wherever they land, so a losing spin collects too.
  void InitSlotCollect(View, SlotCollectConfig& config, SlotCollect&) override { config._win = false; }
  void AfterProduceWinResult(Grid& g) override {
    if (grids.empty() && !scripted) return;
    const Rows grid = grids.empty() ? Losing() : grids.front();
    if (!grids.empty()) grids.pop_front();
    TargetController& c = *SlotGame::Inst()->_controller;
    c._scatters->clear();
    c._jackpots->clear();
    for (int r = 0; r < kRows; ++r) {
      for (int col = 0; col < kCols; ++col) {
        const auto row = static_cast<uint16_t>(kRows - 1 - r);  // row 0 is the bottom
        const uint16_t s = grid[static_cast<size_t>(r)][static_cast<size_t>(col)];
        g[static_cast<size_t>(row * kCols + col)] = s;
        const SlotCell cell{row, static_cast<uint16_t>(col), s};
        if (s == kScatter) c._scatters->push_back(cell);
        if (s == kJackpot) c._jackpots->push_back(cell);
      }
    }
  }
  void OnReelDownStart() override { Note("OnReelDownStart"); }
  void OnSpinEnd() override {
    SlotGameTheme::OnSpinEnd();
    Note("OnSpinEnd");
  }
  task::Task<bool> PreReelDoneHandler() override {
    Note("PreReelDoneHandler");
    if (preWaitFrames > 0) co_await task::Frames(std::exchange(preWaitFrames, 0));
    co_return false;
  }
  task::Task<> AfterReelDonePostHandler() override {
    ++postHandlers;
    Note("AfterReelDonePostHandler");
    co_return;
  }
  void OnWin(SlotWinResult& r) override {
    if (onWinThrows) throw std::runtime_error(onWinThrows);
    Note("OnWin " + std::to_string(static_cast<int>(r._winType)));
  }
  void OnEnterFreeGame() override { Note("OnEnterFreeGame"); }
  void OnFreeGameEnd() override { Note("OnFreeGameEnd"); }
};

// Scatter wins, jackpots and line wins on one spin, or none of them: grids
// that pay exactly what their name says on the fixture's 20 lines.
inline const std::vector<std::vector<uint16_t>> kLosing = {
    {3, 5, 6, 7, 8},
    {1, 2, 4, 9, 3},
    {5, 6, 7, 8, 9},
};
// Symbol 1 three times on the middle row: a line win.
inline const std::vector<std::vector<uint16_t>> kLineWin = {
    {3, 5, 6, 7, 8},
    {1, 1, 1, 9, 3},
    {5, 6, 7, 8, 9},
};
// The line win, three scatters on the top row and three jackpot symbols at the bottom.
inline const std::vector<std::vector<uint16_t>> kEverything = {
    {kScatter, 5, kScatter, 7, kScatter},
    {1, 1, 1, 9, 3},
    {kJackpot, 6, kJackpot, 8, kJackpot},
};
inline const std::vector<std::vector<uint16_t>> kScatters = {
    {kScatter, 5, kScatter, 7, kScatter},
    {1, 2, 4, 9, 3},
    {5, 6, 7, 8, 9},
};

inline const ScriptedTheme::Rows& ScriptedTheme::Losing() {
  return kLosing;
}

// The game world of slotgametest plus a player, the scripted theme, the
// headless spin button and a screen that answers each UI message's
// continuation on the next Answer(); the free-game windows start and collect
// their game there too, unless the test replaces their taps.
class SpinWorld {
 public:
  explicit SpinWorld(int64_t coins = 1000000) {
    ScriptedTheme::log = &log;
    ScriptedTheme::grids.clear();
    ScriptedTheme::scripted = true;
    ScriptedTheme::postHandlers = 0;
    ScriptedTheme::preWaitFrames = 0;
    ScriptedTheme::onWinThrows = nullptr;
    SlotGameThemeRegister::UseThemeClasses({SLOT_THEME_CLASS(ScriptedTheme)});
    ABTestManager::Instance().InitAbTest();
    player = SlotPlayer::Create(slotgametest::kPlayer);
    player->SetGold(num::BigInt(coins));
    player->UpdateTodadyStartCoin();
    game().AfterLogin();
    EXPECT_TRUE(game().TryLoadGame("theme_fixturefreejackpot"));
    button = std::make_unique<HeadlessUiBinding>(game());
    button->onSpinEnded = [this] {
      ++ended;
      log.push_back("spin ended");
    };
    onWinFreeGame = [this] { game().OnFreeGameStart(false); };
    onFreeGameCompleted = [this] { game().HandNextSpinEndHandler(); };
    BindScreen();
    Listen();
  }
  ~SpinWorld() {
    button.reset();
    ScriptedTheme::log = nullptr;
  }

  SlotGame& game() { return w.game(); }
  testkit::Harness& h() { return w.h; }

  // Runs the continuations the screen holds and the button's taps, also
  // those they lead to.
  void Answer() {
    for (;;) {
      if (!pending.empty()) {
        auto next = std::move(pending.front());
        pending.pop_front();
        if (next) next();
      } else if (button->Pump() == 0) {
        return;
      }
    }
  }
  // Taps the spin button for a spin on those grids (the first for the spin,
  // the next for the free spins it leads to; the reels stop at once) and
  // answers everything it waits on; false when no spin started.
  bool SpinAndSettle(std::vector<ScriptedTheme::Rows> grids) {
    ScriptedTheme::grids.assign(grids.begin(), grids.end());
    const int before = ended;
    if (!button->Tap()) return false;
    Answer();
    return ended > before || !button->idle();
  }

  // Events of the spin, in the log as "event kind type amount".
  void Listen() {
    for (const char* name :
         {"win", "spin", "bet", "pure_lost", "lost", "cost-bet-win", "spin-time", "set-feature-spin"}) {
      const std::string event = name;
      SlotEvent::RegisterEvent(event, [this, event](const std::any& data) {
        if (const auto* e = std::any_cast<TaskEvent>(&data))
          log.push_back(event + " " + e->_type + " " + std::to_string(e->_count));
      });
      SlotEvent::RegisterEvent(
          event, [this, event](const UniValue& v) { log.push_back(event + " " + v.ToString()); });
    }
  }

  // UI messages go to the log; a continuation waits for Answer().
  void BindScreen() {
    for (SlotUIMSG msg :
         {SlotUIMSG::WIN, SlotUIMSG::WIN_JACKPOT, SlotUIMSG::FREE_GAME_ANIMATION,
          SlotUIMSG::BONUS_GAME_ANIMATION, SlotUIMSG::LEVEL_UPGRADE, SlotUIMSG::GOLD_NOT_ENOUGH,
          SlotUIMSG::WIN_FREE_GAME, SlotUIMSG::FREE_GAME_COMPLETED, SlotUIMSG::WIN_RESPIN_GAME,
          SlotUIMSG::SHOW_FREE_COIN_CARD}) {
      SlotUIMaster::Inst().BindUI(msg, [this, msg](const std::any& data, SlotNextAction next) {
        std::string entry = std::string(SlotUIMSGName(msg));
        if (const auto* a = std::any_cast<WIN_ACTION>(&data)) entry += " " + std::to_string(a->count);
        if (const auto* n = std::any_cast<int32_t>(&data)) entry += " " + std::to_string(*n);
        log.push_back(entry);
        if (msg == SlotUIMSG::WIN_FREE_GAME && onWinFreeGame) pending.push_back(onWinFreeGame);
        if (msg == SlotUIMSG::FREE_GAME_COMPLETED && onFreeGameCompleted)
          pending.push_back(onFreeGameCompleted);
        if (next) pending.push_back(std::move(next));
      });
    }
  }

  // Columns on the plain fixture's shipped screen become the main reels: the
  // spins then roll them, and the last column's stop starts the chain.
  void BuildReels() {
    const char* screenPackage = "theme_fixtureplain";
    ASSERT_NE(ui::PackageRegistry::Inst().Add(
                  screenPackage,
                  ui::PackageRegistry::DirectoryLoader(core::Paths::Assets("packages/DefaultPackage"))),
              nullptr);
    // The theme's view holds the game screen's bars.
    ui::PackageRegistry::Inst().Add(
        "gameui", ui::PackageRegistry::DirectoryLoader(core::Paths::Assets("packages/DefaultPackage")));
    screen = std::dynamic_pointer_cast<ui::Component>(
        ui::PackageRegistry::Inst().CreateObject(screenPackage, screenPackage));
    ASSERT_NE(screen, nullptr);
    ui::Root::Inst().AddChild(screen);
    auto main = std::dynamic_pointer_cast<ui::Component>(screen->FindChild("main_reel"));
    ASSERT_NE(main, nullptr);
    game()._reels.clear();
    for (int c = 0; c < kCols; ++c) {
      auto comp = std::dynamic_pointer_cast<ui::Component>(main->FindChild("r" + std::to_string(c + 1)));
      ASSERT_NE(comp, nullptr);
      game()._reels.push_back(std::make_shared<SlotReel>(comp, c, kRows, kCols, false));
    }
  }
  // Steps frames, answering the screen's continuations, until no spin runs:
  // the frames that took, -1 past maxFrames.
  int StepUntilIdle(int maxFrames) {
    for (int i = 0; i <= maxFrames; ++i) {
      Answer();
      if (button->idle()) return i;
      h().Step();
    }
    return -1;
  }

  // Entries of the log that start with prefix.
  std::vector<std::string> Only(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& e : log) {
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    }
    return out;
  }

  slotgametest::GameWorld w;
  std::unique_ptr<HeadlessUiBinding> button;
  ui::Ptr<ui::Component> screen;
  std::vector<std::string> log;
  std::deque<std::function<void()>> pending;
  SlotPlayer* player = nullptr;
  int ended = 0;
  // The free-game windows' taps, when the test wants them.
  std::function<void()> onWinFreeGame;
  std::function<void()> onFreeGameCompleted;
};

}  // namespace spintest
