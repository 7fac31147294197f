/*
 * Registers three console commands that act on the running card album. Each command looks the
 * album up through RunningAlbum when it is typed, so registration can come before an album exists
 * and a command fails with a message when none runs. Granting goes through PopupGetBag, while the
 * state command only formats what State gathers from the album, its pages and the free wheel.
 */
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/AlbumCommands.h"

#include <fmt/format.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "SlotCore/Debug/ConsoleChecks.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/RoundWheel/RoundWheel.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/SlotCardCollectMaster.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "platform/debug/Console.h"

using debug::Arg;
using debug::ArgKind;
using debug::Result;

// The cast gives null both for no master and for one of another type, so callers test a single
// case. The pointer carries no ownership; the commands use it at once and do not keep it.
SlotCardCollectMaster* RunningAlbum() {
  return dynamic_cast<SlotCardCollectMaster*>(
      SlotActivityMaster::Inst().GetHotMaster(SlotCardCollectMaster::kPackage).get());
}

namespace {

std::string State(SlotCardCollectMaster& a) {
  // currentSeason counts from 0, so the first season prints as 1.
  std::string out = fmt::format("album season {} shown {} caught {} valid {} days {}\n", a.currentSeason + 1,
                                a.nowSelected, a.IsCatched() ? "yes" : "no", a.Valid() ? "yes" : "no",
                                SlotCardCollectMaster::DaysLeft(a.LeftTime()));
  out += fmt::format("bags {} (level 1: {}, level 2: {}, level 3: {})\n", a.GetCardBagsCount(), a.BagCount(1),
                     a.BagCount(2), a.BagCount(3));
  if (SlotCardCollectMaster::Album* album = a.PlayAlbum()) {
    // copies adds up count, which CollectOnce does not lower, so copies already spent on pages are
    // still in it.
    int32_t copies = 0, paid = 0;
    for (const auto& p : album->pages) {
      paid += p.isCollectedPrize ? 1 : 0;
      for (const auto& c : p.cards)
        copies += c.count;
    }
    out += fmt::format("cards {}/{} copies {} pages paid {}/{} album prize {}\n", album->HavedCount(),
                       album->CardCount(), copies, paid, album->pages.size(),
                       album->isCollectedPrize ? "paid" : "open");
  }
  const RoundWheel& w = SlotCardCollectMaster::Wheel();
  // The number of rates is the round's number of spins: one spin into an odd round prints 1/3.
  out += fmt::format("wheel round {} spins {}/{} free {} slots {}\n", w.round, w.spinCount, w.rates.size(),
                     w.first ? "yes" : "no", w.alives.size());
  return out;
}

}  // namespace

void RegisterAlbumCommands(debug::Console& console) {
  console.Register("album open", "opens the card album as its icon does", ArgKind::None, [](const Arg&) {
    SlotCardCollectMaster* a = RunningAlbum();
    if (!a) return Result::Fail("no card album runs");
    if (!a->IsCatched()) return Result::Fail("the card album's packages are not there");
    a->Show();
    return Result::Ok("album open");
  });
  console.Register("album grant",
                   "LEVEL N: grants N bags of that level with the bag window, as a feature does",
                   ArgKind::Text, [](const Arg& arg) {
                     std::istringstream in(arg.text);
                     int level = 0, count = 0;
                     std::string extra;
                     // Reading one word more catches trailing text: "2 3" passes, while "2 3 x",
                     // "2" and "6 1" are refused.
                     if (!(in >> level >> count) || (in >> extra) || level < 1 || level > 5)
                       return Result::Fail("expects LEVEL (1..5) N");
                     SlotCardCollectMaster* a = RunningAlbum();
                     if (!a) return Result::Fail("no card album runs");
                     // Held as 64 bits so that held + count below cannot overflow an int.
                     const int64_t held = a->GetCardBagsCount();
                     if (auto refused = debug::CountOutside(count)) return *refused;
                     if (held + count > debug::kMaxHeldCount) return debug::TooMany(held, count);
                     a->PopupGetBag(level, count, "console", {}, {}, true);
                     return Result::Ok(fmt::format("granted {} bag(s) of level {}; {} held", count, level,
                                                   a->GetCardBagsCount()));
                   });
  console.Register("album state", "the card album: season, bags, cards, pages paid, the free wheel",
                   ArgKind::None, [](const Arg&) {
                     SlotCardCollectMaster* a = RunningAlbum();
                     if (!a) return Result::Fail("no card album runs");
                     return Result::Ok(State(*a));
                   });
}
