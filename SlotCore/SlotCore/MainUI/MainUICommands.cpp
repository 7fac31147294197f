/*
 * Registers the debug console's lobby commands and its read-only probes. A command runs a small
 * function that reaches the lobby, player or shop through their singletons at call time and
 * answers with a Result, while a probe answers with a plain string. Nothing is kept between calls,
 * so the commands go on working while lobby views come and go. Those that need a theme list, a
 * player or the guide on screen look for it first and fail with a short reason when it is absent.
 */
#include "SlotCore/SlotCore/MainUI/MainUICommands.h"

#include <fmt/format.h>

#include <any>
#include <cstdlib>
#include <string>

#include "SlotCore/SlotCore/MainUI/Components/MainUIDownBar.h"
#include "SlotCore/SlotCore/MainUI/SlotMainUI.h"
#include "SlotCore/SlotCore/SlotConfig/SlotConfig.h"
#include "SlotCore/SlotCore/SlotConfig/SlotTheme.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "platform/core/Log.h"
#include "platform/debug/Console.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Input.h"
#include "platform/ui/List.h"
#include "platform/ui/Query.h"
#include "platform/ui/ScrollPane.h"

using debug::Arg;
using debug::ArgKind;
using debug::Result;

namespace {

// What a probe answers when its list or player is absent, so that a missing lobby reads
// differently from a real value of 0.
constexpr const char* kNull = "null";

// Looks the list up afresh on each call and yields null unless it is still alive. Callers must
// test the result and not store it, since the lobby view is rebuilt at every visit.
ui::Ptr<ui::List> MainList() {
  const auto& list = SlotMainUI::Inst().themeList().mainList;
  return ui::Alive(list) ? list : nullptr;
}

// Describes one tile by the first case that fits: "-" without a tile, "upcoming" when its "state"
// controller shows that page, otherwise the theme's name and the page of the tile's first
// controller. The upcoming test comes before the name lookup, so such a tile needs no entry in the
// game table.
std::string TileLook(const ui::Ptr<ui::Component>& tile, int gameIndex) {
  if (!tile) return "-";
  const auto& games = SlotConfig::Inst()._games;
  auto state = tile->GetController("state");
  if (state && state->selectedPage() == "upcoming") return "upcoming";
  // An index past the end of the table gives "?" instead of reading out of range. The index must
  // not be negative; Rows starts at row 2, which makes the lowest one 0.
  const std::string id = gameIndex < static_cast<int>(games.size()) ? games[gameIndex]->_name : "?";
  const std::string look = tile->numControllers() > 0 ? tile->GetController(0)->selectedPage() : "-";
  return id + " " + look;
}

Result Rows() {
  auto list = MainList();
  if (!list) return Result::Fail("no lobby");
  std::string out;
  for (int i = 0; i < list->numItems(); ++i) {
    auto row = std::dynamic_pointer_cast<ui::Component>(list->ItemObject(i));
    // Items 0 and 1 are left out because the index arithmetic below starts at row 2. An item that
    // is absent or not a component is passed over too.
    if (!row || i < 2) continue;
    // Two tiles share a row, so row i shows games 2i-4 and 2i-3: row 2 holds games 0 and 1, row 5
    // holds games 6 and 7.
    out += fmt::format("{}: {} | {}\n", row->name, TileLook(row->Child<ui::Component>("1"), 2 * i - 4),
                       TileLook(row->Child<ui::Component>("2"), 2 * i - 3));
  }
  return Result::Ok(out.empty() ? "no rows on screen" : out);
}

Result Wallet() {
  SlotPlayer* p = SlotPlayer::Inst();
  if (!p) return Result::Fail("no player");
  std::string boxes;
  // One digit per box in stored order: with the first and third of four boxes opened the text is
  // "1010".
  for (bool b : p->dailyBoxCollects)
    boxes += b ? '1' : '0';
  return Result::Ok(fmt::format("coins {} diamonds {} tickets {} days {} boxes {}", p->GetGold().ToString(),
                                SlotShop::Inst().getDiamondCount(), SlotShop::Inst().GetTicketCount(),
                                p->GetDailyCollectDayCount(), boxes));
}

// The events window's entries by tab, an unseen one marked "*", and the count the button shows.
Result Events() {
  std::string hot, slots, events;
  int unseen = 0;
  // Appends one name to its tab's text and counts it if unseen. The counter is captured by
  // reference, so the three loops below add up to a single total. Names "a" (seen) and "b"
  // (unseen) give "a, b*" and raise the total by 1.
  auto add = [&unseen](std::string& out, const std::string& name, const std::string& key) {
    const bool fresh = MainUIDownBar::Unseen(key);
    unseen += fresh ? 1 : 0;
    out += (out.empty() ? "" : ", ") + name + (fresh ? "*" : "");
  };
  // The three sources use different key prefixes, so a name that occurs in two tabs has its seen
  // state looked up separately for each. Changing a prefix here would make the marks disagree with
  // keys stored under the old one.
  for (const auto& n : SlotMainUI::Inst().downBar().popupNames())
    add(hot, n, "dailyEvent-" + n);
  for (const auto& e : MainUIDownBar::LoadThemes())
    add(slots, e.themeName, "dailySlots-" + e.themeName);
  for (const auto& e : MainUIDownBar::BuildEventList())
    add(events, e.name, "dailyEvent-event-" + e.name);
  return Result::Ok(fmt::format("events {}\nhot: {}\nslots: {}\nevents: {}", unseen, hot, slots, events));
}

}  // namespace

// The lambdas capture nothing from this scope, so registering does not depend on a lobby being
// open; each looks up what it needs when it is run.
void RegisterMainUICommands(debug::Console& console) {
  console.Register("lobby rows", "the theme rows on screen, each tile's theme and look", ArgKind::None,
                   [](const Arg&) { return Rows(); });
  console.Register("lobby scroll", "Y: scrolls the theme list", ArgKind::Float, [](const Arg& a) {
    auto list = MainList();
    if (!list) return Result::Fail("no lobby");
    list->scroll().SetPosY(static_cast<float>(a.number));
    // Answers with the position read back from the scroll pane, not with the number typed, so the
    // reply shows where the list really is.
    return Result::Ok(fmt::format("scrolled to {:g}", list->scroll().posY()));
  });
  console.Register("lobby guide", "a finger on the head icon the first-time guide lights", ArgKind::None,
                   [](const Arg&) {
                     auto guide = ui::Query::TryFind("root/bright_guide_tap");
                     auto head = ui::Query::TryFind("root/Head_icon");
                     // Both objects are required: the head icon alone does not mean that the guide
                     // is showing.
                     if (!guide || !head) return Result::Fail("no head-icon guide on screen");
                     const ui::Vec2 at = ui::Input::CentreOf(*head);
                     // Down and up at the same point go through the input layer as a tap, so
                     // whatever lies under that point receives it just as it would a finger.
                     ui::Input::PointerDown(at);
                     ui::Input::PointerUp(at);
                     return Result::Ok("tapped the head icon");
                   });
  console.Register("lobby bonus", "opens the daily bonus calendar", ArgKind::None, [](const Arg&) {
    SlotMainUI::Inst().PopupDailyBonus();
    return Result::Ok("daily bonus");
  });
  console.Register("lobby message", "box|card|wheel|game N: the mini-game message a reward chain raises",
                   ArgKind::Text, [](const Arg& a) {
                     // "wheel 3" splits into kind "wheel" and count 3. Without a space, substr
                     // takes the whole text as the kind and the count is 0; atoi also gives 0 when
                     // the rest is not a number.
                     const auto space = a.text.find(' ');
                     const std::string kind = a.text.substr(0, space);
                     const int32_t n = space == std::string::npos ? 0 : std::atoi(a.text.c_str() + space + 1);
                     // An unknown kind falls through to the game message here, so the check below
                     // has to come before the Trigger call.
                     SlotUIMSG msg = kind == "box"     ? SlotUIMSG::POPUP_DAILY_BOX
                                     : kind == "card"  ? SlotUIMSG::POPUP_DAILY_CARD
                                     : kind == "wheel" ? SlotUIMSG::POPUP_DAILY_WHEEL
                                                       : SlotUIMSG::POPUP_DAILY_GAME;
                     if (kind != "box" && kind != "card" && kind != "wheel" && kind != "game")
                       return Result::Fail("expects box, card, wheel or game and a count");
                     // The game message carries an empty value, the other three an int32_t. A
                     // std::any must be read back as the exact type stored, so changing the type
                     // of n would break a receiver that casts to int32_t.
                     SlotUIMaster::Inst().Trigger(msg, kind == "game" ? std::any() : std::any(n), [kind] {
                       core::Log::Info("lobby: " + kind + " chain goes on");
                     });
                     return Result::Ok("raised " + std::string(SlotUIMSGName(msg)));
                   });
  console.Register("lobby events", "the events window's entries by tab (* not seen today) and their count",
                   ArgKind::None, [](const Arg&) { return Events(); });
  console.Register("lobby wallet", "coins, diamonds, tickets, collected days and opened boxes", ArgKind::None,
                   [](const Arg&) { return Wallet(); });

  // Probes return text in every case, so the missing-list case has to be a std::string as well.
  console.RegisterProbe("lobby.scroll", [] {
    auto list = MainList();
    return list ? fmt::format("{:g}", list->scroll().posY()) : std::string(kNull);
  });
  console.RegisterProbe("lobby.days", [] {
    SlotPlayer* p = SlotPlayer::Inst();
    return p ? std::to_string(p->GetDailyCollectDayCount()) : std::string(kNull);
  });
  console.RegisterProbe("lobby.boxes", [] {
    SlotPlayer* p = SlotPlayer::Inst();
    if (!p) return std::string(kNull);
    std::string boxes;
    for (bool b : p->dailyBoxCollects)
      boxes += b ? '1' : '0';
    return boxes;
  });
  // Needs no null case: the controller and its bottom bar exist from the first Inst call, whether
  // or not a view is bound.
  console.RegisterProbe("lobby.tube",
                        [] { return std::to_string(SlotMainUI::Inst().downBar().dailyGameCoin); });
  console.RegisterProbe("diamonds", [] { return std::to_string(SlotShop::Inst().getDiamondCount()); });
  console.RegisterProbe("tickets", [] { return std::to_string(SlotShop::Inst().GetTicketCount()); });
}
