#include "ThemeGame/SlotGame/System/SpinLinks.h"

#include "SlotCore/SlotCore/SlotPlayer.h"
#include "platform/core/Lazy.h"

SlotSpinLinks& SlotSpinLinks::Inst() { return core::Lazy<SlotSpinLinks>::Inst(); }

SlotSpinLinks::SlotSpinLinks() {
  resetReel = [](SlotReel&) {};
  setNearWinCoef = [](SlotReel&, float) {};
  rollReel = [](SlotReel&, const std::vector<uint16_t>&, Action, bool) {};
  symbolNode = [](SlotReel&, int) { return std::shared_ptr<SymbolNode>(); };
  nodeSymbol = [](const SymbolNode&) { return -1; };
  clearSymbols = [](SlotReel&) {};
  respinReel = [](SlotReel&, int&) {};
  newRespinReel = [](SlotReel&, int&, int, Action, int, float, bool) {};
  collectRespinGold = [](SlotReel&, int&) {};
  tryShowCoinAnimation = [](SlotReel&) { return 0.0f; };
  cellStuck = [](SlotReel&, int) { return false; };

  effectClearNoPlayEffect = [] {};
  effectOnSpin = [](bool) {};
  effectPlay = [](SlotEffect*, SlotWinResult&, std::function<bool()> complete) {
    if (complete) complete();
  };
  effectIsUseFeature = [] { return false; };
  effectOnCollect = [](const Grid&, SlotWin_&, Action) { return false; };
  effectOnTriggerBingo = [](const Grid&, Action resume) {
    if (resume) resume();
  };
  effectOnMerge = [](const Grid&, Action resume) {
    if (resume) resume();
  };
  effectOnSpecialAttack = [](SlotWin_&, std::function<void(bool)> callback) {
    if (callback) callback(false);
  };
  effectSetAllParticleVisible = [](bool) {};
  playQuickFireCollect = [](const std::vector<std::shared_ptr<SymbolNode>>&, int, Action done) {
    if (done) done();
  };
  randomSlotCell = [] { return std::shared_ptr<ui::Object>(); };

  bingoPrepareSpin = [] {};
  bingoApply = [](std::function<void(int32_t, uint16_t, uint64_t)>) {};
  bingoCoinSymbol = [] { return -1; };
  bingoAddCellValue = [](int32_t, uint64_t) {};
  bingoHasBingo = [] { return false; };
  climbTakeWin = [] { return false; };
  quickFireSetOrder = [](int) {};
  quickFireSymbol = [] { return -1; };

  bossOnSpin = [] {};
  bossOnHurt = [](uint64_t, uint64_t) {};

  coinPigUpdate = [](uint64_t, bool) {};
  coinPigTakeFullPopup = [] { return false; };

  // Without the screen the offer is declined at once, as its close button
  // does: today's start is reset, so the next spin does not offer it again.
  popupRescuePrize = [](Action listener) {
    if (SlotPlayer* player = SlotPlayer::Inst()) {
      ++player->rescurePellorCount;
      player->UpdateTodadyStartCoin();
    }
    if (listener) listener();
  };

  flyActivityItem = [](std::shared_ptr<ui::Object>, std::shared_ptr<ui::Object>, const std::string&,
                       const std::string&, int, float, Action arrived) {
    if (arrived) arrived();
  };
}
