// Emperorstreasure's coin respin on the shared coin board: plain coins only,
// three respins given back by every new coin, entered through its own popup.

#include <fmt/format.h>

#include <utility>

#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/FeatureController.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/RespinController.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotReel/ResetableSymbol.h"
#include "ThemeGame/SlotReel/SingleReel.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/Themes/ThemeEmperorstreasure.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/anim/SkeletonState.h"
#include "platform/task/Awaitables.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

using themekit::Show;

}  // namespace

// Plays the trigger flourish on each visible coin, then holds the game for a fixed three seconds.
// The wait does not follow the animations, so a longer clip would still be playing when the
// feature starts. Without a screen it returns with no wait.
task::Task<> ThemeEmperorstreasure::CollectAniPlay() {
  SlotGame* game = SlotGame::Inst();
  for (int32_t c = 0; game && c < member.columns && static_cast<size_t>(c) < game->_reels.size(); ++c) {
    for (int32_t r = 0; r < member.rows; ++r) {
      const std::shared_ptr<SlotReel>& reel = game->_reels[static_cast<size_t>(c)];
      std::shared_ptr<SymbolNode> node = reel ? reel->GetSymbolNode(r) : nullptr;
      if (!node || node->GetSymbol() != member.coinSymbol) continue;
      ResetableSymbol* s = FirstSymbol(c, r);
      ui::Ptr<ui::SkeletonLoader> state = CellState(s);
      if (!state) continue;
      // The callback keeps weak references only, so a symbol or loader destroyed before the
      // animation ends is skipped, not kept alive.
      std::weak_ptr<ui::Object> sym = s->_symbol;
      std::weak_ptr<ui::SkeletonLoader> weak = state;
      Show(s->_symbol, false);
      state->SetVisible(true);
      SkeletonLoaderExtend::SafelyPlayOnce(state, "qin_coin3", [sym, weak] {
        Show(sym.lock(), true);
        Show(weak.lock(), false);
      });
      // The speed is set after playback has begun because it belongs to the track entry now
      // playing. At 0.6, a clip of 1.2 seconds takes 2.
      if (anim::SkeletonState* st = state->statePtr()) {
        if (anim::TrackEntryPtr entry = st->Current(0)) entry->timeScale = 0.6f;
      }
    }
  }
  if (gameView_) co_await task::Millis(3000);
}

void ThemeEmperorstreasure::PlayFeatureGame(Action next) {
  // Kept for a game without a screen only: with one, the game goes on through FREE_GAME_CLOSED.
  respinNext_ = std::move(next);
  // Must come after respinNext_ is stored: without a screen the delays collapse, and the respin
  // can reach PayFeature, which takes the continuation, inside this call.
  PlayStartRespin();
}

// Opens the feature through the popup's "t0" transition and starts the respin when that transition
// ends. The same popup window serves the end of the feature too, on another page.
void ThemeEmperorstreasure::PlayStartRespin() {
  SlotRespinMaster::Inst().StartRespin();
  FeatureStats::Inst().Trigger(member.feature);
  ui::Ptr<ui::Component> popup = endPopup_ ? endPopup_->content() : nullptr;
  ui::Ptr<ui::Transition> t0 = popup ? popup->GetTransition("t0") : nullptr;
  // Guarded because the transition can end after the theme has been unloaded, when the captured
  // this must not be used.
  auto shown = Guard([this] {
    SlotAudio::Inst().PlayMusic("feature", true, true, false);
    if (endPopup_) SlotTools::ClosePopupWindow(endPopup_, false);
    Show(gameMode_, true);
    if (viewPage_) viewPage_->SetSelectedPage("respin");
    StartRespin();
  });
  // No popup or no transition means nothing would ever call back, so the board starts directly.
  if (!t0) {
    shown();
    return;
  }
  SlotTools::ShowPopupWindow(endPopup_, "popup_open", true);
  SlotAudio::Inst().PlaySoundLong("trans");
  // Page 0 is the start page. ShowPopupRespinEnd selects page 1, so the page has to be put back
  // for each new feature.
  if (popup->numControllers() > 0) popup->GetController("c1")->SetSelectedIndex(0);
  t0->Play(shown);
}

void ThemeEmperorstreasure::StartRespin() {
  SetRespinReel();
  SetCoinText();
  Respin();
}

void ThemeEmperorstreasure::SetRespinReel() {
  _respinStarted = true;
  SetRespinReels();
  respinController->RespinCount = member.respins;
  // The display list is indexed by respins left minus one, so its last entry, index 2, is the one
  // for three left.
  PlayGameCoin(gameModeList.back());
}

// Takes over the coins that triggered the feature, then brings each cell's symbol in line with the
// board model. Positions go to CoinPairs and _isGrand counts them: six trigger coins add six.
void ThemeEmperorstreasure::SetCoinText() {
  TakeTriggerCoins();
  for (int32_t c = 0; c < member.columns; ++c) {
    for (int32_t r = 0; r < member.rows; ++r) {
      const Cell& cell = CellAt(c, r);
      ResetableSymbol* s = FirstSymbol(c, r);
      if (!s) continue;
      ShowTriggerCell(*s, cell);
      if (!cell.coin) continue;
      CoinPairs.insert({c, r});
      ++_isGrand;
    }
  }
}

// Leaves a second to see the held coins before the first roll. Without a screen the roll starts at
// once.
void ThemeEmperorstreasure::Respin() {
  After(1.0f, [this] { KeepReSpinRoll(); });
}

void ThemeEmperorstreasure::KnowSymOnReelDown(ResetableSymbol& symbol, bool) {
  HoldPlainCoin(symbol, "red_appear");
}

// Restores the full number of respins instead of adding one: a coin landing with one respin left
// brings the count back to member.respins, not to two. The display is reset with it so both agree.
void ThemeEmperorstreasure::HaveCoin() {
  SlotAudio::Inst().PlaySoundLong("respin_reset");
  PlayGameCoin(gameModeList.back());
  respinController->RespinCount = member.respins;
}

// The board's end, but no pause before the popup when no screen shows it.
task::Task<> ThemeEmperorstreasure::RespinGameOver() {
  // This copy of the token lives in the coroutine, so it can be tested after a wait even when the
  // theme itself is gone.
  std::weak_ptr<int> alive = life_;
  SlotRespinMaster::Inst().ClearFrames();
  _respinStarted = false;
  FeatureStats::Inst().Histogram(member.feature, "coins per feature", static_cast<int64_t>(CoinPairs.size()));
  co_await CollectCoins();
  // Tested before gameView_ is read on the next line, since that read already needs a living
  // theme.
  if (alive.expired()) co_return;
  if (gameView_) co_await task::Millis(1000);
  if (alive.expired()) co_return;
  ShowPopupRespinEnd();
}

// Adds the held coins to the ledger one at a time, half a second apart on screen, so eight coins
// take about four seconds. The animation is started but not awaited. Without a screen the whole
// loop runs through without pausing.
task::Task<> ThemeEmperorstreasure::CollectCoins() {
  std::weak_ptr<int> alive = life_;
  for (const auto& [column, row] : CollectionOrder()) {
    SlotAudio::Inst().PlaySoundLong("respin_coin_collect");
    if (ui::Ptr<ui::SkeletonLoader> state = CellState(FirstSymbol(column, row))) {
      state->SetVisible(true);
      std::weak_ptr<ui::SkeletonLoader> weak = state;
      SkeletonLoaderExtend::SafelyPlayOnce(state, "qin_coin2", [weak] { Show(weak.lock(), false); });
    }
    // The model's value: a coin's text only shows it.
    AddCoinToLedger(CellAt(column, row).value);
    if (gameView_) co_await task::Millis(500);
    // The theme can be unloaded during the pause. The loop then stops before it touches the board
    // again, and the remaining coins are not added.
    if (alive.expired()) co_return;
  }
}

// Selects the end page before the base step shows the popup, so the start page does not flash up
// first.
void ThemeEmperorstreasure::ShowPopupRespinEnd() {
  ui::Ptr<ui::Component> content = endPopup_ ? endPopup_->content() : nullptr;
  if (content && content->numControllers() > 0) content->GetController("c1")->SetSelectedIndex(1);
  ThemeCoinBoard::ShowPopupRespinEnd();
  if (content) {
    // Written after the base step, so this format is the one left in the field.
    if (ui::Ptr<ui::TextField> total = content->Child<ui::TextField>("free_win_gold"))
      total->SetText(SlotTools::FormatGoldUnit(num::BigInt(respinCollectCoin), 0, 11));
  }
}

// Credits the total, then undoes what the start of the respin set up: banner, page, board and coin
// count.
void ThemeEmperorstreasure::PayFeature() {
  WithdrawTap("popup_featuregame");
  SlotAudio::Inst().PlayMusic("bg", true, true, false);
  if (endPopup_) SlotTools::ClosePopupWindow(endPopup_, false);
  // Copied before ClearBoard. The win callback below also captures this copy, so it can run later
  // without depending on the board.
  const uint64_t amount = respinCollectCoin;
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(amount), true);
  SlotUIMaster::Inst().TriggerGold(num::BigInt(amount));
  FeatureStats::Inst().AddCoins(member.feature, "credited", num::BigInt(amount));
  SlotUIMaster::Inst().TriggerWin(
      amount,
      [amount] {
        FeatureController::Inst().AddFeatureProgreeToWQ();
        TaskTypeController::EndFeatureTirgger(amount);
      },
      true);
  SlotEvent::Trigger("get_freegame_reward", UniValue(0));
  SlotUIMaster::Inst().Trigger(SlotUIMSG::UPDATE_CLIMB_COIN);
  Show(gameMode_, false);
  ClearBoard();
  // SetCoinText only ever adds to this count, so it has to be zero before the next feature.
  _isGrand = 0;
  if (viewPage_) viewPage_->SetSelectedPage("normal");
  // Last: the next spin-end handler takes over from here. Without a screen
  // nothing answers FREE_GAME_CLOSED: the engine's continuation goes on instead.
  Action next = std::exchange(respinNext_, nullptr);
  // respinNext_ is already empty here, so a respin started inside next() can store its own
  // continuation without having it wiped afterwards.
  if (!gameView_) {
    if (next) next();
    return;
  }
  After(2.0f, [] { SlotUIMaster::Inst().Trigger(SlotUIMSG::FREE_GAME_CLOSED); });
}

// The base step runs first, then gameCoin_ is pointed at the loader inside the banner. The cast
// yields null when that child is missing or of another type.
void ThemeEmperorstreasure::Get_UIComponent(View gameView) {
  ThemeCoinBoard::Get_UIComponent(gameView);
  // The banner's own loader carries its name.
  if (gameMode_) gameCoin_ = std::dynamic_pointer_cast<ui::SkeletonLoader>(gameMode_->FindChild("GameMode"));
}
