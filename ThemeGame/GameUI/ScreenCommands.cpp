#include "ThemeGame/GameUI/ScreenCommands.h"

#include <string>

#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/GameUI/SlotGameUIDownBar.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/debug/Console.h"
#include "platform/engine/World.h"

namespace {

std::string Bool(bool b) {
  return b ? "true" : "false";
}

// The bar without making a screen when none exists.
const SlotGameUIDownBar* Bar() {
  return engine::World::Current() ? &SlotGameUI::Inst().downBar() : nullptr;
}

}  // namespace

void RegisterScreenCommands(debug::Console& console) {
  console.Register("screen day-start", "today's starting balance = the coins now, as the daily bonus sets it",
                   debug::ArgKind::None, [](const debug::Arg&) {
                     SlotPlayer* p = SlotPlayer::Inst();
                     if (!p) return debug::Result::Fail("no player before login");
                     p->UpdateTodadyStartCoin();
                     return debug::Result::Ok(p->GetTStartCoin().ToString());
                   });
  console.RegisterProbe("screen.bet", [] {
    const SlotGame* game = SlotGame::Inst();
    return std::to_string(game ? game->GetBet() : 0);
  });
  console.RegisterProbe("screen.spinning", [] {
    const SlotGameUIDownBar* bar = Bar();
    return Bool(bar && bar->spinning);
  });
  console.RegisterProbe("screen.auto", [] {
    const SlotGameUIDownBar* bar = Bar();
    return Bool(bar && bar->autoSpinning);
  });
  console.RegisterProbe("screen.bigwin", [] {
    const SlotGameUIDownBar* bar = Bar();
    return Bool(bar && bar->winState() && bar->winState()->showing);
  });
  console.RegisterProbe("screen.level", [] {
    const SlotPlayer* p = SlotPlayer::Inst();
    return std::to_string((p ? p->GetLevel() : 0) + 1);
  });
}
