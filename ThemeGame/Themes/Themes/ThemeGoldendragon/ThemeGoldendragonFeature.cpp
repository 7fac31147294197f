// ThemeGoldendragon's feature: the intro, the 5 x 8 board, the steps and
// their judging with the row openings, the collection, the grand, the result
// popup and the way back to the normal reels.

#include <fmt/format.h>

#include <algorithm>

#include "SlotCore/Helper/NumberHelper.h"
#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/Data/SlotGameData.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/RespinController.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "ThemeGame/SlotReel/ResetableSymbol.h"
#include "ThemeGame/SlotReel/SingleReel.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeGoldendragon/ThemeGoldendragon.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/core/Log.h"
#include "platform/task/Awaitables.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

// [SECTION] intro and start

void ThemeGoldendragon::StartFeature() {
  FeatureStats::Inst().Trigger(kFeature);
  ui::Ptr<ui::Transition> trans = _gameview ? _gameview->GetTransition(0) : nullptr;
  // Without a view, or without its transition to carry the page change, the feature page is
  // selected at once and the feature starts in this same call, with no popup and no delay.
  if (headless() || !trans) {
    if (_gameview)
      if (ui::Ptr<ui::Controller> page = _gameview->GetController(0)) page->SetSelectedIndex(2);
    StartGoldenDragonFeature();
    return;
  }
  if (endPopup_ && endPopup_->content()) {
    // endPopup_ serves both ends of the feature: page 0 of its controller is the intro, page 1 is
    // the result that ShowGoldenDragonFeatureResult selects.
    if (ui::Ptr<ui::Controller> page = endPopup_->content()->FindController("c1")) page->SetSelectedIndex(0);
    SlotTools::ShowPopupWindow(endPopup_, "popup_open", true);
  }
  SlotAudio::Inst().PlaySound("popup_respin_start");
  std::weak_ptr<int> token = life();
  // The hook is set before Play is called below, so the page switch and the feature start happen
  // at the transition's "trans" mark rather than when the popup closes. The token guards against
  // the theme being gone by then, because the lambda holds a bare this.
  trans->SetHook("trans", [this, token] {
    if (token.expired()) return;
    if (ui::Ptr<ui::Controller> page = _gameview->GetController(0)) page->SetSelectedIndex(2);
    StartGoldenDragonFeature();
  });
  // The intro popup stays up for two seconds; the delayed call then closes it and plays the
  // transition whose hook starts the feature.
  Later(2.0f, [this, trans] {
    SlotAudio::Inst().PlayMusic("feature", true, true);
    if (ui::Alive(endPopup_)) SlotTools::ClosePopupWindow(endPopup_, false);
    trans->Play();
  });
}

// Looks up the feature's view parts again at each start and tells whether the feature can run.
// Headless play counts as success with none of them, so later code must check these pointers
// before use.
bool ThemeGoldendragon::TryInitFeatureUI() {
  featureUnlockTransitions.clear();
  if (headless()) return true;
  featureView = gameui::Opt<ui::Component>(_gameview, "feature");
  featureController = featureView ? featureView->GetController(0) : nullptr;
  featureLockNum = gameui::Opt<ui::TextField>(featureView, "num");
  featureLockLoader = gameui::Opt<ui::SkeletonLoader>(featureView, "n8");
  View bar = gameui::Opt<ui::Component>(_gameview, "DownBar");
  featureDownBarCoinText = gameui::Opt<ui::TextField>(bar, "Win_Coin");
  // The shared win text takes over when the bar has no counter of its own, so the collection still
  // has a text to add to.
  if (!featureDownBarCoinText) featureDownBarCoinText = winCoin_;
  featureGrandText = gameui::Opt<ui::TextField>(_gameview, "grand");
  if (!featureGrandText) featureGrandText = gameui::Opt<ui::TextField>(featureView, "grand");
  featureGameMode = gameui::Opt<ui::Component>(featureView, "GameMode");
  if (!featureGameMode) featureGameMode = gameui::Opt<ui::Component>(_gameview, "GameMode");
  featureGameMode3D = gameui::Opt<ui::SkeletonLoader>(featureGameMode, "GameMode");
  // The names run from "0_1" to "4_5", so entry t belongs to threshold t. A transition that isn't
  // found still takes its place in the list, which keeps the later ones at their index; PlayUnlock
  // handles the empty entry.
  for (int i = 0; i < 5 && featureView; ++i)
    featureUnlockTransitions.push_back(featureView->FindTransition(fmt::format("{}_{}", i, i + 1)));
  // These five parts are required. The grand text, the game mode display and the row transitions
  // may be absent, and their users check for that.
  return featureView && featureController && featureLockNum && featureLockLoader && featureDownBarCoinText;
}

void ThemeGoldendragon::StartGoldenDragonFeature() {
  if (!TryInitFeatureUI()) {
    core::Log::Error("ThemeGoldendragon: the feature view is incomplete; the feature does not run");
    if (_gameview)
      if (ui::Ptr<ui::Controller> page = _gameview->GetController(0)) page->SetSelectedIndex(0);
    // The continuation is taken out of the member before it is called, so it runs once and may
    // itself store a new nextAction. Calling it here lets the game go on although the feature did
    // not run.
    Action next = std::exchange(nextAction, nullptr);
    if (next) next();
    return;
  }
  // The counters, the ledger and the grand amount are reset before the first step. Spinning is
  // disabled after the view check above, so the failed branch has no lock to undo;
  // ExitGoldenDragonFeature releases it.
  ResetGoldenDragonFeature();
  featureRespinStarted = true;
  if (SlotGame* game = SlotGame::Inst()) game->DisableSpin(true);
  SlotGame* game = SlotGame::Inst();
  const uint64_t bet = game ? game->GetBet() : 0;
  const auto k = static_cast<uint64_t>(SlotRandom::GetSlotRandom(10, 20));
  SetGoldenDragonFeatureRespinArea();
  SlotRespinMaster& master = SlotRespinMaster::Inst();
  master.Reset(bet, bet * k);
  master._symbol = FeatureSym;
  SetGoldenDragonFeatureReels();
  // The counter must be set before the first RespinStep, which takes one off it: the first step is
  // judged with 2 left.
  respinController->RespinCount = 3;
  themekit::Show(featureGameMode, true);
  PlayGoldenDragonGameMode(3);
  if (ui::Alive(featureLockLoader)) {
    featureLockLoader->SetVisible(true);
    SkeletonLoaderExtend::SafelyPlayLoop(featureLockLoader, "long_lock1");
  }
  RespinStep();
}

void ThemeGoldendragon::ResetGoldenDragonFeature() {
  featureCoinPairs.clear();
  CoinPairs.clear();
  unlocks.Reset();
  featureUnlockIndex = featureCoinCount = featureUnlockedRows = 0;
  // The grand is read once here and kept, so the amount shown during the feature is the amount
  // paid for a full board.
  featureGrandCoin = GetGoldenDragonFeatureGrandCoin();
  featureWinCoin = 0;
  ledger = Ledger{};
  NumberHelper::ResetTotalTarget();
  if (featureController) featureController->SetSelectedIndex(0);
  if (featureLockNum) {
    // With nothing counted yet the coins still needed equal the first threshold, so 6 is shown.
    featureLockNum->SetText(std::to_string(unlocks.LocksList.front()));
    featureLockNum->SetVisible(true);
  }
  if (featureGrandText) {
    featureGrandText->SetText(SlotTools::FormatGoldUnit(num::BigInt(featureGrandCoin), 0, 11));
  } else if (!headless()) {
    core::Log::Error("ThemeGoldendragon Feature grand text not found.");
  }
}

uint64_t ThemeGoldendragon::GetGoldenDragonFeatureGrandCoin() const {
  SlotGame* game = SlotGame::Inst();
  if (game) {
    // Takes the first jackpot named "grand". With no game or no such jackpot the function logs an
    // error and returns 0, and a full board then adds 0 for the grand.
    for (const auto& j : game->_jackpotList)
      if (j && j->_name == "grand") return j->ClickCoins("grand", false, false, true);
  }
  core::Log::Error("ThemeGoldendragon Feature grand jackpot not found.");
  return 0;
}

void ThemeGoldendragon::SetGoldenDragonFeatureRespinArea() {
  std::vector<int32_t>& area = SlotRespinMaster::Inst()._customRespinArea;
  area.clear();
  // The area lists all 40 cell indices, 0 to 39, including those in rows still closed: coins can
  // land there and wait to be counted.
  for (int32_t i = 0; i < kColumns * kFeatureRows; ++i)
    area.push_back(i);
}

void ThemeGoldendragon::SetGoldenDragonFeatureReels() {
  // The row count and the board change together, since cells are addressed by column and row. The
  // 40 empty cells are set up before the headless return because headless steps draw straight into
  // them.
  member.rows = kFeatureRows;
  board.assign(static_cast<size_t>(kColumns * kFeatureRows), Cell{});
  SlotGame* game = SlotGame::Inst();
  if (!game || headless()) return;
  game->ResetReels();
  std::vector<std::shared_ptr<SlotReel>> reels;
  // The board's first draws are fillers: the feature counts nothing yet.
  featureRespinStarted = false;
  for (int32_t c = 0; c < kColumns; ++c) {
    View view = gameui::Opt<ui::Component>(featureView, fmt::format("r{}", c + 1));
    // A column without a view is skipped, but c stays the column number given to the reels that
    // are built.
    if (!view) continue;
    view->SetAlpha(1);
    for (int32_t n = 1; n <= kFeatureRows; ++n) {
      View first = gameui::Opt<ui::Component>(gameui::Opt<ui::Component>(view, fmt::format("n{}", n)), "n0");
      // Each cell starts on a random frame with its coin part hidden, so the board looks filled
      // before the first step. These frames are decoration: nothing is written to board.
      if (auto clip = gameui::Opt<ui::MovieClip>(first, "n0"))
        clip->SetFrame(SlotRandom::GetSlotRandom(std::max(clip->frameCount(), 1)));
      themekit::Show(first ? first->FindChild("coin") : nullptr, false);
    }
    reels.push_back(std::make_shared<SlotReel>(view, c, static_cast<uint16_t>(kFeatureRows),
                                               static_cast<uint16_t>(kColumns), true));
  }
  game->SetReels(std::move(reels));
  // While the flag was false, SpecialResetableSymbolReset returned early and drew no coins for the
  // new reels. It must be true again before RespinStep, or landings would be ignored and
  // OnRespinSingleEnd would judge nothing.
  featureRespinStarted = true;
  ClearGoldenDragonFeatureStates();
}

void ThemeGoldendragon::ClearGoldenDragonFeatureStates() {
  for (int32_t c = 0; c < kColumns; ++c)
    for (int32_t r = 0; r < kFeatureRows; ++r)
      themekit::Show(CellState(FirstSymbol(c, r)), false);
}

void ThemeGoldendragon::PlayGoldenDragonGameMode(int32_t respinCount) {
  if (!ui::Alive(featureGameMode3D)) return;
  const int32_t last = static_cast<int32_t>(featureGameModeAnims.size()) - 1;
  // The animation follows the respins left: 3 plays index 0 (spin_3c), 2 plays index 1 (spin_3b),
  // 1 plays index 2 (spin_3a). A count of 0 would give index 3 and is clamped to 2; counts above 3
  // are clamped to 0.
  const int32_t at = std::clamp(3 - respinCount, 0, last);
  SkeletonLoaderExtend::SafelyPlayOnce(featureGameMode3D, featureGameModeAnims[static_cast<size_t>(at)]);
}

// [SECTION] cells

float ThemeGoldendragon::ReplaceChance(int32_t unlockIndex) {
  // The more rows are open, the more drawn coins are turned into something else. At index 0 and 1
  // each drawn coin stays; at index 5 a drawn coin stays one time in five.
  switch (unlockIndex) {
    case 2:
      return 0.4f;
    case 3:
      return 0.5f;
    case 4:
      return 0.6f;
    case 5:
      return 0.8f;
    default:
      return 0.0f;
  }
}

bool ThemeGoldendragon::ShouldReplaceGoldenDragonFeatureSymbol() {
  const float chance = ReplaceChance(featureUnlockIndex);
  // The chance is tested first, so no random number is used up while it is zero.
  return chance > 0.0f && NumberHelper::Range01() < chance;
}

int32_t ThemeGoldendragon::DrawFeatureFrame(int32_t column, int32_t row, int32_t frames) {
  int32_t f = DrawCellFrame(column, row, frames);
  // Only a drawn coin can be replaced, so this step lowers the coin rate and cannot raise it. The
  // second draw is told to leave out the coin frame.
  if (f == kCoinFrame && ShouldReplaceGoldenDragonFeatureSymbol())
    f = SlotRandom::GetSlotRandomNoSpecial(frames, kCoinFrame, -1, -1);
  return f;
}

void ThemeGoldendragon::SpectialResetableSymbolReset(std::shared_ptr<ui::MovieClip> symbol,
                                                     std::shared_ptr<ui::Object> mask,
                                                     std::shared_ptr<ui::TextField> coinText, uint64_t,
                                                     ResetableSymbol& resetable, bool, bool) {
  // Outside the running feature the symbol is left untouched; this also covers the building of the
  // feature's reels.
  if (!featureRespinStarted) return;
  const int frames = symbol ? symbol->frameCount() : 0;
  int32_t column = -1;
  int32_t row = -1;
  CellOf(resetable, column, row);
  // Without a clip or frames the result is frame 0, which differs from kCoinFrame, so the cell
  // counts as no coin.
  const int32_t f = frames > 0 ? DrawFeatureFrame(column, row, frames) : 0;
  if (symbol) {
    symbol->SetFrame(f);
    symbol->SetVisible(true);
  }
  const bool coin = f == kCoinFrame;
  themekit::Show(mask, !coin);
  themekit::Show(coinText, coin);
  // The coin's value is fixed at this draw and kept in _gold, which KnowSymOnReelDown later copies
  // to the board, so the amount on the symbol and the amount paid are the same. Other symbols get
  // 0, which wipes the value of an earlier coin.
  resetable._gold = coin ? NumberHelper::GetRandomCoin(SlotRespinMaster::Inst()._bet) : 0;
  if (coin && coinText) coinText->SetText(SlotTools::FormatGoldUnit(num::BigInt(resetable._gold), 0, -1));
  if (resetable._reel) resetable._reel->_stick = coin;
}

void ThemeGoldendragon::KnowSymOnReelDown(ResetableSymbol& symbol, bool) {
  if (!featureRespinStarted) return;
  themekit::Show(symbol._symbol, true);
  // A cell that lands without a coin is released so that it can roll again in the next step.
  if (symbol.GetFrame() != kCoinFrame) {
    if (symbol._reel) symbol._reel->_stick = false;
    return;
  }
  SlotAudio::Inst().PlaySound("respin_coin_down");
  if (symbol._reel) symbol._reel->_stick = true;
  int32_t column = 0;
  int32_t row = 0;
  // This write makes a landed coin part of the game: CollectNewGoldenDragonCoins reads board, not
  // the symbols. It does not count the coin yet, as its row may still be closed.
  if (CellOf(symbol, column, row)) CellAt(column, row) = Cell{true, kPlainCoin, symbol._gold};
  FeatureStats::Inst().Count(kFeature, "coins landed");
  if (ui::Ptr<ui::SkeletonLoader> state = CellState(&symbol); ui::Alive(state)) {
    state->SetVisible(true);
    SkeletonLoaderExtend::SafelyPlayLoop(state, "sym_coin1");
  }
}

void ThemeGoldendragon::RespinStep() {
  FeatureStats& stats = FeatureStats::Inst();
  spinning_ = 0;
  // Cells that hold a coin stay as they are, so the number of free cells is what this step spins.
  for (const Cell& cell : board)
    spinning_ += cell.coin ? 0 : 1;
  stats.Count(kFeature, "cells spun", static_cast<uint64_t>(spinning_));
  // One respin is used up per step. The on-screen path hands this to NewStartRespin; the headless
  // path calls it itself before judging.
  auto after = [this] { respinController->RemoveRespinCount(1); };
  SlotGame* game = SlotGame::Inst();
  if (game && !game->_reels.empty() && !headless()) {
    game->NewStartRespin(kColumns, kFeatureRows, after, static_cast<float>(kFeatureRows));
    return;
  }
  // No cells on a screen: each free cell draws its landing here, as its clip would.
  const uint64_t bet = SlotRespinMaster::Inst()._bet;
  for (int32_t c = 0; c < kColumns; ++c) {
    for (int32_t r = 0; r < kFeatureRows; ++r) {
      Cell& cell = CellAt(c, r);
      // A held coin is tested first and draws nothing, so it keeps its value. The free cells use
      // the same DrawFeatureFrame as the on-screen symbols, so both ways of playing share the
      // replacement chance.
      if (cell.coin || DrawFeatureFrame(c, r, kCellFrames) != kCoinFrame) continue;
      cell = Cell{true, kPlainCoin, NumberHelper::GetRandomCoin(bet)};
      stats.Count(kFeature, "coins landed");
    }
  }
  // The count must go down before the judging reads it; otherwise the feature would run one step
  // too long.
  after();
  OnRespinSingleEnd();
}

// [SECTION] judging and rows

void ThemeGoldendragon::OnRespinSingleEnd() {
  if (featureRespinStarted) Run(JudgeGoldenDragonFeatureOver());
}

bool ThemeGoldendragon::CollectNewGoldenDragonCoins() {
  // Three rows are open at the start and each opening adds one: 0 opened gives rows 0 to 2, 2
  // opened gives rows 0 to 4, 5 opened gives all 8.
  const int32_t open = std::min(kFeatureRows, featureUnlockedRows + 3);
  bool found = false;
  for (int32_t c = 0; c < kColumns; ++c) {
    for (int32_t r = 0; r < open; ++r) {
      // The insert fails for a coin already counted, so each cell adds to the count once however
      // often this runs. Coins in closed rows are passed over and stay on the board for a later
      // call.
      if (!CellAt(c, r).coin || !featureCoinPairs.insert({c, r}).second) continue;
      ++featureCoinCount;
      found = true;
    }
  }
  CoinPairs = featureCoinPairs;
  return found;
}

void ThemeGoldendragon::UpdateGoldenDragonFeatureUnlocks() {
  unlocks.LockNum = featureUnlockIndex;
  unlocks.T = featureUnlockedRows;
  // AllOpen is tested first because the index would run past the end of the list once the last
  // threshold is used. Below the threshold, just the number of missing coins is refreshed.
  if (unlocks.AllOpen() || featureCoinCount < unlocks.LocksList[static_cast<size_t>(unlocks.LockNum)]) {
    UpdateGoldenDragonLockText();
    return;
  }
  const int32_t t = featureUnlockIndex;
  // One row at a time: the next threshold is checked after this row's animation.
  unlocks.LockNum = t + 1;
  unlocks.T = t + 1;
  // Both counters move before the animation starts, so the same threshold cannot open a second row
  // and the next draws already use the new replacement chance. With 7 coins counted, index 0
  // passes its threshold of 6, both become 1, and 9 is next.
  featureUnlockIndex = featureUnlockedRows = t + 1;
  FeatureStats::Inst().Count(kFeature, "rows opened");
  PlayUnlock(t);
}

void ThemeGoldendragon::PlayUnlock(int32_t t) {
  themekit::Show(featureLockNum, false);
  // With nothing to animate, the follow-up runs at once. Headless, AfterUnlock and
  // UpdateGoldenDragonFeatureUnlocks then call each other in turn until a threshold is not met or
  // all are used, before the judging goes on.
  if (headless() || !ui::Alive(featureLockLoader)) {
    AfterUnlock(t);
    return;
  }
  featureLockLoader->SetVisible(true);
  SlotAudio::Inst().PlaySound("reel_unlock");
  std::weak_ptr<int> token = life();
  themekit::PlayOnce(featureLockLoader, "long_lock2", [this, token, t] {
    if (token.expired()) return;
    Later(0.4f, [this, token, t] {
      // The game may have ended during the 0.4 second pause; the row's sound and transition are
      // then dropped.
      if (!featureRespinStarted) return;
      SlotAudio::Inst().PlaySound("reel_unlock1");
      const auto at = static_cast<size_t>(t);
      ui::Ptr<ui::Transition> trans =
          at < featureUnlockTransitions.size() ? featureUnlockTransitions[at] : nullptr;
      // The counting must not depend on the artwork, so a missing transition leads straight to the
      // follow-up.
      if (!trans) {
        AfterUnlock(t);
        return;
      }
      trans->Play([this, token, t] {
        if (!token.expired()) AfterUnlock(t);
      });
    });
  });
}

void ThemeGoldendragon::AfterUnlock(int32_t t) {
  // The feature may have ended while the row opened: nothing is left to count.
  if (!featureRespinStarted) return;
  // Page 0 shows no opened row, so threshold t selects page t + 1.
  if (featureController) featureController->SetSelectedIndex(t + 1);
  if (ui::Alive(featureLockLoader)) {
    featureLockLoader->SetVisible(true);
    SkeletonLoaderExtend::SafelyPlayLoop(featureLockLoader, "long_lock1");
  }
  themekit::Show(featureLockNum, true);
  // Coins that landed in this row while it was closed count now, and finding one sets the respins
  // back to 3 just as a fresh landing does.
  if (CollectNewGoldenDragonCoins()) {
    SlotAudio::Inst().PlaySoundLong("respin_reset");
    respinController->RespinCount = 3;
  }
  // This comes after the new coins are counted because they can reach the next threshold: 8 coins
  // plus one waiting in the new row make 9 and open another. If not, the call updates the number
  // shown, or hides it after the last row.
  UpdateGoldenDragonFeatureUnlocks();
}

void ThemeGoldendragon::UpdateGoldenDragonLockText() {
  if (!featureLockNum) return;
  if (featureUnlockIndex >= static_cast<int32_t>(unlocks.LocksList.size())) {
    featureLockNum->SetVisible(false);
    return;
  }
  // Shows how many coins are still missing, not the threshold: with 7 coins and the next threshold
  // at 9 it reads 2.
  featureLockNum->SetText(
      std::to_string(unlocks.LocksList[static_cast<size_t>(featureUnlockIndex)] - featureCoinCount));
}

void ThemeGoldendragon::StartNextGoldenDragonRespin() {
  // The animation is chosen before RespinStep takes one off the count, so the display shows the
  // respins left including the one about to run.
  PlayGoldenDragonGameMode(respinController->RespinCount);
  RespinStep();
}

task::Task<> ThemeGoldendragon::JudgeGoldenDragonFeatureOver() {
  if (!featureRespinStarted) co_return;
  std::weak_ptr<int> token = life();
  if (headless()) {
    // A frame keeps the steps from nesting.
    co_await task::NextFrame();
  } else {
    co_await task::Millis(100);
  }
  // The theme may be gone or the feature over after the wait, so both are tested again before any
  // member is changed; the token comes first because the flag is a member.
  if (token.expired() || !featureRespinStarted) co_return;
  // New coins are counted before the thresholds are checked, as the unlocking works from
  // featureCoinCount.
  const bool found = CollectNewGoldenDragonCoins();
  UpdateGoldenDragonFeatureUnlocks();
  // A full board is tested first, since its last coin also sets found and would otherwise start a
  // step with no free cell. The set holds counted coins, so reaching 40 requires all rows to be
  // open.
  if (featureCoinPairs.size() >= static_cast<size_t>(kColumns * kFeatureRows)) {
    co_await GoldenDragonFeatureGameOver();
  } else if (found) {
    SlotAudio::Inst().PlaySoundLong("respin_reset");
    // A new counted coin restores 3 respins even when the count had just reached 0. Without one it
    // goes 2, 1, 0, and the third empty step in a row ends the feature. A coin in a closed row
    // does not reset it.
    respinController->RespinCount = 3;
    StartNextGoldenDragonRespin();
  } else if (respinController->RespinCount <= 0) {
    co_await GoldenDragonFeatureGameOver();
  } else {
    StartNextGoldenDragonRespin();
  }
}

// [SECTION] end, collection and grand

task::Task<> ThemeGoldendragon::GoldenDragonFeatureGameOver() {
  std::weak_ptr<int> token = life();
  // The flag is cleared before the first wait so that late landings, row openings and judging
  // calls return early and cannot change the coins being collected.
  featureRespinStarted = false;
  SlotRespinMaster::Inst().ClearFrames();
  FeatureStats& stats = FeatureStats::Inst();
  stats.Histogram(kFeature, "coins per feature", static_cast<int64_t>(featureCoinPairs.size()));
  stats.Histogram(kFeature, "rows opened per feature", featureUnlockedRows);
  // The coins are paid first, then the grand, and both add to the ledger. The total is read after
  // the two are done, so the result popup includes everything.
  co_await CollectGoldenDragonFeatureCoins();
  if (token.expired()) co_return;
  co_await CollectGoldenDragonFeatureGrandReward();
  if (token.expired()) co_return;
  // The total the counter shows, from the values it was given.
  featureWinCoin = ledger.Total();
  co_await Wait(500);
  if (token.expired()) co_return;
  ShowGoldenDragonFeatureResult();
}

task::Task<> ThemeGoldendragon::CollectGoldenDragonFeatureCoins() {
  std::weak_ptr<int> token = life();
  std::vector<std::pair<int32_t, int32_t>> order(featureCoinPairs.begin(), featureCoinPairs.end());
  // The coins are taken column by column from the left and, within a column, from the highest row
  // index down. Coins at (0,0), (0,2) and (1,1) go in the order (0,2), (0,0), (1,1).
  std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : a.second > b.second;
  });
  for (const auto& [column, row] : order) {
    const uint64_t value = CellAt(column, row).value;
    ui::Ptr<ui::SkeletonLoader> state = CellState(FirstSymbol(column, row));
    themekit::Show(state, true);
    co_await Wait(200);
    if (token.expired()) co_return;
    SlotAudio::Inst().PlaySoundLong("respin_coin_collect");
    if (ui::Alive(state)) {
      // The animation's callback holds a weak pointer, so it does not keep the loader alive and
      // does nothing harmful if the view is gone when it ends.
      std::weak_ptr<ui::SkeletonLoader> weak = state;
      SkeletonLoaderExtend::SafelyPlayOnce(state, "sym_coin2",
                                           [weak] { themekit::Show(weak.lock(), false); });
    }
    // The same value goes to the ledger, the statistics and the counter on screen, which keeps the
    // three in step. The two pauses add up to 0.7 seconds a coin, or 28 seconds for 40.
    ledger.coins += value;
    FeatureStats::Inst().Book(kFeature, "coin", num::BigInt(value));
    if (featureDownBarCoinText) NumberHelper::AddNumber(featureDownBarCoinText, value, 0.5f);
    co_await Wait(500);
    if (token.expired()) co_return;
  }
}

task::Task<> ThemeGoldendragon::CollectGoldenDragonFeatureGrandReward() {
  std::weak_ptr<int> token = life();
  if (featureCoinPairs.size() < static_cast<size_t>(kColumns * kFeatureRows)) co_return;
  co_await Wait(1000);
  if (token.expired()) co_return;
  FeatureStats::Inst().Count(kFeature, "grands");
  // The payment is kept in one closure because it is used both with and without a popup. It adds
  // to the ledger, not to the player's gold; that is credited later with the whole win.
  auto pay = [this] {
    // The grand goes into slot 0 of the ledger, a different order from the ball pick's arrays,
    // where the grand is index 3.
    ledger.jackpots[0] += featureGrandCoin;
    FeatureStats::Inst().Book(kFeature, "jackpot grand", num::BigInt(featureGrandCoin));
    if (featureDownBarCoinText) NumberHelper::AddNumber(featureDownBarCoinText, featureGrandCoin, 0.5f);
    SlotGameData::ClearLastBetGetCoin("grand");
    NewSlotEvent::Trigger(SlotEventCmd::OnBetChanged);
    core::Log::Info("ThemeGoldendragon Feature Grand collect completed.");
  };
  View content = jackpotPopup_ ? jackpotPopup_->content() : nullptr;
  auto collect = gameui::Opt<ui::Button>(content, "collect");
  // Without a button to press, the grand is added at once; waiting for a tap would leave the
  // feature hanging here.
  if (headless() || !collect) {
    pay();
    co_return;
  }
  if (ui::Ptr<ui::Controller> page = content->FindController("c1")) page->SetSelectedIndex(0);
  if (auto coin = gameui::Opt<ui::TextField>(content, "coin"))
    coin->SetText(SlotTools::FormatGoldUnit(num::BigInt(featureGrandCoin), 0, 11));
  // The source is shared by the click handler and this coroutine, which sleeps on it until the
  // button is pressed.
  auto done = std::make_shared<task::CompletionSource<bool>>();
  auto clicked = std::make_shared<bool>(false);
  gameui::OnClick(collect, [this, collect, clicked, done, pay, token] {
    // The flag is shared by all calls of the handler, so a second tap adds no second grand.
    if (token.expired() || *clicked) return;
    *clicked = true;
    collect->SetTouchable(false);
    FeatureTaps::WithdrawPopup(jackpotPopupName_);
    SlotTools::ClosePopupWindow(jackpotPopup_, false);
    // The grand must be in the ledger before the result is set, because the coroutine that then
    // resumes leads on to ledger.Total().
    pay();
    done->TrySetResult(true);
  });
  collect->SetTouchable(true);
  SlotTools::ShowPopupWindow(jackpotPopup_, "popup_open", true);
  FeatureTaps::Offer(collect);
  co_await done->Wait();
  if (token.expired()) co_return;
  co_await Wait(600);
}

// [SECTION] result and exit

void ThemeGoldendragon::ShowGoldenDragonFeatureResult() {
  const uint64_t bet = SlotRespinMaster::Inst()._bet;
  // The division drops the remainder: a win of 250 at a bet of 100 is recorded as 2. The test
  // keeps a zero bet from dividing by zero.
  if (bet > 0)
    FeatureStats::Inst().Histogram(kFeature, "win in bets", static_cast<int64_t>(featureWinCoin / bet));
  View content = endPopup_ ? endPopup_->content() : nullptr;
  auto collect = gameui::Opt<ui::Button>(content, "collect");
  // The flag lives on the heap because pay is copied into the click handler, and all copies must
  // see the same state.
  auto paid = std::make_shared<bool>(false);
  auto pay = [this, paid, token = life()] {
    // A second tap while the popup closes pays nothing more.
    if (token.expired() || *paid) return;
    *paid = true;
    FeatureTaps::WithdrawPopup(endPopupName_);
    if (ui::Alive(endPopup_)) SlotTools::ClosePopupWindow(endPopup_, false);
    const uint64_t amount = featureWinCoin;
    // The gold is credited here, before the win display and the way back, so it does not depend on
    // a callback from either.
    if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(amount), true);
    SlotUIMaster::Inst().TriggerGold(num::BigInt(amount));
    FeatureStats& stats = FeatureStats::Inst();
    stats.AddCoins(kFeature, "credited", num::BigInt(amount));
    stats.Count(kFeature, "ended");
    auto exited = std::make_shared<bool>(false);
    // The exit can be asked for twice, by the win display when it finishes and by the check below;
    // its own flag lets just the first one through.
    auto exit = [this, exited, token] {
      if (token.expired() || *exited) return;
      *exited = true;
      ExitGoldenDragonFeature();
    };
    SlotUIMaster::Inst().TriggerWin(amount, exit, true);
    // A display nobody answers never calls back.
    if (!SlotUIMaster::Inst().Heard(SlotUIMSG::WIN)) exit();
  };
  // With no button to tap, the win is credited and the exit started right away, so the player is
  // paid without the popup.
  if (headless() || !collect) {
    if (!headless()) Missing(endPopupName_ + "/collect");
    pay();
    return;
  }
  if (ui::Ptr<ui::Controller> page = content->FindController("c1")) page->SetSelectedIndex(1);
  if (auto coin = gameui::Opt<ui::TextField>(content, "Coin"))
    coin->SetText(SlotTools::FormatGoldUnit(num::BigInt(featureWinCoin), 0, 11));
  collect->SetTouchable(true);
  gameui::OnClick(collect, [collect, pay] {
    collect->SetTouchable(false);
    pay();
  });
  SlotTools::ShowPopupWindow(endPopup_, "popup_open", true);
  SlotAudio::Inst().PlaySound("popup_collect");
  FeatureTaps::Offer(collect);
}

void ThemeGoldendragon::ExitGoldenDragonFeature() {
  themekit::Show(featureGameMode, false);
  // This clears the ledger and shrinks the board, which is possible now because the win has been
  // copied to featureWinCoin. That member stays untouched, as the closing callback below still
  // reports it.
  RestoreGoldenDragonNormalReels();
  if (SlotGame* game = SlotGame::Inst()) game->DisableSpin(false);
  featureCoinPairs.clear();
  CoinPairs.clear();
  SlotRespinMaster::Inst()._customRespinArea.clear();
  NumberHelper::ResetTotalTarget();
  std::weak_ptr<int> token = life();
  PlayGoldenDragonEndTransition([this, token] {
    if (token.expired()) return;
    // The feature's end is reported before the continuation runs, so that whatever nextAction
    // starts comes after it. The continuation is emptied first, as in the failed start, so it
    // cannot run twice.
    TaskTypeController::EndFeatureTirgger(featureWinCoin);
    Action next = std::exchange(nextAction, nullptr);
    if (next) next();
    SlotAudio::Inst().PlayMusic("bg", true, true);
  });
}

void ThemeGoldendragon::RestoreGoldenDragonNormalReels() {
  // Undoes SetGoldenDragonFeatureReels: 4 rows and 20 empty cells again, set before SetNormalReel
  // deals with the reels on screen. Headless play needs just the sizes and the empty ledger.
  member.rows = kRows;
  board.assign(static_cast<size_t>(kColumns * kRows), Cell{});
  ledger = Ledger{};
  if (!headless()) SetNormalReel();
}
