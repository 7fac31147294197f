/*
 * Decides when the merge-and-blast game is due and makes each twin's game on the first request,
 * returning the same object afterwards.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataActivity.h"

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataFeatureGame.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataFeatureGameParas.h"

// A forced trigger skips the base check and stays set until OnRuleFired clears it, so asking
// repeatedly keeps giving true.
bool MergeBlastActivity::ShouldTriFeatGame() {
  return forced_ || SlotActivity::ShouldTriFeatGame();
}

std::shared_ptr<SlotExtraGame> PinataActivity::featureGame() {
  if (!_fg)
    _fg = Lumo::ParaModeTemplate<SlotExtraGameParas>::Create<PinataFeatureGame, PinataFeatureGameParas>(
        PinataFeatureGameParas::GetDefault());
  return _fg;
}

std::shared_ptr<SlotExtraGame> MonkeyKingActivity::featureGame() {
  if (!_fg)
    _fg = Lumo::ParaModeTemplate<SlotExtraGameParas>::Create<MonkeyKingFeatureGame, PinataFeatureGameParas>(
        MonkeyKingFeatureGameParas::GetDefault());
  return _fg;
}
