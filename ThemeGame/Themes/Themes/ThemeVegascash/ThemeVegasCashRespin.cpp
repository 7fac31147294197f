// The coin board of VegasCash: its cells draw coins only below the
// feature's cap, jackpot coins by the thresholds until one lands, each coin
// labelled by its value; every coin (jackpots included) is added in the
// collection loop, a jackpot's popup only shows it.

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/Helper/NumberHelper.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/RespinController.h"
#include "ThemeGame/SlotReel/ResetableSymbol.h"
#include "ThemeGame/SlotReel/SingleReel.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "ThemeGame/Themes/Themes/ThemeVegascash/ThemeVegasCash.h"
#include "platform/core/Log.h"
#include "platform/task/Awaitables.h"
#include "platform/task/CompletionSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

// The coin label: the first controller of the cell's symbol.
ui::Ptr<ui::Controller> LabelOf(const ResetableSymbol& s) {
  return s._root && s._root->numControllers() > 0 ? s._root->ControllerAt(0) : nullptr;
}

void SetLabel(const ResetableSymbol& s, int page) {
  // A symbol without a controller is left as it is, so callers need no check of their own.
  if (ui::Ptr<ui::Controller> label = LabelOf(s)) label->SetSelectedIndex(page);
}

void LongSound(const std::string& name) {
  SlotAudio::Inst().PlaySoundLong(name);
}

std::string GoldText(uint64_t value, int digits) {
  return SlotTools::FormatGoldUnit(num::BigInt(value), 0, digits);
}

}  // namespace

// [SECTION] board

void ThemeVegasCash::SetRespinReel() {
  // The cell hooks below treat a cell as part of the board only while both flags are set, so they
  // are raised before the reels are switched.
  isRespining = true;
  _respinStarted = true;
  SetRespinReels();
  respinController->RespinCount = member.respins;
  PlayGameCoin("spin_3");
}

// [SECTION] cells

void ThemeVegasCash::SpectialResetableSymbolReset(std::shared_ptr<ui::MovieClip> symbol,
                                                  std::shared_ptr<ui::Object> mask,
                                                  std::shared_ptr<ui::TextField> coinText, uint64_t,
                                                  ResetableSymbol& resetable, bool, bool) {
  SingleReel* reel = resetable._reel;
  // Outside the board, the drawn frame is kept: a coin gets a random amount for the bet and the
  // plain label, and other symbols are left untouched.
  if (!isRespining || !_respinStarted) {
    if (!symbol || symbol->frame() != kCoinFrame) return;
    resetable._gold = NumberHelper::GetRandomCoin(SlotRespinMaster::Inst()._bet);
    if (coinText) {
      coinText->SetText(GoldText(resetable._gold, -1));
      coinText->SetVisible(true);
    }
    SetLabel(resetable, 0);
    return;
  }
  const int frames = symbol ? symbol->frameCount() : 0;
  int f = 0;
  // Below the cap each frame is equally likely, the coin included. A clip too short to have the
  // coin frame also comes here, since there is no coin to leave out.
  if (static_cast<int32_t>(CoinPairs.size()) < respinCount || frames <= kCoinFrame) {
    f = frames > 0 ? SlotRandom::GetSlotRandom(frames) : 0;
  } else {
    // At the cap: any frame but the coin, as a redraw until it is not the coin would give.
    f = SlotRandom::GetSlotRandom(frames - 1);
    // Shifting past the coin keeps the other frames equally likely. With 14 frames the draw is 0
    // to 12: 0 to 10 stay, 11 and 12 become 12 and 13, and 11 cannot come up.
    if (f >= kCoinFrame) ++f;
  }
  if (symbol) {
    symbol->SetFrame(f);
    symbol->SetVisible(true);
  }
  themekit::Show(mask, f != kCoinFrame);
  themekit::Show(coinText, f == kCoinFrame);
  if (f != kCoinFrame) {
    // A rolling symbol is reused, so the amount, label and stick flag of an earlier coin have to
    // be cleared here.
    resetable._gold = 0;
    drawnLabel_.erase(&resetable);
    SetLabel(resetable, 0);
    if (reel) reel->_stick = false;
    return;
  }
  const Coin coin = SpawnDifRespin();
  resetable._gold = coin.value;
  // Remembered only so that KnowSymOnReelDown can tell a drawn jackpot from a plain coin of the
  // same value.
  drawnLabel_[&resetable] = coin.label;
  SetLabel(resetable, LabelPage(coin.label));
  if (coinText) coinText->SetText(GoldText(coin.value, -1));
  if (reel) reel->_stick = true;
}

void ThemeVegasCash::KnowSymOnReelDown(ResetableSymbol& symbol, bool) {
  if (!isRespining || !_respinStarted) return;
  SingleReel* reel = symbol._reel;
  // The frame showing at landing decides, not the last draw: only a coin sticks and is recorded.
  if (symbol.GetFrame() != kCoinFrame) {
    SetLabel(symbol, 0);
    if (reel) reel->_stick = false;
    return;
  }
  themekit::Show(symbol._symbol, true);
  if (reel) reel->_stick = true;
  LongSound("red_appear");
  // The label comes from the value alone, so a plain coin worth exactly a jackpot counts as that
  // jackpot from here on.
  const std::string label = GetJackpotControllerIndex(symbol._gold);
  FeatureStats& stats = FeatureStats::Inst();
  if (IsJackpot(label)) {
    // Ends jackpot draws for the rest of the feature, whichever of the four landed.
    // PlayFeatureGame clears it for the next one.
    hasGrand = true;
    auto drawn = drawnLabel_.find(&symbol);
    if (drawn != drawnLabel_.end() && drawn->second == "coin")
      stats.Count(member.feature, "plain coins equal to a jackpot");
  }
  SetLabel(symbol, LabelPage(label));
  LongSound("coin_down");
  int32_t column = 0;
  int32_t row = 0;
  // A symbol that is not a cell of the board keeps its label and sound but is not recorded for
  // collection.
  if (!CellOf(symbol, column, row)) return;
  // The kind stored is the label page, 0 for a plain coin and 1 to 4 for jackpots. CollectCoins
  // reads it back to choose how the value is booked.
  CellAt(column, row) = Cell{true, LabelPage(label), symbol._gold};
}

void ThemeVegasCash::KnowSymOnReelDownUpDate(ResetableSymbol& symbol) {
  // Only redraws the label from the amount; recording the cell and setting hasGrand are left to
  // KnowSymOnReelDown.
  SetLabel(symbol, symbol.GetFrame() == kCoinFrame ? LabelPage(GetJackpotControllerIndex(symbol._gold)) : 0);
}

void ThemeVegasCash::SetRespinReelDown(SingleReel& reel) {
  if (!reel._symbols.empty() && reel._symbols[0]) SetLabel(*reel._symbols[0], 0);
}

// [SECTION] collection

task::Task<> ThemeVegasCash::CollectCoins() {
  // Lowered first, so a symbol reset from now on takes the normal-reel branch and no longer draws
  // board coins.
  isRespining = false;
  std::weak_ptr<int> token = life();
  FeatureStats& stats = FeatureStats::Inst();
  int64_t jackpots = 0;
  for (const auto& [column, row] : CollectionOrder()) {
    // A copy, so its values hold across the waits below.
    const Cell cell = CellAt(column, row);
    ResetableSymbol* s = FirstSymbol(column, row);
    // A kind outside the label pages is booked as a plain coin.
    const int page = cell.kind >= 0 && cell.kind < static_cast<int>(kLabelPages.size()) ? cell.kind : 0;
    stats.Histogram(member.feature, "coin kinds", page);
    LongSound("respin_coin_collect");
    auto burst =
        s && s->_root ? std::dynamic_pointer_cast<ui::SkeletonLoader>(s->_root->FindChild("n6")) : nullptr;
    if (burst) {
      std::weak_ptr<ui::SkeletonLoader> weak = burst;
      SkeletonLoaderExtend::SafelyPlayOnce(burst, "blast", [weak] { themekit::Show(weak.lock(), false); });
    }
    LongSound("coin_collect");
    if (page == 0) {
      AddCoinToLedger(cell.value);
    } else {
      ++jackpots;
      const std::string name = kLabelPages[static_cast<size_t>(page)];
      stats.Count(member.feature, "jackpot coins " + name);
      // Translates the label page into the ledger's jackpot index: page 3 is "major", which stands
      // at index 1 of jackpotName.
      const auto at = std::find(jackpotName.begin(), jackpotName.end(), name);
      // Booked before the popup, so the payment does not depend on whether the popup can be shown
      // or how it closes.
      AddJackpotToLedger(static_cast<int32_t>(at - jackpotName.begin()), cell.value);
      co_await ShowJackpotPopupAndWait(page, cell.value);
      // The game may have been left during the wait, so the token is checked after each one before
      // any member is touched.
      if (token.expired()) co_return;
    }
    co_await task::Millis(500);
    if (token.expired()) co_return;
  }
  stats.Histogram(member.feature, "jackpot coins per feature", jackpots);
}

task::Task<> ThemeVegasCash::ShowJackpotPopupAndWait(int32_t page, uint64_t value) {
  (void)value;
  std::weak_ptr<int> token = life();
  // Page 0 is the plain coin and has no popup, so the page is held within 1 to 4.
  const std::string name = kLabelPages[static_cast<size_t>(std::clamp<int32_t>(page, 1, 4))];
  ui::Ptr<ui::Component> content = jackpotPopup_ ? jackpotPopup_->content() : nullptr;
  if (!content) {
    Missing(jackpotPopupName_);
    co_return;
  }
  // The popup has no page for the plain coin, so its pages run one lower: mini is 0, minor 1,
  // major 2 and grand 3.
  if (content->numControllers() > 0) content->ControllerAt(0)->SetSelectedIndex(page - 1);
  SlotTools::ShowPopupWindow(jackpotPopup_, "popup_open", true);
  LongSound("jp_" + name);
  auto it = jackpotCoin.find(name);
  // The amount shown is the value fixed at the feature's start. It matches the booked one, because
  // a cell gets a jackpot's label only when its value equals that jackpot.
  const uint64_t shown = it == jackpotCoin.end() ? 0 : it->second;
  std::weak_ptr<ui::TextField> coin = std::dynamic_pointer_cast<ui::TextField>(content->FindChild("Coin"));
  tween::Sequence roll;
  if (!coin.expired()) {
    roll = SlotTools::CreateFlipNumberAction(1, 120, num::BigInt(0), num::BigInt(shown),
                                             [coin](const num::BigInt& v) {
                                               if (auto t = coin.lock(); ui::Alive(t))
                                                 t->SetText(SlotTools::FormatGoldUnit(v, 0, 11));
                                             });
  } else {
    Missing(jackpotPopupName_ + "/Coin");
  }
  task::CompletionSource<bool> closed;
  // Shared by the tap and the timed close. The number roll is stopped before the window closes,
  // and the result is set last, so collection resumes with the popup already closed. TrySetResult
  // lets a repeated call pass without effect.
  auto close = [this, token, closed, roll]() mutable {
    if (token.expired()) return;
    roll.Kill();
    WithdrawTap(jackpotPopupName_);
    if (jackpotPopup_) SlotTools::ClosePopupWindow(jackpotPopup_, false);
    closed.TrySetResult(true);
  };
  auto button = std::dynamic_pointer_cast<ui::Button>(content->FindChild("n5"));
  if (button) {
    gameui::OnClick(button, close);
    OfferTap(jackpotPopupName_, "n5");
  } else {
    // Nothing to tap: it closes by itself; its jackpot is in the ledger already.
    Missing(jackpotPopupName_ + "/n5");
    SlotTools::LaterCall(3.0f, close);
  }
  // Holds CollectCoins here until close has run, so jackpot popups appear one after another.
  co_await closed.Wait();
}

task::Task<> ThemeVegasCash::ShowJackpot_Grand() {
  // No full-board jackpot here: the grand is a coin of its own.
  co_return;
}

// [SECTION] end and payment

void ThemeVegasCash::ShowPopupRespinEnd() {
  SlotAudio::Inst().PlayMusic("bg", true, true);
  // Fixed before either path below, because PayFeature pays this field and clears the ledger
  // itself.
  respinCollectCoin = ledger.Total();
  ui::Ptr<ui::Component> content = endPopup_ ? endPopup_->content() : nullptr;
  auto button = content ? std::dynamic_pointer_cast<ui::Button>(content->FindChild("collect")) : nullptr;
  // Without a button nobody could confirm the result, so the feature is paid at once and the game
  // can go on.
  if (!button) {
    Missing(endPopupName_ + "/collect");
    PayFeature();
    return;
  }
  if (content->numControllers() > 0) content->ControllerAt(0)->SetSelectedIndex(1);
  SlotTools::ShowPopupWindow(endPopup_, "popup_open", true);
  LongSound("popup_collect");
  if (auto gold = std::dynamic_pointer_cast<ui::TextField>(content->FindChild("free_win_gold"))) {
    gold->SetText(GoldText(respinCollectCoin, 11));
  } else {
    Missing(endPopupName_ + "/free_win_gold");
  }
  std::weak_ptr<int> token = life();
  // Shared by the copies of the click handler: a second tap finds it set and cannot credit the win
  // again.
  auto paid = std::make_shared<bool>(false);
  gameui::OnClick(button, [this, token, paid] {
    if (token.expired() || *paid) return;
    *paid = true;
    PayFeature();
  });
  OfferTap(endPopupName_, "collect");
}

void ThemeVegasCash::PayFeature() {
  WithdrawTap(endPopupName_);
  const uint64_t total = respinCollectCoin;
  NumberHelper::ResetTotalTarget();
  themekit::Show(gameMode_, false);
  if (endPopup_) SlotTools::ClosePopupWindow(endPopup_, false);
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(total), true);
  FeatureStats::Inst().AddCoins(member.feature, "credited", num::BigInt(total));
  SlotUIMaster& ui = SlotUIMaster::Inst();
  ui.TriggerGold(num::BigInt(total));
  // Taken out and cleared before TriggerWin, so the continuation can start another feature and
  // store its own action without this call wiping it.
  Action next = featureNextAction;
  featureNextAction = nullptr;
  ui.TriggerWin(
      total,
      [next] {
        if (next) next();
      },
      true);
  // The normal reels' cells show plain coins again, the ones above the board too.
  for (const View& reel : reelViews_) {
    // Cells "n1" to "n5" are visited by name; one that is missing or has no controller is skipped.
    for (int i = 1; i <= 5 && reel; ++i) {
      auto cell = std::dynamic_pointer_cast<ui::Component>(reel->FindChild(fmt::format("n{}", i)));
      auto symbol = cell ? std::dynamic_pointer_cast<ui::Component>(cell->FindChild("n0")) : nullptr;
      if (symbol && symbol->numControllers() > 0) symbol->ControllerAt(0)->SetSelectedIndex(0);
    }
  }
  SetNormalReel();
  // The next feature compares the size of this list with its new cap, so coins left over would use
  // up part of it.
  CoinPairs.clear();
  // Back to 5 x 3 = 15 default cells, so no coin of this feature can be collected again.
  board.assign(static_cast<size_t>(member.columns * member.rows), Cell{});
  ledger = Ledger{};
  _isGrand = 0;
  // The keys are symbol addresses, so the entries are dropped together with the board they
  // describe.
  drawnLabel_.clear();
  if (viewPage_) viewPage_->SetSelectedIndex(0);
}
