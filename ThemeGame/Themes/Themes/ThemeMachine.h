#pragma once
// ThemeMachine ("theme_machine"): the two characters of the win display keep
// looping after it ends, and freeze where they are at the next spin.

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/ui/Object.h"

namespace ui {
class SkeletonLoader;
class Transition;
}  // namespace ui

class ThemeMachine : public SlotGameTheme<ThemeMachine> {
 public:
  THEME_ID(ThemeMachine, "theme_machine")

  void InitSlotGame(View gameView, View effectRoot) override;
  void OnLoadDone() override;
  void OnSpinStart() override;
  void OnWin(SlotWinResult& result) override;
  bool returnOnWinEffectStop() const override { return true; }
  void OnGameExit() override;

  View gameView;
  ui::Ptr<ui::SkeletonLoader> big;
  ui::Ptr<ui::SkeletonLoader> small;
  ui::Ptr<ui::Transition> trans;

 private:
  void LookUp();
};
