/*
 * Gives the debug console a command that enters a theme's game screen, one that resets the day's
 * starting balance, and probes over the running game. The registered lambdas capture nothing and
 * look up the player, game, pipeline, respin master or bar at each call, so registration needs
 * none of them. A command reports a missing object as a failure, while a probe falls back to a
 * plain value such as 0 or false.
 */
#include "ThemeGame/GameUI/ScreenCommands.h"

#include <string>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/ShopCommands.h"
#include "ThemeGame/Debug/ThemeCommands.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/GameUI/SlotGameUIDownBar.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/debug/Console.h"
#include "platform/engine/World.h"
#include "platform/ui/Component.h"
#include "platform/ui/PackageRegistry.h"

namespace {

std::string Bool(bool b) {
  return b ? "true" : "false";
}

// The bar without making a screen when none exists.
const SlotGameUIDownBar* Bar() {
  // Null means there is no current world. Within a world Inst() finds the screen component or
  // creates it, so the bar returned may never have been bound to a view.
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
  // Until the boot's `game enter` lands: the player logged in, the theme
  // loaded and its screen entered, as the first screen of `play` does.
  console.Register(
      "screen enter", "THEME: logs in, loads the theme and enters its game screen as the lobby would",
      debug::ArgKind::Text, [](const debug::Arg& a) {
        const std::string theme = a.text;
        // The controller first: the login hands it the player.
        if (!LegacySlot::SlotGame::Inst()) RegisterSlotGame::RegisterSlotGameHandler();
        ShopConsoleLogin();
        // Passes on the loader's own failure; the next check covers a load that reported success
        // but left no loaded theme.
        if (debug::Result loaded = RunThemeDump(theme, false); !loaded.ok) return loaded;
        SlotGame* game = SlotGame::Inst();
        if (!game || !game->IsThemeLoaded()) return debug::Result::Fail("no theme " + theme);
        // The packages are added before CreateObject below, which looks the view up by the theme's
        // name.
        for (const std::string& pkg :
             {std::string("common"), std::string("gameui"), std::string("shop"), theme})
          AssetManager::AddPackageToUi(pkg);
        auto view =
            std::dynamic_pointer_cast<ui::Component>(ui::PackageRegistry::Inst().CreateObject(theme, theme));
        // Also null when the theme's object exists but is not a component, since the cast then
        // yields nothing.
        if (!view) return debug::Result::Fail(theme + " has no game view");
        game->StartLoadGame({}, {}, theme, view, "console");
        return debug::Result::Ok("entered " + theme);
      });
  console.RegisterProbe("screen.totalwin", [] {
    SlotGame* game = SlotGame::Inst();
    return std::to_string(game ? game->GetTotalWin() : 0);
  });
  console.RegisterProbe("screen.freespins", [] {
    auto current = SpinPipeline::Current();
    return std::to_string(current && current->free ? current->spinTime : 0);
  });
  // The coins the respin script lands, and the respins left in the frame playing.
  console.RegisterProbe("respin.script", [] {
    uint64_t total = 0;
    // Adds up all frames whatever _frameId is, so playing through them does not shrink the sum.
    for (const GoldFrame& f : SlotRespinMaster::Inst()._frames)
      for (uint64_t g : f._golds)
        total += g;
    return std::to_string(total);
  });
  // The scripted coins the running spin has not paid yet: 0 once every coin
  // is collected (a respin game's triggering spin pays no line).
  console.RegisterProbe("respin.owed", [] {
    int64_t total = 0;
    for (const GoldFrame& f : SlotRespinMaster::Inst()._frames)
      for (uint64_t g : f._golds)
        total += static_cast<int64_t>(g);
    SlotGame* game = SlotGame::Inst();
    // Signed, because the total win can exceed the script: frames of 500 and 300 give 600 after a
    // win of 200, and -100 after a win of 900, where unsigned arithmetic would wrap.
    return std::to_string(total - static_cast<int64_t>(game ? game->GetTotalWin() : 0));
  });
  console.RegisterProbe("respin.left", [] {
    const SlotRespinMaster& m = SlotRespinMaster::Inst();
    // Tested before the lookup, as _frameId need not be a valid index once the script is done.
    if (m._frames.empty() || m.Done()) return std::string("0");
    return std::to_string(m._frames[static_cast<size_t>(m._frameId)]._leftCount);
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
    // A bar that was never bound has no win state, hence the null test before the flag.
    return Bool(bar && bar->winState() && bar->winState()->showing);
  });
  console.RegisterProbe("screen.level", [] {
    const SlotPlayer* p = SlotPlayer::Inst();
    // The stored level counts from 0, so 4 reads as 5; with no player the probe reads 1.
    return std::to_string((p ? p->GetLevel() : 0) + 1);
  });
}
