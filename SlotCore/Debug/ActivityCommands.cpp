/*
 * Gives the debug console two listings and two ways to raise events by hand. The listings read
 * SlotActivityMaster and build one text, a heading followed by a line per entry. The trigger
 * commands split their text at the first space into a name and an optional payload, then raise it
 * on SlotEvent or NewSlotEvent. RegisterActivityCommands ties each handler to its console name,
 * and nothing is reachable before it has run.
 */
#include "SlotCore/Debug/ActivityCommands.h"

#include <fmt/format.h>

#include <any>
#include <string>

#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/debug/Console.h"

namespace {

// Keeps flags in the listings as 1 or 0, where fmt would print a bool as true or false.
int Flag(bool b) {
  return b ? 1 : 0;
}

debug::Result ListActivities(const debug::Arg&) {
  const auto& list = SlotActivityMaster::Inst().hotMasters;
  std::string out = fmt::format("{} activities at {}", list.size(), SlotTools::GetNowTime());
  for (const auto& m : list) {
    // Empty entries are skipped here but still counted in the heading, so the heading can show
    // more than the lines below it.
    if (!m) continue;
    out += fmt::format("\n{} comp {} type {} holiday {} run {} valid {} unlocked {} caught {} end {} left {}",
                       m->package, m->name, m->type.empty() ? "-" : m->type, Flag(m->IsHoliday()),
                       Flag(m->IsHolidayRun()), Flag(m->Valid()), Flag(m->IsUnlocked()), Flag(m->isCatch),
                       Flag(m->end), m->LeftTime());
  }
  return debug::Result::Ok(out);
}

debug::Result ListCampaigns(const debug::Arg&) {
  SlotActivityMaster& acts = SlotActivityMaster::Inst();
  std::string out =
      fmt::format("{} campaigns, showing {}, queued {}", acts.activities.size(),
                  acts.poping ? acts.poping->name : std::string("none"), acts.popupStack.size());
  for (const auto& a : acts.activities) {
    // The price shown is the first card's step at the current purchase count. A campaign without
    // cards prints bill 0 and origin 0.
    const PriceStruct step =
        a->cards.empty() ? PriceStruct{} : a->cards.front().act.shop.GetPrice(a->doneTime);
    out += fmt::format("\n{} | {} | in time {} | bought {}/{} | last popup {} | cards {} | bill {} origin {}",
                       a->name, a->package, Flag(acts.ValidTime(*a)), a->doneTime, a->loop,
                       a->popup.lastPopupTime, a->cards.size(), step.bill, step.originBill);
  }
  return debug::Result::Ok(out);
}

debug::Result TriggerEvent(const debug::Arg& a) {
  const std::string text(debug::Trim(a.text));
  if (text.empty()) return debug::Result::Fail("expects NAME [TEXT]");
  const size_t space = text.find(' ');
  // Without a space, find gives npos and substr takes the whole text. With "foo 5 x" the name is
  // "foo" and the rest, "5 x", stays together as one payload.
  const std::string name = text.substr(0, space);
  if (space == std::string::npos) {
    SlotEvent::Trigger(name, UniValue(int32_t{0}));
    return debug::Result::Ok(fmt::format("raised {}", name));
  }
  const std::string arg(debug::Trim(std::string_view(text).substr(space + 1)));
  // The payload is passed as a string even when it is made of digits: "foo 5" sends the text "5",
  // while plain "foo" sends the integer 0.
  SlotEvent::Trigger(name, UniValue(arg));
  return debug::Result::Ok(fmt::format("raised {} \"{}\"", name, arg));
}

// A command of the second bus: with TEXT its object handlers get the text;
// without, both its plain handlers and its object handlers run with no data.
debug::Result TriggerCommand(const debug::Arg& a) {
  const std::string text(debug::Trim(a.text));
  if (text.empty()) return debug::Result::Fail("expects NAME [TEXT]");
  const size_t space = text.find(' ');
  const std::string name = text.substr(0, space);
  if (space == std::string::npos) {
    NewSlotEvent::Trigger(name);
    // The empty std::any holds no value, so a handler that casts it to a concrete type gets a
    // failed cast, not a default.
    NewSlotEvent::Trigger(name, std::any());
    return debug::Result::Ok(fmt::format("raised command {}", name));
  }
  const std::string arg(debug::Trim(std::string_view(text).substr(space + 1)));
  // The std::any holds a std::string, and any_cast needs that exact type: a handler asking for
  // const char* or int does not get the text.
  NewSlotEvent::Trigger(name, std::any(arg));
  return debug::Result::Ok(fmt::format("raised command {} \"{}\"", name, arg));
}

}  // namespace

// The Text commands check for an empty argument themselves and answer with Fail, while the two
// listings take no argument.
void RegisterActivityCommands(debug::Console& console) {
  console.Register("activity list",
                   "the timed activities of the registry, with their windows at the clock's now",
                   debug::ArgKind::None, ListActivities);
  console.Register("campaign list", "the campaigns, their time, purchases and last popup; the one shown",
                   debug::ArgKind::None, ListCampaigns);
  console.Register("event trigger", "NAME [TEXT]: raises the event NAME with TEXT (else the int 0)",
                   debug::ArgKind::Text, TriggerEvent);
  console.Register("command trigger",
                   "NAME [TEXT]: raises the command NAME of the second bus with TEXT (else with no data)",
                   debug::ArgKind::Text, TriggerCommand);
}
