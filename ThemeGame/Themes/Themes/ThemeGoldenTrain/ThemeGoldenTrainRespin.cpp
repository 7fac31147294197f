// GoldenTrain's coin respin on the shared coin board: exactly five respins,
// coins forced more often while the board is empty, the grand on a full board.

#include <utility>

#include "SlotCore/Helper/NumberHelper.h"
#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/RespinController.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotReel/ResetableSymbol.h"
#include "ThemeGame/SlotReel/SingleReel.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/Themes/ThemeGoldenTrain/ThemeGoldenTrain.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/core/Log.h"
#include "platform/task/Awaitables.h"
#include "platform/task/CompletionSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

using themekit::Show;

// Selects a page on the window's first controller. A null window, missing content or content
// without controllers leaves things as they are.
void SetPage(const ui::Ptr<ui::Window>& win, int index) {
  ui::Ptr<ui::Component> c = win ? win->content() : nullptr;
  if (c && c->numControllers() > 0) c->ControllerAt(0)->SetSelectedIndex(index);
}

}  // namespace

// The limits are inclusive: 9 coins still give 16%, 10 to 12 give 7%, and from 13 on it is 1%,
// which makes the last cells of a full board by far the hardest.
float ThemeGoldenTrain::ForceChance(size_t coins) {
  return coins <= 9 ? 0.16f : coins <= 12 ? 0.07f : 0.01f;
}

// Shows the start popup for three seconds without asking for a tap, then covers the change of page
// with the view's first transition. The respin itself begins in onBoard, when that transition has
// ended.
void ThemeGoldenTrain::PlayStartRespin() {
  FeatureStats::Inst().Trigger(member.feature);
  respinsPlayed_ = 0;
  auto onBoard = Guard([this] {
    RespinCount = kRespins;
    SlotAudio::Inst().PlayMusic("respin", true, true, false);
    StartRespin();
  });
  // With no screen or no popup there is nothing to wait for, so the board starts at once.
  if (!gameView_ || !endPopup_ || !endPopup_->content()) {
    onBoard();
    return;
  }
  SetPage(endPopup_, 0);
  SlotTools::ShowPopupWindow(endPopup_, "popup_open", true);
  SlotAudio::Inst().PlaySound("popup_freestart");
  After(3.0f, [this, onBoard] {
    SlotTools::ClosePopupWindow(endPopup_, false);
    SlotAudio::Inst().PlaySound("trans1");
    ui::Ptr<ui::Transition> t = gameView_->numTransitions() > 0 ? gameView_->GetTransition(0) : nullptr;
    if (!t) {
      if (viewPage_) viewPage_->SetSelectedIndex(1);
      onBoard();
      return;
    }
    t->Stop(true, false);
    // The page changes at the transition's "trans" marker, while the rest of the set-up waits for
    // its end.
    t->SetHook("trans", [page = std::weak_ptr<ui::Controller>(viewPage_)] {
      if (auto c1 = page.lock()) c1->SetSelectedIndex(1);
    });
    // The transition is held weakly in its own end callback; a strong reference would make it keep
    // itself alive.
    t->Play([onBoard, weak = std::weak_ptr<ui::Transition>(t)] {
      onBoard();
      if (auto tt = weak.lock()) tt->Stop(true, false);
    });
  });
}

void ThemeGoldenTrain::StartRespin() {
  SetRespinReel();
  SetCoinText();
  Respin();
}

void ThemeGoldenTrain::SetRespinReel() {
  _respinStarted = true;
  SetRespinReels();
  // This is the engine's counter. The end of the feature depends on the theme's own RespinCount
  // instead.
  respinController->RespinCount = 3;
}

void ThemeGoldenTrain::SetCoinText() {
  TakeTriggerCoins();
  for (int32_t c = 0; c < member.columns; ++c) {
    for (int32_t r = 0; r < member.rows; ++r) {
      const Cell& cell = CellAt(c, r);
      // Recorded before the symbol lookup, so a coin counts even where no symbol is found to show
      // it.
      if (cell.coin) CoinPairs.insert({c, r});
      if (ResetableSymbol* s = FirstSymbol(c, r)) ShowTriggerCell(*s, cell);
    }
  }
  if (CoinPairs.size() >= static_cast<size_t>(member.grandCoins)) isRespinJackpot = true;
}

// Starts the countdown. From 5 it drops to 4 and the first roll follows; OnRespinSingleEnd then
// rolls again at 3, 2, 1 and 0, and ends the feature at -1. That makes exactly five rolls.
void ThemeGoldenTrain::Respin() {
  RespinCount -= 1;
  SlotEvent::Trigger("set-feature-spin", UniValue(RespinCount));
  if (RespinCount > 0) After(1.0f, [this] { RollRespin(); });
}

void ThemeGoldenTrain::RollRespin() {
  // Counted before the roll, because GameOver reports this number and may be reached before
  // KeepReSpinRoll returns.
  ++respinsPlayed_;
  KeepReSpinRoll();
}

// Picks what a rolling cell shows. A random frame is drawn first, then a second draw may replace
// it with the coin, so coins also come up naturally. With ten frames and six coins held, the
// chance would be 0.16 + 0.84 x 0.1, about 24%.
void ThemeGoldenTrain::SpectialResetableSymbolReset(std::shared_ptr<ui::MovieClip> symbol,
                                                    std::shared_ptr<ui::Object> mask,
                                                    std::shared_ptr<ui::TextField> coinText, uint64_t,
                                                    ResetableSymbol& resetable, bool, bool) {
  // Outside the respin the symbol is left as it is.
  if (!_respinStarted) return;
  // A missing clip or one without frames gives frame 0, which is not the coin frame, so only the
  // forced draw can make a coin then.
  const int frames = symbol ? symbol->frameCount() : 0;
  int f = frames > 0 ? SlotRandom::GetSlotRandom(frames) : 0;
  if (SlotRandom::GetSlotRandom() < ForceChance(CoinPairs.size())) f = member.coinFrame;
  const bool coin = f == member.coinFrame;
  if (symbol) symbol->SetFrame(f);
  Show(mask, !coin);
  Show(coinText, coin);
  if (!coin) {
    // The value and the reel's _stick flag are cleared so that nothing from an earlier coin stays
    // with this cell.
    resetable._gold = 0;
    if (resetable._reel) resetable._reel->_stick = false;
    return;
  }
  // The full amount is kept in _gold; the text below is only its shortened form.
  resetable._gold = NumberHelper::GetRandomCoin(2 * SlotRespinMaster::Inst()._bet);
  if (coinText) coinText->SetText(SlotTools::FormatGoldUnit(num::BigInt(resetable._gold), 0, -1));
}

void ThemeGoldenTrain::KnowSymOnReelDown(ResetableSymbol& symbol, bool) {
  HoldPlainCoin(symbol, "coin_down");
}

// Runs after a roll: records the coins, counts down, and either rolls again or ends. New coins
// give no respins back, and a full board does not end the feature early; it only marks the grand.
void ThemeGoldenTrain::OnRespinSingleEnd() {
  // GameOver clears this flag, so a notice arriving after the end cannot count down again.
  if (!_respinStarted) return;
  // Inserting a position already held changes nothing, so the size stays the number of cells with
  // a coin.
  for (int32_t c = 0; c < member.columns; ++c)
    for (int32_t r = 0; r < member.rows; ++r)
      if (CellAt(c, r).coin) CoinPairs.insert({c, r});
  if (CoinPairs.size() >= static_cast<size_t>(member.grandCoins)) isRespinJackpot = true;
  RespinCount -= 1;
  SlotEvent::Trigger("set-feature-spin", UniValue(RespinCount));
  // Below zero, not at zero: a count of 0 means the last roll is still to come.
  if (RespinCount < 0) {
    Run(GameOver());
    return;
  }
  After(1.0f, [this] { RollRespin(); });
}

// Ends the feature in a fixed order: the grand if the board was full, then the coins one by one,
// then the end popup. The token is tested after each wait because the theme may have been unloaded
// meanwhile.
task::Task<> ThemeGoldenTrain::GameOver() {
  std::weak_ptr<int> alive = life_;
  SlotAudio::Inst().PlaySoundLong("respin_finish");
  SlotRespinMaster::Inst().ClearFrames();
  _respinStarted = false;
  FeatureStats& stats = FeatureStats::Inst();
  stats.Histogram(member.feature, "respins per feature", respinsPlayed_);
  stats.Histogram(member.feature, "coins per feature", static_cast<int64_t>(CoinPairs.size()));
  if (isRespinJackpot) co_await ShowTransitionPopup();
  if (alive.expired()) co_return;
  co_await CollectCoins();
  if (alive.expired()) co_return;
  if (gameView_) co_await task::Millis(1000);
  if (alive.expired()) co_return;
  ShowPopupRespinEnd();
}

// Pays the grand, value -5, and returns only once the player has collected it, so the coin count
// does not start under the popup. The prize is 0 when the data has no such jackpot.
task::Task<> ThemeGoldenTrain::ShowTransitionPopup() {
  const uint64_t prize = SegmentPrize(-5);
  grandPaid_ = prize;
  // Paid at its own popup, never part of the board's total.
  FeatureStats::Inst().Book(member.feature, "grand", num::BigInt(prize));
  // Captures the prize by value and nothing of the theme, so both paths below can share it.
  auto pay = [prize] {
    if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(prize), true);
    SlotUIMaster::Inst().TriggerGold(num::BigInt(prize));
  };
  ui::Ptr<ui::Component> content = jackpotPopup_ ? jackpotPopup_->content() : nullptr;
  ui::Ptr<ui::Button> collect = content ? content->Child<ui::Button>("collect") : nullptr;
  // Without a collect button no tap could ever finish the wait, so the prize is paid straight
  // away.
  if (!collect) {
    pay();
    co_return;
  }
  SetPage(jackpotPopup_, 4);
  if (ui::Ptr<ui::TextField> coin = content->Child<ui::TextField>("Coin"))
    coin->SetText(SlotTools::FormatGoldUnit(num::BigInt(prize), 0, 11));
  task::CompletionSource<bool> collected;
  // A second handle to the same completion: the click completes this one, and the coroutine waits
  // on the other.
  auto done = collected;
  gameui::OnClick(collect, [this, alive = std::weak_ptr<int>(life_), pay, done]() mutable {
    // A repeated tap finds the completion done and is ignored, so the prize is credited once.
    if (alive.expired() || done.done()) return;
    WithdrawTap(jackpotPopupName_);
    SlotTools::ClosePopupWindow(jackpotPopup_, false);
    pay();
    // Comes after the payment, because it releases the waiting coroutine, which goes on to collect
    // the coins.
    done.TrySetResult(true);
  });
  SlotTools::ShowPopupWindow(jackpotPopup_, "popup_open", true);
  SlotAudio::Inst().PlaySound("grand");
  SlotAudio::Inst().PlaySound("jackpot_bg");
  OfferTap(jackpotPopupName_, "collect");
  co_await collected.Wait();
}

task::Task<> ThemeGoldenTrain::CollectCoins() {
  std::weak_ptr<int> alive = life_;
  for (const auto& [column, row] : CollectionOrder()) {
    if (ui::Ptr<ui::SkeletonLoader> state = CellState(FirstSymbol(column, row))) {
      state->SetVisible(true);
      std::weak_ptr<ui::SkeletonLoader> weak = state;
      SkeletonLoaderExtend::SafelyPlayOnce(state, "gt_coin2", [weak] { Show(weak.lock(), false); });
    }
    SlotAudio::Inst().PlaySoundLong("respin_coin_collect");
    // The model's value: a coin's text only shows it.
    AddCoinToLedger(CellAt(column, row).value);
    if (gameView_) co_await task::Millis(700);
    if (alive.expired()) co_return;
  }
}

void ThemeGoldenTrain::ShowPopupRespinEnd() {
  // The window still shows its start page, so the end page is selected before the base step opens
  // it.
  SetPage(endPopup_, 1);
  ThemeCoinBoard::ShowPopupRespinEnd();
  SlotAudio::Inst().PlaySoundLong("popup_collect");
  ui::Ptr<ui::Component> content = endPopup_ ? endPopup_->content() : nullptr;
  if (ui::Ptr<ui::TextField> total = content ? content->Child<ui::TextField>("free_win_gold") : nullptr)
    total->SetText(SlotTools::FormatGoldUnit(num::BigInt(respinCollectCoin), 0, 11));
}

void ThemeGoldenTrain::PayFeature() {
  WithdrawTap("popup_featuregame");
  SlotAudio::Inst().PlayMusic("bg", true, true, false);
  if (endPopup_) SlotTools::ClosePopupWindow(endPopup_, false);
  // Copied before ClearBoard, and used by the delayed step at the end. The figure in bets is a
  // whole-number division: 2350 at a bet of 100 is recorded as 23.
  const uint64_t amount = respinCollectCoin;
  // With the grand of a full board, paid at its own popup.
  if (const uint64_t bet = SlotRespinMaster::Inst()._bet; bet > 0)
    FeatureStats::Inst().Histogram(member.feature, "paid in bets",
                                   static_cast<int64_t>((amount + grandPaid_) / bet));
  // Cleared after the statistic, so a later feature without a full board does not count this grand
  // again. The grand is not part of the amount credited here.
  grandPaid_ = 0;
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(amount), true);
  SlotUIMaster::Inst().TriggerGold(num::BigInt(amount));
  FeatureStats::Inst().AddCoins(member.feature, "credited", num::BigInt(amount));
  SlotUIMaster::Inst().TriggerWin(amount, {}, true);
  SlotEvent::Trigger("get_freegame_reward", UniValue(0));
  SlotUIMaster::Inst().Trigger(SlotUIMSG::UPDATE_CLIMB_COIN);
  ClearBoard();
  // Nothing else in the respin lowers this flag; left set, it would award the grand in the next
  // feature too.
  isRespinJackpot = false;
  if (viewPage_) viewPage_->SetSelectedIndex(0);
  // Last: the next spin-end handler takes over from here. Without a screen
  // nothing answers FREE_GAME_CLOSED: the engine's continuation goes on instead.
  Action next = std::exchange(respinNext_, nullptr);
  // The feature is reported as ended before the game goes on, on both paths. Here that is next();
  // with a screen, FREE_GAME_CLOSED after two seconds.
  if (!gameView_) {
    TaskTypeController::EndFeatureTirgger(amount);
    if (next) next();
    return;
  }
  After(2.0f, [amount] {
    TaskTypeController::EndFeatureTirgger(amount);
    SlotUIMaster::Inst().Trigger(SlotUIMSG::FREE_GAME_CLOSED);
  });
}
