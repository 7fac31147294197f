// The bingo's popups around the main window: the reward window (chest, stage
// and final rewards, doubled by a video), the step window that pays the
// milestone steps, the sale of ball packs, the ball gift, the how-to-play
// window and the start popup with its countdown.
//
// Index: [SECTION] coins · [SECTION] reward · [SECTION] steps · [SECTION] sale ·
// [SECTION] gift and how-to-play · [SECTION] start popup

#include <algorithm>
#include <utility>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SlotCore/PrizeDebt.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotActivity/ActivityStats.h"
#include "SlotCore/SlotCore/SlotActivity/Bingo/BingoMaster.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotDBCommit.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/TweenHelper.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Input.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

// A dead component, a missing controller or a page the controller does not have leaves the display
// as it is. Callers can therefore set pages on optional parts without testing first.
void SelectPage(const std::shared_ptr<ui::Component>& c, int controller, int page) {
  if (!ui::Alive(c) || c->numControllers() <= controller) return;
  const auto& ctl = c->ControllerAt(controller);
  if (page >= 0 && page < ctl->pageCount()) ctl->SetSelectedIndex(page);
}

// Missing fields are skipped, so a layout without this text still works.
void SetText(const std::shared_ptr<ui::Component>& c, std::string_view name, const std::string& text) {
  if (!ui::Alive(c)) return;
  if (auto t = c->Child<ui::TextField>(name)) t->SetText(text);
}

void Touch(const std::shared_ptr<ui::Object>& o, bool on) {
  if (ui::Alive(o)) o->SetTouchable(on);
}

std::string Coins(uint64_t coins) {
  return SlotTools::FormatGoldUnit(num::BigInt(coins), 0, 11);
}

// Gives null for a missing window and for a dead one alike, so callers need to test one pointer
// only.
std::shared_ptr<ui::Component> ContentOf(const std::shared_ptr<ui::Window>& w) {
  return w && ui::Alive(w) ? w->content() : nullptr;
}

// True when the window is built and alive with content. It decides between reuse and rebuilding,
// and does not test whether the window is on screen.
bool Open(const std::shared_ptr<ui::Window>& w) {
  return w && ui::Alive(w) && w->content();
}

// Existing click handlers are cleared first, so binding again on a reused window does not make one
// tap run twice. The handler also does nothing once life has expired, which keeps a late tap from
// reaching a disposed object through the captured this. Returns null when the button is missing.
std::shared_ptr<ui::Button> BindButton(const std::shared_ptr<ui::Component>& content, std::string_view name,
                                       const std::weak_ptr<bool>& life, std::function<void()> fn) {
  auto b = content ? content->Child<ui::Button>(name) : nullptr;
  if (!b) return b;
  b->onClick.Clear();
  b->onClick.Add([life, fn = std::move(fn)](const ui::TouchEvent&) {
    if (!life.expired()) fn();
  });
  return b;
}

// A popup of the activity package, as every bingo popup is made.
std::shared_ptr<ui::Window> MakePopup(const std::string& package, const std::string& comp) {
  SlotTools::AddPackage(package);
  auto w = SlotTools::CreatePopupWindow(package, comp, {}, true, false, false);
  // The null return is part of the contract: the caller has to handle a popup that could not be
  // built, and several of the flows below carry on without one.
  if (!w || !w->content()) {
    core::Log::Errorf("bingo: the popup \"{}\" of {} cannot be made", comp, package);
    return nullptr;
  }
  return w;
}

// The member is emptied before the window is closed, so code that runs during the close already
// finds no window and cannot close it a second time.
void CloseAndForget(std::shared_ptr<ui::Window>& w) {
  if (!w) return;
  std::shared_ptr<ui::Window> closing = std::move(w);
  w.reset();
  SlotTools::ClosePopupWindow(closing, true);
}

std::shared_ptr<ui::Object> CoinCounter() {
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  return game ? game->_sCoinPosition() : nullptr;
}

}  // namespace

// [SECTION] coins

void BingoMaster::PayCoins(const num::BigInt& coins, std::string_view kind) {
  // The balance changes here, before any coin animation, so an interrupted flight costs the player
  // nothing.
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(coins, true);
  ActivityStats::Book(package, kind, coins);
  // The kind is matched by its text, so the string passed by CollectFinalReward has to stay the
  // same. The ticket and diamond counts are only reported to the listener here; they are granted
  // in CollectFinalReward.
  const bool final = kind == "final reward";
  if (paidListener)
    paidListener(kind, coins, final ? FinalDoubleTicketCount : 0, final ? FinalDiamondCount : 0);
}

// Runs done when the last coin lands, and at most once. The callers in this file have credited the
// coins beforehand, so done carries the follow-up steps and not the payment.
void BingoMaster::FlyCoins(const std::shared_ptr<ui::Object>& from, uint64_t coins,
                           std::function<void()> done) {
  // The callback sits in shared storage because the animation's own callback may be copied; all
  // copies then see the same used-up state.
  auto once = std::make_shared<std::function<void()>>(std::move(done));
  SlotTools::CollectCoinUI(
      from, CoinCounter(), coins, {0, 0},
      [once](bool last) {
        if (!last || !*once) return;
        // Moved out and emptied before the call, so a second "last" signal, even one raised from
        // inside fn, finds nothing to run.
        auto fn = std::move(*once);
        *once = nullptr;
        fn();
      },
      {}, "prop_coins", 10, "common", 1.5f, 0);
}

// [SECTION] reward

void BingoMaster::ShowReward(uint64_t rewardCoins, bool completesStage,
                             std::function<void()> collectedCallback) {
  // All reward state is set before the window is touched, because the path without a window
  // collects at once from these same fields. rewardKind_ must already be set by the caller, as it
  // decides both the booking and whether a debt is recorded.
  chestRewardCoins = rewardCoins;
  rewardCompletesStage = completesStage;
  rewardCollectedCallback = std::move(collectedCallback);
  // Clears a leftover final-reward mode; otherwise CollectChestReward would send this reward to
  // CollectFinalReward.
  finalRewardActive = false;
  if (!chestRewardWindow || !ui::Alive(chestRewardWindow)) {
    chestRewardWindow = MakePopup(package, "reward");
    auto content = ContentOf(chestRewardWindow);
    SelectPage(content, 0, 0);
    // The window's own close button is disabled, so the player leaves through a collect button.
    if (content) Touch(content->Child<ui::Button>("bt_close"), false);
  }
  auto content = ContentOf(chestRewardWindow);
  if (!content) {
    // Without its window the reward is paid plainly, so the turn never sticks.
    CollectChestReward(false);
    return;
  }
  // A reused window may still be locked from an earlier collection, so touch is restored each
  // time.
  content->SetTouchable(true);
  SelectPage(content, 0, 0);
  SetText(content, "coin", Coins(rewardCoins));
  // A chest's coins are owed while its window is open; the mark that opened it is saved with the debt.
  if (std::string_view(rewardKind_) == "chest reward") PrizeDebt::Owe(DebtId(), num::BigInt(rewardCoins));
  // Released only after the debt has been recorded, so the mark and the coins it owes are saved
  // together. In the opposite order the mark could be stored without its debt.
  SlotCommit::Release(this);
  OpenChestRewardWindow(content);
}

// The id holds the package but not the start time that Key adds, so one package keeps the same
// debt id from one start to the next.
std::string BingoMaster::DebtId() const {
  return "bingo:" + package;
}

// p indexes the multiplier table unchecked and must be 0 to 9. With a history bet of 1000, stage
// index 2 has multiplier 6 and pays 6000. The callback is left empty, so CollectChestReward
// finishes the turn itself.
void BingoMaster::ShowStageReward(int p, bool completesStage) {
  const uint64_t coins =
      SlotTools::HistoryBet() * static_cast<uint64_t>(StageRewardMultipliers[static_cast<size_t>(p)]);
  rewardKind_ = "stage reward";
  ShowReward(coins, completesStage, {});
}

// The callback takes over the whole end of the turn: after calling it, CollectChestReward returns
// without ending the board click or resuming automatic play, so the callback has to do both.
void BingoMaster::ShowChestReward(uint64_t rewardCoins, std::function<void()> collectedCallback) {
  rewardKind_ = "chest reward";
  ShowReward(rewardCoins, false, std::move(collectedCallback));
}

void BingoMaster::ShowFinalReward() {
  StopAutoPlay();
  const uint64_t coins = SlotTools::HistoryBet() * static_cast<uint64_t>(FinalRewardMultiplier);
  rewardCompletesStage = false;
  rewardCollectedCallback = {};
  finalRewardActive = true;
  chestRewardCoins = coins;
  // Stored before the window opens. If the reward is not collected now, ShowStep reads this flag
  // and offers it again.
  SlotDB::Default().SetBool(Key("-final-reward-pending-"), true);
  SaveStore();
  if (!chestRewardWindow || !ui::Alive(chestRewardWindow)) {
    chestRewardWindow = MakePopup(package, "reward");
    if (auto content = ContentOf(chestRewardWindow)) Touch(content->Child<ui::Button>("bt_close"), false);
  }
  auto content = ContentOf(chestRewardWindow);
  // Nothing is paid without a window, unlike in ShowReward. The stored flag keeps the reward
  // pending for a later ShowStep.
  if (!content) return;
  content->SetTouchable(true);
  SelectPage(content, 0, 1);
  SetText(content, "coin", Coins(coins));
  for (auto [item, count] :
       {std::pair{"item1", FinalDoubleTicketCount}, std::pair{"item2", FinalDiamondCount}}) {
    auto c = content->Child<ui::Component>(item);
    if (!c) continue;
    // The shared item component shows tickets on page 0 and diamonds on page 2.
    SelectPage(c, 0, std::string_view(item) == "item1" ? 0 : 2);
    // The count field has one of two names depending on the layout, so the one that exists is
    // used.
    const char* text = c->GetChild("count_down") ? "count_down" : "num";
    SetText(c, text, std::to_string(count));
  }
  OpenChestRewardWindow(content);
}

// With a plain collect beside it, "collect" doubles by video; alone it collects.
void BingoMaster::OpenChestRewardWindow(const ui::Ptr<ui::Component>& content) {
  std::weak_ptr<bool> life = Life();
  const bool offer = content->Child<ui::Button>("bt_collect_normal") != nullptr;
  if (offer) {
    // The buttons are switched on again as well as bound, because collecting or starting a video
    // leaves them disabled on a window that may be reused.
    Touch(BindButton(content, "collect", life, [this] { CollectChestRewardByAd(); }), true);
    Touch(BindButton(content, "bt_collect_normal", life, [this] { CollectChestReward(false); }), true);
  } else {
    Touch(BindButton(content, "collect", life, [this] { CollectChestReward(false); }), true);
  }
  // No new ball can be played while a reward is open. CloseChestRewardWindow turns the button on
  // again.
  Touch(PlayButton(), false);
  SlotTools::ShowPopupWindow(chestRewardWindow, "popup_open", true);
  PlayBingoSound("bingo_reward");
}

// Changes the displayed amount only. chestRewardCoins stays undoubled, and the collecting methods
// apply the factor themselves; doubling the field here would pay four times the reward.
void BingoMaster::RefreshRewardCoinText(bool doubleCoins) {
  auto content = ContentOf(chestRewardWindow);
  if (!content || chestRewardCoins == 0) return;
  SetText(content, "coin", Coins(doubleCoins ? chestRewardCoins * 2 : chestRewardCoins));
}

void BingoMaster::CollectChestRewardByAd() {
  if (chestRewardCollecting) return;
  if (!ADSDK::HasRewardedAd()) {
    SlotTools::PopupToast(0);
    return;
  }
  auto content = ContentOf(chestRewardWindow);
  // Both buttons are locked while the video runs, so the plain collect cannot be taken alongside
  // the doubled one. They come back when the video ends without a reward.
  if (content) {
    Touch(content->Child<ui::Button>("collect"), false);
    Touch(content->Child<ui::Button>("bt_collect_normal"), false);
  }
  std::weak_ptr<bool> life = Life();
  SlotTools::ShowRewardAd("bingo_reward_double", [this, life](bool rewarded) {
    if (life.expired()) return;
    if (rewarded) {
      // The text is refreshed first because CollectChestReward sets the coins to zero, after which
      // the refresh would return without effect.
      RefreshRewardCoinText(true);
      CollectChestReward(true);
      return;
    }
    if (auto c = ContentOf(chestRewardWindow)) {
      Touch(c->Child<ui::Button>("collect"), true);
      Touch(c->Child<ui::Button>("bt_collect_normal"), true);
    }
  });
}

// Pays the open reward, then waits for the coins to land before moving the game on. The final
// reward branches off to its own method, since it also grants tickets and diamonds and resets the
// activity.
void BingoMaster::CollectChestReward(bool doubleCoins) {
  if (chestRewardCollecting) return;
  if (finalRewardActive) {
    CollectFinalReward(doubleCoins);
    return;
  }
  auto content = ContentOf(chestRewardWindow);
  if (chestRewardCoins == 0) {
    CloseChestRewardWindow(false);
    return;
  }
  // The reward is copied to locals and the fields are cleared before paying. A forced close during
  // the flight then sees zero coins and does not pay again.
  const bool completes = rewardCompletesStage;
  std::function<void()> callback = std::move(rewardCollectedCallback);
  const uint64_t coins = doubleCoins ? chestRewardCoins * 2 : chestRewardCoins;
  chestRewardCoins = 0;
  rewardCompletesStage = false;
  rewardCollectedCallback = {};
  chestRewardCollecting = true;
  if (content) {
    content->SetTouchable(false);
    Touch(content->Child<ui::Button>("collect"), false);
    Touch(content->Child<ui::Button>("bt_collect_normal"), false);
  }
  SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_START, std::any(content));
  // Paid with the stage it completes, not apart from it.
  SlotCommit::Hold(this);
  // The debt is settled and the coins are paid under the same hold, so no stored state has one
  // without the other.
  PrizeDebt::Settle(DebtId());
  PayCoins(num::BigInt(coins), rewardKind_);
  std::weak_ptr<bool> life = Life();
  // Only follow-up steps live here. If the object is disposed during the flight they are dropped,
  // but the coins are already in the balance.
  auto done = [this, life, completes, callback] {
    if (life.expired()) return;
    SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_END);
    // Cleared before the close, because an unforced CloseChestRewardWindow returns at once while
    // this flag is set.
    chestRewardCollecting = false;
    CloseChestRewardWindow(false);
    if (callback) {
      callback();
      return;
    }
    EndBoardClickResolve();
    if (completes) {
      // Set before ShowStep so that, once the step reward is paid and its window closed,
      // ShowSaleAfterStepRewardIfNeeded resumes play and may offer the sale. Doing that here would
      // run it underneath the step window.
      showSaleAfterStepReward = true;
      CompleteBingo();
      ShowStep(false);
    } else {
      ContinueAutoPlayOrEnableButton(nullptr);
      MaybeShowSaleIfNoBalls(true);
    }
  };
  FlyCoins(content ? content->GetChild("pic_coin") : nullptr, coins, done);
}

// The video doubles the coins only. With a history bet of 1000 the reward is 40000 coins, or 80000
// doubled, and in both cases 2 tickets and 40 diamonds.
void BingoMaster::CollectFinalReward(bool doubleCoins) {
  auto content = ContentOf(chestRewardWindow);
  if (chestRewardCoins == 0) return;
  chestRewardCollecting = true;
  if (content) {
    content->SetTouchable(false);
    Touch(content->Child<ui::Button>("collect"), false);
    Touch(content->Child<ui::Button>("bt_collect_normal"), false);
  }
  std::shared_ptr<ui::Object> coinFrom = content ? content->GetChild("pic_coin") : nullptr;
  // Layouts without the coin picture start the flight from the amount text.
  if (!coinFrom && content) coinFrom = content->GetChild("coin");
  std::shared_ptr<ui::Object> ticketFrom = content ? content->GetChild("item1") : nullptr;
  std::shared_ptr<ui::Object> diamondFrom = content ? content->GetChild("item2") : nullptr;
  const uint64_t coins = doubleCoins ? chestRewardCoins * 2 : chestRewardCoins;
  // Zeroed at once, as this is the method's guard against paying twice: a second call returns on
  // zero coins.
  chestRewardCoins = 0;
  // The final reward and the activity's reset go in together.
  SlotCommit::Hold(this);
  SlotShop::Inst().AddTicketCount(FinalDoubleTicketCount);
  SlotShop::Inst().AddDiamondCount(FinalDiamondCount);
  PayCoins(num::BigInt(coins), "final reward");
  ActivityStats::Count(package, "final tickets", FinalDoubleTicketCount);
  ActivityStats::Count(package, "final diamonds", FinalDiamondCount);
  SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_START, std::any(content));
  SlotUIMaster::Inst().Trigger(SlotUIMSG::DIAMOND, std::any(static_cast<uint64_t>(FinalDiamondCount)));
  // Three flights run side by side: coins, tickets and diamonds. The count goes 3, 2, 1, 0, and
  // whichever lands last does the closing and the reset.
  auto remaining = std::make_shared<int>(3);
  std::weak_ptr<bool> life = Life();
  auto landed = [this, life, remaining] {
    if (--*remaining != 0 || life.expired()) return;
    SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_END);
    chestRewardCollecting = false;
    CloseChestRewardWindow(false);
    CloseStepWindow();
    // The reset runs before the hold is released, so the stored state cannot show the reward as
    // paid while the old progress still stands.
    ResetActivityProgressAfterFinalReward();
    SlotCommit::Release(this);
  };
  // The ticket and diamond animations report with a flag for the last item, so the earlier reports
  // are filtered out. FlyCoins does this filtering itself and takes landed directly.
  auto onceLast = [landed](bool last) {
    if (last) landed();
  };
  FlyCoins(coinFrom, coins, landed);
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  SlotTools::CollectTicketUI(ticketFrom, game ? game->_sTicketPosition() : nullptr, {0, 0}, onceLast, {},
                             "item_double", FinalDoubleTicketCount, "common", 0.5f, 0);
  SlotTools::CollectDiamondUI(diamondFrom, game ? game->_sDiamondPosition() : nullptr, {0, 0}, onceLast, {},
                              "prop_diamonds", FinalDiamondCount, "common", 0.5f, 0);
}

void BingoMaster::CloseChestRewardWindow(bool force) {
  // An ordinary close is refused while coins are in flight; the landing callback closes the window
  // later.
  if (chestRewardCollecting && !force) return;
  // A forced close cuts the flight short, so the end message is sent here to match the start
  // message already sent.
  if (chestRewardCollecting) {
    SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_END);
    chestRewardCollecting = false;
  }
  // A forced close must not lose what the player was shown: a chest, or a
  // stage whose bingo is already counted, is paid plainly. A big stage's
  // reward comes back at the next mark and the final reward stays pending.
  if (force && chestRewardCoins > 0 && !finalRewardActive && !rewardCompletesStage) {
    PayCoins(num::BigInt(chestRewardCoins), rewardKind_);
  }
  chestRewardCoins = 0;
  rewardCompletesStage = false;
  rewardCollectedCallback = {};
  finalRewardActive = false;
  Touch(PlayButton(), true);
  CloseAndForget(chestRewardWindow);
}

// [SECTION] steps

std::shared_ptr<ui::Component> BingoMaster::StepItem(int i) const {
  auto content = ContentOf(stepWindow);
  auto item = content ? content->Child<ui::Component>("step" + std::to_string(i + 1)) : nullptr;
  if (!item) core::Log::Errorf("Bingo阶段组件不存在:step{}", i + 1);
  return item;
}

// Has three outcomes. A pending step is paid automatically; with none pending, a stored final
// reward is opened; otherwise the window simply shows the progress. Only a manual opening adds the
// finished poses.
void BingoMaster::ShowStep(bool manualOpen) {
  StopAutoPlay();
  EnsureCycleState();
  std::weak_ptr<bool> life = Life();
  if (!Open(stepWindow)) {
    stepWindow = MakePopup(package, "popup_step");
    ui::Input::SetCloseButton(
        BindButton(ContentOf(stepWindow), "close", life, [this] { CloseStepWindow(); }));
  }
  if (!stepWindow) return;
  SlotTools::ShowPopupWindow(stepWindow, "popup_open", true);
  const int pending = GetPendingStepRewardIndex();
  // Has to come before the skeleton step below, which reads the item pages set here.
  InitStepRewards(pending);
  if (pending < 0 && manualOpen) ShowFinishedStepSkeletonStatic();
  StartStepCountdown();
  if (pending >= 0) {
    AutoCollectStepReward(pending);
    return;
  }
  if (SlotDB::Default().GetBool(Key("-final-reward-pending-"), false)) {
    // Locked for the short delay so the player cannot close the window before the final reward
    // appears over it.
    if (auto content = ContentOf(stepWindow)) content->SetTouchable(false);
    TweenHelper::Delay(0.2f, [this, life] {
      if (!life.expired()) ShowFinalReward();
    });
  }
}

void BingoMaster::InitStepRewards(int pending) {
  auto content = ContentOf(stepWindow);
  if (!content) return;
  // With a step about to be paid, the window stays locked so that it cannot be closed in the
  // middle of the payment.
  content->SetTouchable(pending < 0);
  const uint64_t h = SlotTools::HistoryBet();
  for (int i = 0; i < 4; ++i) {
    auto item = StepItem(i);
    if (!item) continue;
    SelectPage(item, 1, i);
    // With a history bet of 1000 the four steps show 5000, 8000, 12000 and 14000.
    // AutoCollectStepReward works out the paid amount from the same table.
    SetText(item, "coin", Coins(h * static_cast<uint64_t>(StepRewardMultipliers[static_cast<size_t>(i)])));
  }
  RefreshStepStates(pending);
  SetText(content, "coin", Coins(h * static_cast<uint64_t>(FinalRewardMultiplier)));
  if (auto item1 = content->Child<ui::Component>("item1")) {
    SelectPage(item1, 0, 0);
    SetText(item1, "count_down", std::to_string(FinalDoubleTicketCount));
  }
  if (auto item2 = content->Child<ui::Component>("item2")) {
    SelectPage(item2, 0, 2);
    SetText(item2, "count_down", std::to_string(FinalDiamondCount));
  }
}

// Page 1 is a finished step, 0 the current one and 2 a later one. With step index 1 pending the
// pages are 1, 0, 2, 2, so the step being paid still looks current. With nothing pending and all
// four completed, r is 4 and each page is 1.
void BingoMaster::RefreshStepStates(int pending) {
  const int r = pending >= 0 ? pending : GetCompletedBigStageCount();
  for (int i = 0; i < 4; ++i) {
    auto item = StepItem(i);
    if (!item) continue;
    SelectPage(item, 0, i < r ? 1 : i == r && r < 4 ? 0 : 2);
  }
}

void BingoMaster::ShowFinishedStepSkeletonStatic() {
  for (int i = 0; i < 4; ++i) {
    auto item = StepItem(i);
    // Page 1 of the first controller marks a finished step; the others keep their skeleton
    // untouched.
    if (!item || item->numControllers() == 0 || item->ControllerAt(0)->selectedIndex() != 1) continue;
    if (auto skel = item->Child<ui::SkeletonLoader>("n7")) {
      skel->SetVisible(true);
      // Stopped at frame 100 (30 a second): the finished pose.
      if (!SkeletonLoaderExtend::AnimationExist(skel, "bingo_finish")) continue;
      if (auto entry = skel->state().SetAnimation(0, "bingo_finish", false)) {
        entry->trackTime = 100.0 / 30.0;
        entry->timeScale = 0;
      }
    }
  }
}

void BingoMaster::AutoCollectStepReward(int i) {
  // The flag keeps one payment running at a time. It is cleared when the finish delay ends, when
  // the window closes, or on the early exits here.
  if (stepRewardCollecting || i < 0 || !Open(stepWindow) || i >= 4) return;
  stepRewardCollecting = true;
  auto content = ContentOf(stepWindow);
  content->SetTouchable(false);
  auto item = StepItem(i);
  if (!item) {
    stepRewardCollecting = false;
    content->SetTouchable(true);
    return;
  }
  // The flight starts from the item's own picture, then the window's, then the item itself, so a
  // layout without the picture still has a starting point.
  std::shared_ptr<ui::Object> from = item->GetChild("n10");
  if (!from) from = content->GetChild("n10");
  if (!from) from = item;
  const uint64_t coins =
      SlotTools::HistoryBet() * static_cast<uint64_t>(StepRewardMultipliers[static_cast<size_t>(i)]);
  std::weak_ptr<bool> life = Life();
  std::weak_ptr<ui::Object> weakFrom = from;
  TweenHelper::Delay(1.0f, [this, life, i, coins, weakFrom] {
    if (life.expired()) return;
    // If the window was closed during the delay, nothing is paid and the claimed count is not
    // raised.
    if (!Open(stepWindow)) {
      stepRewardCollecting = false;
      return;
    }
    SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_START, std::any(ContentOf(stepWindow)));
    PayCoins(num::BigInt(coins), "step reward");
    // A count and not an index: paying step index 0 stores 1. It is written in the same pass as
    // the payment, before the flight, so closing the window during the animation does not leave
    // the step unrecorded.
    SlotDB::Default().SetInt(Key("-step-reward-claimed-count-"), i + 1);
    SaveStore();
    FlyCoins(weakFrom.lock(), coins, [this, life, i] {
      if (life.expired()) return;
      SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_END);
      AutoCollectStepRewardFinish(i);
    });
  });
}

// The payment is already done here. If the window was closed during the flight only the visuals
// are skipped; the final-reward flag and the delayed continuation still run.
void BingoMaster::AutoCollectStepRewardFinish(int i) {
  std::weak_ptr<bool> life = Life();
  // Makes the following step current. After the last step, index 3, there is none and it does
  // nothing.
  auto nextStep = [this, life, i] {
    if (life.expired() || !Open(stepWindow) || i + 1 >= 4) return;
    if (auto next = StepItem(i + 1)) SelectPage(next, 0, 0);
    PlayBingoSound("step_start");
  };
  auto item = Open(stepWindow) ? StepItem(i) : nullptr;
  if (item) {
    SelectPage(item, 0, 1);
    PlayBingoSound("step_finish");
    auto skel = item->Child<ui::SkeletonLoader>("n7");
    if (skel) {
      skel->SetVisible(true);
      SkeletonLoaderExtend::SafelyPlayOnce(skel, "bingo_finish", nextStep);
    } else {
      nextStep();
    }
  } else {
    nextStep();
  }
  // The last step unlocks the final reward. The flag is saved before the two-second wait, so
  // leaving during that time does not lose it.
  if (i == 3) {
    SlotDB::Default().SetBool(Key("-final-reward-pending-"), true);
    SaveStore();
  }
  TweenHelper::Delay(2.0f, [this, life, i] {
    if (life.expired()) return;
    stepRewardCollecting = false;
    // The step window stays open behind the final reward; CollectFinalReward closes it after the
    // last flight lands.
    if (i == 3) {
      ShowFinalReward();
      return;
    }
    CloseStepWindow();
    ShowSaleAfterStepRewardIfNeeded();
  });
}

void BingoMaster::CloseStepWindow() {
  if (!stepWindow) return;
  // Without this, a window closed in the middle of a payment would leave AutoCollectStepReward
  // refusing later steps.
  stepRewardCollecting = false;
  CloseAndForget(stepWindow);
}

// The flag is set only when a completed stage opened the step window, and is used up here, so
// steps collected after a manual opening do not resume play or bring up the sale.
void BingoMaster::ShowSaleAfterStepRewardIfNeeded() {
  if (!showSaleAfterStepReward) return;
  showSaleAfterStepReward = false;
  ContinueAutoPlayOrEnableButton(nullptr);
  MaybeShowSaleIfNoBalls(true);
}

// [SECTION] sale

void BingoMaster::ShowSale() {
  std::weak_ptr<bool> life = Life();
  if (!Open(saleWindow)) {
    saleWindow = MakePopup(package, "popup_sale");
    auto content = ContentOf(saleWindow);
    if (!content) return;
    // Declining the sale leads on to the ball gift. After a purchase the plain CloseSaleWindow is
    // used, so no gift is offered.
    ui::Input::SetCloseButton(
        BindButton(content, "close", life, [this] { CloseSaleWindowAndShowAdBalls(); }));
    for (const SalePack& pack : SalePacks)
      BindSalePack(content, pack);
  }
  // A reused window may still have its buttons locked from the last purchase.
  SetSaleWindowTouchable(true);
  SlotTools::ShowPopupWindow(saleWindow, "popup_open", true);
}

void BingoMaster::BindSalePack(const std::shared_ptr<ui::Component>& content, const SalePack& pack) {
  auto comp = content->Child<ui::Component>(pack.name);
  if (!comp) {
    core::Log::Errorf("Bingo购买档位不存在:{}", pack.name);
    return;
  }
  // With a history bet of 1000, pack_2 shows 15000 coins and "x15".
  SetText(comp, "Coin", Coins(SlotTools::HistoryBet() * static_cast<uint64_t>(pack.coinMultiplier)));
  SetText(comp, "title", "x" + std::to_string(pack.balls));
  auto price = comp->Child<ui::Button>("Price");
  if (!price) return;
  const SlotBill bill = SlotShop::Inst().GetBillInfo(static_cast<uint8_t>(pack.billId));
  price->SetTitle(bill._localPrice);
  // The button's texts are optional: a missing one is no fault of the package.
  for (const char* t : {"Price", "desc", "title"}) {
    if (auto text = std::dynamic_pointer_cast<ui::TextField>(price->FindChild(t)))
      text->SetText(bill._localPrice);
  }
  std::weak_ptr<bool> life = Life();
  std::weak_ptr<ui::Component> weakComp = comp;
  price->onClick.Clear();
  // The pack is captured by value, because the handler outlives the reference passed in. The
  // component is held weakly, so its button's handler does not keep it alive.
  price->onClick.Add([this, life, pack, bill, weakComp](const ui::TouchEvent&) {
    if (life.expired() || salePackCollecting) return;
    SlotShop::Inst().Pay(
        "bingo_ball_" + std::to_string(pack.balls), bill, [this, life, pack, weakComp](bool ok) {
          // A failed payment changes nothing: the window stays open and its buttons stay usable.
          if (life.expired() || !ok) return;
          // Blocks further purchases until the coins have landed, when CloseSaleWindow also clears
          // it.
          salePackCollecting = true;
          SetSaleWindowTouchable(false);
          const uint64_t coins = SlotTools::HistoryBet() * static_cast<uint64_t>(pack.coinMultiplier);
          SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_START, std::any(ContentOf(saleWindow)));
          // Bought coins are no play credit: in the ledger, beside the return.
          if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(coins), true);
          ActivityStats::Reward(package, "sale pack", num::BigInt(coins));
          auto c = weakComp.lock();
          FlyCoins(c ? c->GetChild("icon") : nullptr, coins, [this, life] {
            if (life.expired()) return;
            SlotUIMaster::Inst().Trigger(SlotUIMSG::COLLECT_COIN_END);
            salePackCollecting = false;
            CloseSaleWindow();
          });
          // The balls are added straight away and do not wait for the coin flight.
          AddAvailableBallCount(pack.balls);
        });
  });
}

// Locks just the close and price buttons, not the whole content. Packs are looked up by FindChild
// so that a missing one is passed over.
void BingoMaster::SetSaleWindowTouchable(bool touchable) {
  auto content = ContentOf(saleWindow);
  if (!content) return;
  Touch(content->Child<ui::Button>("close"), touchable);
  for (const SalePack& pack : SalePacks) {
    auto comp = std::dynamic_pointer_cast<ui::Component>(content->FindChild(pack.name));
    if (comp) Touch(comp->Child<ui::Button>("Price"), touchable);
  }
}

void BingoMaster::CloseSaleWindow() {
  if (!saleWindow) return;
  salePackCollecting = false;
  CloseAndForget(saleWindow);
}

void BingoMaster::CloseSaleWindowAndShowAdBalls() {
  CloseSaleWindow();
  ShowBallGift(true);
}

// [SECTION] gift and how-to-play

void BingoMaster::ShowBallGift(bool fromSale) {
  // Page 1 when the gift follows a declined sale, page 0 otherwise.
  const int state = fromSale ? 1 : 0;
  auto apply = [state](const std::shared_ptr<ui::Component>& content) {
    if (!content) return;
    // The controller is looked up by name first, with the first one as a fallback for layouts that
    // name it differently.
    auto c1 = content->GetController("c1");
    if (!c1 && content->numControllers() > 0) c1 = content->ControllerAt(0);
    if (c1 && state < c1->pageCount()) c1->SetSelectedIndex(state);
  };
  if (!Open(itemAdGetWindow)) {
    itemAdGetWindow = MakePopup(package, "popup_item_adget");
    auto content = ContentOf(itemAdGetWindow);
    if (!content) return;
    apply(content);
    // The 5 is written out here and has to be changed together with IntroBallRewardCount, which is
    // what both buttons pay.
    SetText(content, "title", "Balls x5");
    std::weak_ptr<bool> life = Life();
    ui::Input::SetCloseButton(BindButton(content, "close", life, [this] { CloseBallGiftWindow(); }));
    BindButton(content, "collect", life, [this] { CollectIntroBalls(); });
    BindButton(content, "get", life, [this] { CollectIntroBallsByAd(); });
  } else {
    // A reused window may still show the page of its last opening, so the page is set again.
    apply(ContentOf(itemAdGetWindow));
  }
  SlotTools::ShowPopupWindow(itemAdGetWindow, "popup_open", true);
}

void BingoMaster::CollectIntroBalls() {
  AddAvailableBallCount(IntroBallRewardCount);
  CloseBallGiftWindow();
}

void BingoMaster::CollectIntroBallsByAd() {
  if (!Open(itemAdGetWindow)) return;
  if (!ADSDK::HasRewardedAd()) {
    SlotTools::PopupToast(0);
    return;
  }
  auto content = ContentOf(itemAdGetWindow);
  // Both buttons are locked during the video, so the balls cannot be collected a second time from
  // the same window.
  Touch(content->Child<ui::Button>("collect"), false);
  Touch(content->Child<ui::Button>("get"), false);
  std::weak_ptr<bool> life = Life();
  SlotTools::ShowRewardAd("bingo_ball_collect", [this, life](bool rewarded) {
    if (life.expired() || !Open(itemAdGetWindow)) return;
    if (rewarded) {
      AddAvailableBallCount(IntroBallRewardCount);
      CloseBallGiftWindow();
      return;
    }
    auto c = ContentOf(itemAdGetWindow);
    Touch(c->Child<ui::Button>("collect"), true);
    Touch(c->Child<ui::Button>("get"), true);
  });
}

void BingoMaster::CloseBallGiftWindow() {
  CloseAndForget(itemAdGetWindow);
}

void BingoMaster::ShowDetail() {
  StopAutoPlay();
  if (!Open(detailWindow)) {
    detailWindow = MakePopup(package, "detail_howtoplay");
    std::weak_ptr<bool> life = Life();
    ui::Input::SetCloseButton(
        BindButton(ContentOf(detailWindow), "close", life, [this] { CloseDetailWindow(); }));
  }
  if (detailWindow) SlotTools::ShowPopupWindow(detailWindow, "popup_open", true);
}

void BingoMaster::CloseDetailWindow() {
  CloseAndForget(detailWindow);
  // The gift follows only when ShowCycleIntro opened the window. The flag is cleared before the
  // gift is shown, so a later closing of the how-to-play window does not offer it again.
  if (showBallGiftAfterDetail) {
    showBallGiftAfterDetail = false;
    ShowBallGift(false);
  }
}

void BingoMaster::ShowCycleIntro() {
  // Saved before the window opens, so the introduction counts as shown even if the player leaves
  // while reading it.
  SlotDB::Default().SetBool(Key("-detail-shown-"), true);
  SaveStore();
  showBallGiftAfterDetail = true;
  ShowDetail();
}

// [SECTION] start popup

std::shared_ptr<ui::Button> BingoMaster::GetPopupStartButton(const std::shared_ptr<ui::Component>& content) {
  return content ? content->Child<ui::Button>("bt_go") : nullptr;
}

void BingoMaster::InitPopupStartContent(const std::shared_ptr<ui::Window>& popup) {
  // Brings the cycle up to date before the countdown below reads its end time.
  EnsureCycleState();
  auto content = ContentOf(popup);
  if (!content) return;
  SelectPage(content, 0, 1);
  SetText(content, "coin", Coins(SlotTools::HistoryBet() * static_cast<uint64_t>(FinalRewardMultiplier)));
  // Here the first prize is the diamonds and the second the tickets, the reverse of item1 and
  // item2 in the reward window.
  SetText(content, "prop1_num", std::to_string(FinalDiamondCount));
  SetText(content, "prop2_num", std::to_string(FinalDoubleTicketCount));
  // Held weakly: a strong reference in the popup's own button handler would keep the popup alive
  // in a cycle.
  std::weak_ptr<ui::Window> weak = popup;
  if (auto close = content->Child<ui::Button>("close")) {
    close->onClick.Clear();
    close->onClick.Add([weak](const ui::TouchEvent&) {
      if (auto w = weak.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    });
    ui::Input::SetCloseButton(popup, close);
  }
  StartPopupCountdown(popup);
}

// Each run refreshes the text and schedules the next one a second later. The chain ends by itself
// when the popup is gone, and StopPopupCountdown ends it early.
void BingoMaster::RefreshPopupCountdown(const std::shared_ptr<ui::Window>& popup) {
  if (!popup || !ui::Alive(popup) || !popup->content()) {
    popupCountdownTweener = {};
    return;
  }
  EnsureCycleState();
  // Clamped at zero: an end time 3 seconds in the past shows zero, not a negative time.
  const std::string left =
      SlotTimer::Format(std::max<int32_t>(0, cycleEndTime - SlotTools::GetNowTime()), SlotTimerField::HMS);
  if (auto timer = popup->content()->Child<ui::TextField>("timer")) {
    // A text with a "time" placeholder keeps its surrounding words. If the time does not appear
    // after the variables are applied, the text has no such placeholder and is replaced whole.
    timer->SetVar("time", left).ApplyVars();
    if (timer->text().find(left) == std::string::npos) timer->SetText(left);
  }
  std::weak_ptr<bool> life = Life();
  std::weak_ptr<ui::Window> weak = popup;
  popupCountdownTweener = TweenHelper::Delay(1.0f, [this, life, weak] {
    if (!life.expired()) RefreshPopupCountdown(weak.lock());
  });
}

void BingoMaster::StopPopupCountdown() {
  popupCountdownTweener.Kill();
  popupCountdownTweener = {};
}

void BingoMaster::StartPopupCountdown(const std::shared_ptr<ui::Window>& popup) {
  // The previous chain is killed first; otherwise two would run side by side, each scheduling its
  // own next tick.
  StopPopupCountdown();
  RefreshPopupCountdown(popup);
}

void BingoMaster::OnPopupStartClosed() {
  StopPopupCountdown();
}
