#pragma once
// Plays a theme screen frame by frame, tapping what the theme offers the bot.

#include <functional>

#include "ThemeGame/GameUI/BotChoices.h"
#include "platform/ui/Query.h"
#include "tests/ThemeGame/GameUI/ScreenTestWorld.h"

namespace themetest {

// Frames until done: each frame runs each, then taps the first offered choice
// that is on screen (never a video).
inline bool PlayOffers(screentest::ScreenWorld& s, double maxSecs, const std::function<bool()>& done,
                       const std::function<void()>& each = {}) {
  for (int frame = 0; frame < static_cast<int>(maxSecs * 60); ++frame) {
    if (each) each();
    if (done()) return true;
    for (const BotChoices::Offer& o : BotChoices::Inst().offers()) {
      if (o.kind == BotChoices::Kind::Video || !ui::Query::TryFind(o.path)) continue;
      if (s.h().Tap(o.path)) break;
    }
    s.h().Advance(1.0 / 60);
  }
  return false;
}

}  // namespace themetest
