/*
 * Routes the screen hooks of two themes to other SlotGameUI bindings than the base uses, and gives
 * the respin master its animation prefix.
 */
#include "ThemeGame/Themes/Fixtures/FixtureThemes.h"

#include <utility>

#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"

void ThemeFixtureFreeJackpot::BindFreeGame(View gameView) {
  SlotGameUI::Inst().BindFreeGameNew(std::move(gameView));
}

void ThemeFixtureRespin::InitSlotGame(View, View) {
  SlotRespinMaster::Inst().SetAnimPre(kAnimPre);
}

void ThemeFixtureRespin::BindJackpot(View view) {
  SlotGameUI::Inst().BindClickSpinJackpot(std::move(view), false);
}
