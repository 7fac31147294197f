/*
 * Runs the wheel feature from its trigger to its payout. TriggerGame starts MultipleSpinWorkFlow,
 * which shows the wheel, announces its result, switches the page and builds the mini slots, then
 * hands over to SlotAutoSpinAndLeave for the spins and the leave window. The two coroutines share
 * the wheel's result, the coins won and a failure flag. Credit runs in the second one when the
 * leave window could be shown and otherwise in the first, so the two calls exclude each other. The
 * slot's BeforeStartFeature and AfterFinishFeature bracket the whole run.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/ExtraGame/SlotExtraGame.h"

// Index: [SECTION] parameters · [SECTION] whole game · [SECTION] spins and leave

#include <fmt/format.h>

#include <utility>

#include "SlotCore/SDK/TaskTypeController.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/SlotActivityParas.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/LumoSlot.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/LumoSlotCreateHelper.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/SlotSpinExtend.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/SlotGameExtend.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/UiExtend.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/ExtraGame/FixedWindowHelper.h"
#include "platform/core/Log.h"
#include "platform/task/Awaitables.h"
#include "platform/ui/Window.h"

using ActivityHelper::Core::LumoSlot;
using ActivityHelper::Core::LumoSlotCreateHelper;
using ActivityHelper::Core::SlotCreatorParas;
using ActivityHelper::Core::SlotSpinExtend;

// [SECTION] parameters

std::string SlotExtraGameParas::ToString() const {
  return fmt::format("{{\"pkgName\":\"{}\"}}", pkgName);
}

std::string SlotExtraMultipleSpinParas::ToString() const {
  return fmt::format(
      "{{\"pkgName\":\"{}\",\"wheelParas\":{},\"multipleSpinCount\":{},\"notifyWindowName\":\"{}\","
      "\"enterNotifyPageIndex\":{},\"leaveNotifyPageIndex\":{},\"symbolEffectSkeletonName\":\"{}\","
      "\"bgMusicName\":\"{}\",\"transName\":\"{}\"}}",
      pkgName, wheelParas.ToString(), multipleSpinCount, notifyWindowName, enterNotifyPageIndex,
      leaveNotifyPageIndex, symbolEffectSkeletonName, bgMusicName, transName);
}

namespace {

// The two themes differ in package, kind of wheel and skeleton. The enter and leave notices are
// pages 0 and 1 of one and the same window.
std::shared_ptr<SlotExtraMultipleSpinParas> Defaults(const char* pkg, bool turntable, const char* skeleton) {
  auto p = std::make_shared<SlotExtraMultipleSpinParas>();
  p->pkgName = pkg;
  p->wheelParas = BigWheelParas::GetDefaultParas(turntable);
  p->multipleSpinCount = 9;
  p->notifyWindowName = "popup_featuregame";
  p->enterNotifyPageIndex = 0;
  p->leaveNotifyPageIndex = 1;
  p->symbolEffectSkeletonName = skeleton;
  p->bgMusicName = "free";
  p->transName = "trans";
  return p;
}

// The wild columns as one number of their digits ([1, 5] -> 15): the wheel's wild sets by name.
int64_t WildSetCode(const std::vector<int>& cols) {
  // The order of the columns counts: [2, 4] goes 0, 2, 24, while [4, 2] would be 42. An empty list
  // gives 0.
  int64_t code = 0;
  for (int c : cols)
    code = code * 10 + c;
  return code;
}

}  // namespace

std::shared_ptr<SlotExtraMultipleSpinParas> SlotExtraMultipleSpinParas::GetDefault() {
  return Defaults("theme_legendofathena", true, "Athena");
}

std::shared_ptr<SlotExtraMultipleSpinParas> SlotExtraMultipleSpinParas::GetDefaultCreepy() {
  return Defaults("theme_creepyhalloween", false, "CreepyHalloween");
}

void SlotExtraGame::Init(std::shared_ptr<SlotExtraGameParas> paras) {
  // Logged before the move below, which leaves paras empty.
  core::Log::Infof("slotextragame: init, para - {}", paras ? paras->ToString() : std::string("null"));
  _paras = std::move(paras);
}

std::shared_ptr<SlotExtraMultipleSpinParas> SlotExtraMultipleSpin::msParas() const {
  // Null when Init got nothing or parameters of another type; MultipleSpinWorkFlow then returns
  // before it touches the slot.
  return std::dynamic_pointer_cast<SlotExtraMultipleSpinParas>(_paras);
}

std::shared_ptr<SlotExtraMultipleSpin> SlotExtraMultipleSpin::ForActivity(
    std::shared_ptr<SlotExtraMultipleSpinParas> paras, std::function<void(bool)> setVisible) {
  auto game = Create<SlotExtraMultipleSpin, SlotExtraMultipleSpinParas>(std::move(paras));
  // Both hooks test the same result, so a view hidden before the spins is shown again after them.
  // With 2 or more slots the view is left alone.
  game->onBeforeSpin = [setVisible](const Label& result) {
    if (result.slotCount == 1 && setVisible) setVisible(false);
  };
  game->onAfterSpin = [setVisible](const Label& result) {
    if (result.slotCount == 1 && setVisible) setVisible(true);
  };
  return game;
}

std::string SlotExtraMultipleSpin::statsName() const {
  auto p = msParas();
  return (p ? p->pkgName : std::string("extra game")) + " wheel game";
}

task::Task<> SlotExtraMultipleSpin::TriggerGame(std::shared_ptr<SlotActivityParas> paras) {
  // The coroutine gets its own shared pointer to the game, so the game lives until the feature
  // ends even if the activity drops it.
  auto self = std::static_pointer_cast<SlotExtraMultipleSpin>(shared_from_this());
  SlotGame* slot = paras ? paras->Slot() : nullptr;
  return MultipleSpinWorkFlow(std::move(self), slot);
}

// [SECTION] whole game

namespace {

// The coins the feature won, credited once and booked as the feature's pay.
void Credit(const SlotExtraMultipleSpin& game, SlotGame& slot, uint64_t gained) {
  FeatureStats& stats = FeatureStats::Inst();
  stats.Count(game.statsName(), "ended");
  // Whole bets, rounded down: 250 coins at a bet of 100 are recorded as 2. A bet of 0 is skipped,
  // as it cannot be divided by.
  const uint64_t bet = slot.GetBet();
  if (bet > 0) stats.Histogram(game.statsName(), "win in bets", static_cast<int64_t>(gained / bet));
  // A feature without a win is still counted as ended and put in the histogram above, but adds no
  // gold and no booking.
  if (gained == 0) return;
  SlotGameExtend::AddGold(gained);
  stats.Book(game.statsName(), "coins", num::BigInt(gained));
}

// Shown ids of every visible cell against the grid it was paid on.
uint64_t GridsShownUnlikePay(const std::vector<LumoSlot::SpinLumoSlotParas>& list) {
  // Counts slots, not cells: the first differing cell settles a slot and ends both loops. Entries
  // without a slot are passed over, and so are cells for which the result has no row or column.
  uint64_t unlike = 0;
  for (const auto& e : list) {
    if (!e.tslot) continue;
    bool same = true;
    const auto& reels = e.tslot->reels();
    for (size_t c = 0; c < reels.size() && same; ++c) {
      const int v = reels[c]->validCount();
      for (int r = 0; r < v && same; ++r) {
        if (static_cast<size_t>(r) >= e.resultIDs.size() || c >= e.resultIDs[static_cast<size_t>(r)].size())
          continue;
        // Result rows run against the reel's symbol index: with 3 visible cells, row 0 is compared
        // with symbol 2 and row 2 with symbol 0.
        same = reels[c]->GetValidSymbol(v - 1 - r).id() == e.resultIDs[static_cast<size_t>(r)][c];
      }
    }
    if (!same) ++unlike;
  }
  return unlike;
}

}  // namespace

task::Task<> SlotExtraMultipleSpin::MultipleSpinWorkFlow(std::shared_ptr<SlotExtraMultipleSpin> self,
                                                         SlotGame* slot) {
  std::shared_ptr<SlotExtraMultipleSpinParas> paras = self ? self->msParas() : nullptr;
  // Leaves before the trigger is counted and BeforeStartFeature is called, so there is nothing to
  // undo.
  if (!slot || !paras) co_return;
  const std::string stats = self->statsName();
  FeatureStats::Inst().Trigger(stats);
  slot->BeforeStartFeature();
  SlotGameExtend::StopMusic();
  co_await task::NextFrame();
  if (auto trans = SlotGameExtend::GetMainTransition(*slot, paras->transName))
    co_await UiExtend::PlayTransition(trans);

  // Every error below ends the feature cleanly: the page back, the slots
  // disposed, what was won credited and the main spin enabled again.
  int page = -1;
  // page stays -1 until the page has been switched, which tells the end of this function whether
  // there is a page to restore.
  Slots slots;
  auto result = std::make_shared<Label>();
  // On the heap because SlotAutoSpinAndLeave writes to them: gained holds the running total and
  // failed reports a leave window that could not be shown. While spun is false gained is 0, so the
  // Credit at the end adds no coins.
  auto gained = std::make_shared<uint64_t>(0);
  auto failed = std::make_shared<bool>(false);
  bool spun = false;

  auto wheel =
      SlotGameExtend::PopupWindow(paras->pkgName, paras->wheelParas.bigWheelName, paras->wheelParas.popSound);
  // A window made without its component's content is no window.
  if (!wheel || !wheel->content()) {
    core::Log::Errorf("wheel window is null\n paras is {}", paras->ToString());
    if (wheel) SlotGameExtend::ClosePopupWindow(wheel);
  } else {
    // The wheel window fills result at the player's tap, so result must not be read before the
    // wait below is over.
    FixedWindowHelper::InitWheelWindow(wheel, paras->wheelParas, result);
    co_await UiExtend::WaitWindowClose(wheel);
    FeatureStats::Inst().Histogram(stats, "slot counts", result->slotCount);
    FeatureStats::Inst().Histogram(stats, "wild sets", WildSetCode(result->wildCols));
    auto enter = SlotGameExtend::PopupWindowWithPage(paras->pkgName, paras->notifyWindowName,
                                                     paras->enterNotifyPageIndex, 0);
    if (!enter || !enter->content()) {
      core::Log::Errorf("before window is null\n paras is {}", paras->ToString());
      if (enter) SlotGameExtend::ClosePopupWindow(enter);
    } else {
      FixedWindowHelper::InitExtraGameEnterWindow(
          enter, paras->multipleSpinCount, static_cast<int>(result->wildCols.size()), result->slotCount);
      co_await UiExtend::WaitWindowClose(enter);
      // Remembered before the switch. The new page follows from the slot count: 4 slots select
      // page 3.
      page = SlotGameExtend::PageIndex(*slot);
      SlotGameExtend::SwitchPage(*slot, result->GetDefaultPageIdx());
      if (self->onBeforeSpin) self->onBeforeSpin(*result);
      SlotCreatorParas creator{paras->pkgName, paras->symbolEffectSkeletonName};
      auto built = LumoSlotCreateHelper::CreateDefaultMultipleSlot(SlotGameExtend::GetActivityMainGCom(*slot),
                                                                   result->slotCount, creator);
      // The page is already switched here, so the end of the function restores it and calls
      // onAfterSpin even though no spin took place.
      if (!built) {
        core::Log::Errorf("LumoSlot list is null\nspin result is {}", result->ToString());
      } else {
        slots = std::move(*built);
        SlotGameExtend::PlayMusic(paras->bgMusicName, true);
        spun = true;
        // Returns after the last spin and the leave window, so the slots are no longer spinning
        // when they are disposed below.
        co_await SlotAutoSpinAndLeave(self, slots, slot, result, gained, failed);
      }
    }
  }

  // Tied to the page and not to spun, because onBeforeSpin was called right after the switch and
  // needs its counterpart.
  if (page >= 0) {
    SlotGameExtend::SwitchPage(*slot, page);
    if (self->onAfterSpin) self->onAfterSpin(*result);
  }
  for (const auto& s : slots)
    if (s) s->Dispose();
  SlotGameExtend::StopMusic();
  // A feature cut short still pays what it won.
  if (!spun || *failed) Credit(*self, *slot, *gained);
  // Comes last, when the page is restored, the slots are disposed and the coins are credited.
  slot->AfterFinishFeature();
}

// [SECTION] spins and leave

task::Task<> SlotExtraMultipleSpin::SlotAutoSpinAndLeave(std::shared_ptr<SlotExtraMultipleSpin> self,
                                                         Slots slots, SlotGame* slot,
                                                         std::shared_ptr<Label> result,
                                                         std::shared_ptr<uint64_t> gained,
                                                         std::shared_ptr<bool> failed) {
  std::shared_ptr<SlotExtraMultipleSpinParas> paras = self->msParas();
  const std::string stats = self->statsName();
  // One entry per slot, kept for the whole feature: each spin replaces its resultIDs and
  // winResult, while the slot and the timing stay.
  auto list = std::make_shared<std::vector<LumoSlot::SpinLumoSlotParas>>();
  for (const auto& s : slots) {
    LumoSlot::SpinLumoSlotParas e;
    e.rounds = kRounds;
    e.secPerRound = kSecPerRound;
    e.tslot = s;
    list->push_back(std::move(e));
  }
  *gained = 0;
  SlotGameExtend::ResetCoinUI(*slot);
  const int count = paras->multipleSpinCount;
  uint64_t unlike = 0;
  for (int i = 0; i < count; ++i) {
    if (slot->_slotWin) slot->_slotWin->_isFreeSpin = true;
    // Counts the spin about to start: with 9 spins it shows 9 before the first and 1 before the
    // last; the 0 follows after the loop.
    SlotGameExtend::SetFreeSpinCount(count - i);
    for (auto& e : *list)
      e.resultIDs = SlotSpinExtend::ProduceSpinResultList(*slot, result->wildCols);
    // The grids are drawn before the reels turn, each slot with its own grid but all with the same
    // wild columns. The animation only shows them.
    co_await LumoSlot::MultipleSpin(list);
    // Compared while the reels stand on this spin's grids; the total goes to the statistics after
    // the loop and does not alter the pay.
    unlike += GridsShownUnlikePay(*list);
    const uint64_t last = *gained;
    for (auto& e : *list) {
      // Paid on the drawn grid, not on what the reels show.
      e.winResult = SlotSpinExtend::CheckResultSymbolList(*slot, e.resultIDs);
      if (e.winResult) *gained += e.winResult->_totalWin;
    }
    // The win of all slots in this spin together: from 500, wins of 120 and 80 make gained 700 and
    // spinWin 200. gained only grows in the loop above, so the unsigned difference cannot wrap.
    const uint64_t spinWin = *gained - last;
    if (slot->MorethanBigWin(spinWin)) {
      co_await task::Seconds(0.2f);
      // The slot gets the feature's running total, the big win window just this spin's win. Once
      // it closes, gained is read back from the slot, so a total changed in the meantime is
      // carried on.
      slot->SetTotalWin(*gained);
      SlotGameExtend::TriggerBigWin(*slot, spinWin, nullptr);
      if (auto bigWin = SlotGameExtend::GetBigWinWindow(*slot)) co_await UiExtend::WaitWindowClose(bigWin);
      *gained = slot->GetTotalWin();
    } else if (spinWin > 0) {
      // Smaller wins move the coin display from the old total to the new one; a spin without a win
      // leaves it as it is.
      SlotGameExtend::UpdateCoinUI(*slot, last, *gained);
    }
    co_await LumoSlot::MultiplePlayEffect(list, slot);
  }
  FeatureStats::Inst().Count(stats, "mini-slot grids shown unlike their pay", unlike);
  SlotGameExtend::SetFreeSpinCount(0);

  auto leave = SlotGameExtend::PopupWindowWithPage(paras->pkgName, paras->notifyWindowName,
                                                   paras->leaveNotifyPageIndex, 0);
  // The flag set here makes the caller credit the coins, since this path returns before the Credit
  // at the end.
  if (!leave || !leave->content()) {
    core::Log::Errorf("after window is null\n paras is {}", paras->ToString());
    if (leave) SlotGameExtend::ClosePopupWindow(leave);
    *failed = true;
    co_return;
  }
  FixedWindowHelper::InitExtraGameLeaveWindow(leave, count, *gained);
  co_await UiExtend::WaitWindowClose(leave);
  TaskTypeController::EndFeatureTirgger(*gained);
  // Tests the total of all spins, so many small wins can still add up to a closing big win.
  if (slot->MorethanBigWin(*gained)) {
    slot->SetTotalWin(*gained);
    SlotGameExtend::TriggerBigWin(*slot, *gained, nullptr);
    if (auto bigWin = SlotGameExtend::GetBigWinWindow(*slot)) co_await UiExtend::WaitWindowClose(bigWin);
    *gained = slot->GetTotalWin();
  }
  // After the big win window, because gained may have been read back from the slot. failed is
  // still false here, so the caller does not credit again.
  Credit(*self, *slot, *gained);
}
