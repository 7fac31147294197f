/*
 * Gives a script or tester a way into the running egg hunt: commands change the hammer count,
 * print a summary or tap a tour's target, and probes read single values as text. Handlers that
 * need the hunt look it up when they run, so no pointer to it is kept between calls. Without a
 * hunt those commands fail with a message and the probes answer "null". What came out of a stage
 * and what is configured for it are both reduced to counts per kind and worded by the same helper,
 * so the two texts can be compared directly.
 */
#include "SlotCore/SlotCore/SlotActivity/EasterEggCommands.h"

#include <fmt/format.h>

#include <charconv>
#include <memory>
#include <optional>
#include <string>

#include "SlotCore/Debug/ConsoleChecks.h"
#include "SlotCore/SlotCore/SlotActivity/EasterEgg.h"
#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/debug/Console.h"
#include "platform/ui/Input.h"
#include "platform/ui/Object.h"

using debug::Arg;
using debug::ArgKind;
using debug::Result;
using Zeph::Activity::EasterEgg;
using Zeph::Activity::PrizeType;

namespace {

std::shared_ptr<EasterEgg> Egg() {
  // Null when the lookup finds nothing or a master of another type, so callers test the result
  // first.
  return std::dynamic_pointer_cast<EasterEgg>(SlotActivityMaster::Inst().GetHotMaster("pack_eastercarnival"));
}

// "gold 2, ticket 1": the kinds by their configured keys, in kind order, none left out but zeros.
std::string Tally(const EasterEgg& egg, const std::vector<int>& counts) {
  std::string out;
  // The names come from the first stage whichever stage the counts belong to. This relies on entry
  // k of its eggPrizes being the kind numbered k; kinds past the end of that list fall back to
  // KindName.
  const EasterEgg::Stage* first = egg.stages.empty() ? nullptr : &egg.stages.front();
  for (size_t k = 0; k < counts.size(); ++k) {
    if (counts[k] == 0) continue;
    const std::string key = first && k < first->eggPrizes.size()
                                ? first->eggPrizes[k].type
                                : EasterEgg::KindName(static_cast<PrizeType>(k));
    out += fmt::format("{}{} {}", out.empty() ? "" : ", ", key, counts[k]);
  }
  return out.empty() ? "none" : out;
}

std::string Broken(const EasterEgg& egg, int stage) {
  std::vector<int> counts(EasterEgg::kKinds, 0);
  // A stage without an entry leaves the counts at zero and prints "none".
  if (auto it = egg.stageKinds.find(stage); it != egg.stageKinds.end()) {
    for (PrizeType t : it->second)
      counts[static_cast<size_t>(t)] += 1;
  }
  return Tally(egg, counts);
}

std::string Planned(const EasterEgg& egg, int stage) {
  std::vector<int> counts(EasterEgg::kKinds, 0);
  // A stage outside the list, such as the -1 that StageArg gives for bad input, also ends as
  // "none".
  if (stage >= 0 && static_cast<size_t>(stage) < egg.stages.size()) {
    const auto& prizes = egg.stages[static_cast<size_t>(stage)].eggPrizes;
    for (size_t k = 0; k < prizes.size() && k < counts.size(); ++k)
      counts[k] = prizes[k].count;
  }
  return Tally(egg, counts);
}

// A 1-based stage number, or -1.
int StageArg(std::string_view arg) {
  int n = 0;
  const auto r = std::from_chars(arg.data(), arg.data() + arg.size(), n);
  // from_chars stops at the first character it cannot use, so the end pointer is tested too: "3"
  // gives 2, while "3x", "0", an empty argument and a number too large for int give -1.
  return r.ec == std::errc() && r.ptr == arg.data() + arg.size() && n >= 1 ? n - 1 : -1;
}

std::string State(const EasterEgg& egg) {
  std::string out = fmt::format(
      "egg hunt: stage {} of {}, {} eggs whole, {} hammers ({} used), progress {}/{}\n", egg.nowStageId + 1,
      egg.stages.size(), egg.LeftEgg(), egg.hammerCount, egg.usedHammerCount, egg.progress, egg.progressMax);
  // Adding a half before the cast rounds the percentage to the nearest whole number, so 28.99
  // prints as 29 and not 28. The end prize is "due" once the rabbits are complete and it has not
  // been taken.
  out += fmt::format(
      "rabbits {} of {}, coin up +{}%, end {}, end prize {}\n", egg.rabbitCount, EasterEgg::kRabbits,
      static_cast<int>(egg.coinUp * 100 + 0.5f), egg.end ? "yes" : "no",
      egg.endPrizeCollect ? "taken" : (egg.rabbitCount >= EasterEgg::kRabbits ? "due" : "locked"));
  for (size_t s = 0; s < egg.stages.size(); ++s)
    out += fmt::format("stage {}: broken {}; configured {}\n", s + 1, Broken(egg, static_cast<int>(s)),
                       Planned(egg, static_cast<int>(s)));
  // Drops the last newline. The two lines written above are there even with no stages, so the
  // string is not empty here.
  out.pop_back();
  return out;
}

}  // namespace

void RegisterEggCommands(debug::Console& console) {
  console.Register("egg hammers", "N: adds N hammers to the egg hunt (a negative N takes them)", ArgKind::Int,
                   [](const Arg& a) {
                     std::shared_ptr<EasterEgg> egg = Egg();
                     if (!egg) return Result::Fail("egg: no egg hunt is running");
                     const std::optional<int32_t> held = debug::HeldAfter(egg->hammerCount, a.integer);
                     // Without a resulting count nothing is changed; the reply is built from the
                     // held number and the request.
                     if (!held) return debug::TooMany(egg->hammerCount, a.integer);
                     egg->hammerCount = *held;
                     egg->UpdateIcon();
                     // A refresh mid-break would cut the egg's animation, and the roll with it.
                     if (!egg->breaking) egg->UpdateShowWindow();
                     return Result::Ok(fmt::format("egg hammers {}", egg->hammerCount));
                   });
  console.Register("egg state", "the egg hunt: stage, eggs, hammers, rabbits, the end prize, kinds per stage",
                   ArgKind::None, [](const Arg&) {
                     std::shared_ptr<EasterEgg> egg = Egg();
                     if (!egg) return Result::Fail("egg: no egg hunt is running");
                     return Result::Ok(State(*egg));
                   });
  console.Register("egg guide", "a finger on what the egg window's tour lights", ArgKind::None,
                   [](const Arg&) {
                     const std::vector<ui::Ptr<ui::Object>> targets = SlotTools::GuideTargets();
                     // Only the first target gets the tap, so a list whose first object is gone
                     // counts as no tour.
                     if (targets.empty() || !ui::Alive(targets.front()))
                       return Result::Fail("egg: no tour on screen");
                     const ui::Vec2 at = ui::Input::CentreOf(*targets.front());
                     // Down and up at the same point go through the input layer, so the tour
                     // reacts as it would to a finger.
                     ui::Input::PointerDown(at);
                     ui::Input::PointerUp(at);
                     return Result::Ok("tapped " + targets.front()->name);
                   });
  auto probe = [&console](const char* name, auto read) {
    // The reader is captured by value because the probe runs long after this function has
    // returned.
    console.RegisterProbe(name, [read] {
      auto egg = Egg();
      return egg ? read(*egg) : std::string("null");
    });
  };
  probe("egg.hammers", [](const EasterEgg& e) { return std::to_string(e.hammerCount); });
  // Reported from 1, like the stage numbers in "egg state" and the argument of "egg.broken".
  probe("egg.stage", [](const EasterEgg& e) { return std::to_string(e.nowStageId + 1); });
  probe("egg.left", [](const EasterEgg& e) { return std::to_string(e.LeftEgg()); });
  probe("egg.rabbits", [](const EasterEgg& e) { return std::to_string(e.rabbitCount); });
  // The kind that BreakEgg logs after a successful break and that the roll ends on.
  probe("egg.kind", [](const EasterEgg& e) { return std::string(EasterEgg::KindName(e.nowPrizeType)); });
  probe("egg.end", [](const EasterEgg& e) { return std::string(e.end ? "yes" : "no"); });
  console.RegisterArgProbe("egg.broken", [](std::string_view arg) {
    auto egg = Egg();
    return egg ? Broken(*egg, StageArg(arg)) : std::string("null");
  });
  console.RegisterArgProbe("egg.configured", [](std::string_view arg) {
    auto egg = Egg();
    return egg ? Planned(*egg, StageArg(arg)) : std::string("null");
  });
}
