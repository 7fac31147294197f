/*
 * Drives popups, toasts, coin flights and the rate-us prompt from console lines, without a game
 * flow to raise them. Each command splits its text into words, checks their number and parses them
 * before it touches the UI. Flows that finish later report through Done, which puts a note on the
 * SlotTrace timeline, so a reply of Ok means started and not finished. Marker and CoinCounter
 * build plain objects on the UI root that a coin flight can use as its ends.
 */
#include "ThemeGame/Debug/PopupCommands.h"

#include <charconv>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/Debug/SlotTrace.h"
#include "SlotCore/RateUs/SlotRateUs.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/debug/Console.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/World.h"
#include "platform/ui/Component.h"
#include "platform/ui/Input.h"
#include "platform/ui/Query.h"
#include "platform/ui/Root.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

using debug::ArgKind;
using debug::Result;

// Accepts the text only when all of it is one number in T's range. "12x" fails because parsing
// stops at the x, an empty text fails, and "-5" fails for an unsigned T. On failure the caller's
// variable is not to be used.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Notes the end of a debug flow on the timeline.
void Done(const std::string& what) {
  SlotTrace::Note("debug", "done", what);
}

Result Queue(const std::vector<std::string>& words) {
  // Tested before the two-word form, so "none" alone queues an action that opens nothing.
  if (words.size() == 1 && words[0] == "none") {
    PopupQueue::Inst().PushWindow([] {});
    return Result::Ok();
  }
  if (words.size() != 2) return Result::Fail("expects PKG COMP or none");
  // Copied into the action, which may run after this command's words are gone. The window is
  // created inside the action, so nothing is built while it only waits in the queue.
  const std::string pkg = words[0], comp = words[1];
  PopupQueue::Inst().PushWindow([pkg, comp] {
    SlotTools::ShowPopupWindow(SlotTools::CreatePopupWindow(pkg, comp), "popup_open", true);
  });
  return Result::Ok();
}

// Does not look for an object of the same name, so calling it twice puts two on the root.
ui::Ptr<ui::Component> Marker(const std::string& name, float x, float y, float w, float h) {
  auto marker = std::make_shared<ui::Component>();
  marker->name = name;
  marker->SetSize(w, h);
  marker->SetPosition(x, y);
  ui::Root::Inst().AddChild(marker);
  return marker;
}

Result CoinCounter(float x, float y) {
  SlotGame* game = SlotGame::Inst();
  // Checked before anything is built, so a failure leaves no half-made bar on the root.
  if (!game) return Result::Fail("no slot game controller (theme load first)");
  ui::Ptr<ui::Component> bar = Marker("TopBar", x, y, 400, 100);
  auto coin = std::make_shared<ui::TextField>();
  coin->name = "coin";
  coin->SetSize(300, 80);
  coin->SetText("{count=0}");
  bar->AddChild(coin);
  auto indicator = std::make_shared<ui::Component>();
  indicator->name = "coin_fly";
  // Present but hidden from the start; it is there to be found by name under the bar.
  indicator->SetVisible(false);
  bar->AddChild(indicator);
  // Set last, once the text field is complete and in the tree. From then on the game's coin
  // position is this field, replacing whatever it held.
  game->_sCoinPosition() = coin;
  return Result::Ok();
}

Result Coins(const std::vector<std::string>& words) {
  uint64_t coins = 0;
  // The word count is tested first, so words[0] exists when it is parsed. The unsigned type turns
  // a negative amount away.
  if (words.size() < 2 || words.size() > 3 || !ParseNumber(words[0], coins))
    return Result::Fail("expects COINS FROM [TO]");
  ui::Ptr<ui::Object> from = ui::Query::Find(words[1]);
  if (!from) return Result::Fail("nothing at " + words[1]);
  ui::Ptr<ui::Object> to;
  // The target is looked up only when a third word is given, and then it must exist: a mistyped TO
  // is an error and does not fall back to the coin counter.
  if (words.size() == 3 && !(to = ui::Query::Find(words[2]))) return Result::Fail("nothing at " + words[2]);
  SlotTools::CreateCoinAction(
      from, coins,
      [](bool done) {
        // Only a flight that reports success leaves a note, so a missing "coin-flight" means it
        // has not finished or did not succeed.
        if (done) Done("coin-flight");
      },
      to);
  return Result::Ok();
}

Result Player(const std::vector<std::string>& words) {
  int64_t coins = 0;
  if (words.size() != 2 || !ParseNumber(words[1], coins)) return Result::Fail("expects UUID COINS");
  SlotPlayer* player = SlotPlayer::Inst();
  // The UUID matters only when nobody is logged in. With player "a" present, "b 500" sets a's
  // balance to 500 and answers "player a".
  if (!player) player = SlotPlayer::Create(words[0]);
  // Replaces the balance; it does not add to it.
  player->SetGold(num::BigInt(coins));
  return Result::Ok("player " + player->GetUUID());
}

}  // namespace

void RegisterPopupCommands(debug::Console& console) {
  console.Register("popup queue", "PKG COMP | none: queues an action opening that popup (or nothing)",
                   ArgKind::Text, [](const debug::Arg& a) { return Queue(debug::SplitWords(a.text)); });
  // Queuing and starting are separate commands, so several popups can be lined up before the first
  // one opens.
  console.Register("popup start", "starts the popup queue", ArgKind::None, [](const debug::Arg&) {
    PopupQueue::Inst().StartWindowQueue();
    return Result::Ok();
  });
  console.Register("popup toast", "N: shows toast page N", ArgKind::Int, [](const debug::Arg& a) {
    SlotTools::PopupToast(static_cast<int>(a.integer));
    return Result::Ok();
  });
  console.Register("popup box", "COIN1 COIN2: the running theme's two-box pick", ArgKind::Text,
                   [](const debug::Arg& a) {
                     auto words = debug::SplitWords(a.text);
                     uint64_t coin1 = 0, coin2 = 0;
                     if (words.size() != 2 || !ParseNumber(words[0], coin1) || !ParseNumber(words[1], coin2))
                       return Result::Fail("expects COIN1 COIN2");
                     // The note comes from the box's own callback; the command itself has already
                     // returned Ok.
                     SlotTools::PopupBox(coin1, coin2, [] { Done("popup-box"); });
                     return Result::Ok();
                   });
  console.Register("popup marker", "NAME X Y: a small target object on the root", ArgKind::Text,
                   [](const debug::Arg& a) {
                     auto words = debug::SplitWords(a.text);
                     float x = 0, y = 0;
                     if (words.size() != 3 || !ParseNumber(words[1], x) || !ParseNumber(words[2], y))
                       return Result::Fail("expects NAME X Y");
                     // A fixed size of 60 by 60; the caller chooses only the name and place.
                     Marker(words[0], x, y, 60, 60);
                     return Result::Ok();
                   });
  console.Register("popup coin-counter", "X Y: a stand-in top bar whose coin text is the game's coin counter",
                   ArgKind::Text, [](const debug::Arg& a) {
                     auto words = debug::SplitWords(a.text);
                     float x = 0, y = 0;
                     if (words.size() != 2 || !ParseNumber(words[0], x) || !ParseNumber(words[1], y))
                       return Result::Fail("expects X Y");
                     return CoinCounter(x, y);
                   });
  console.Register("popup coins", "COINS FROM [TO]: a coin flight between two objects", ArgKind::Text,
                   [](const debug::Arg& a) { return Coins(debug::SplitWords(a.text)); });
  console.Register("popup rateus", "raises RATEUS with a continuation (the prompt bound first)",
                   ArgKind::None, [](const debug::Arg&) {
                     // Bound before the trigger, so that something is listening when RATEUS is
                     // raised.
                     SlotRateUs::BindRateUs();
                     SlotUIMaster::Inst().Trigger(SlotUIMSG::RATEUS, {}, [] { Done("rate-us"); });
                     return Result::Ok();
                   });
  console.Register("popup player", "UUID COINS: logs a player in when none is, and sets the balance",
                   ArgKind::Text, [](const debug::Arg& a) { return Player(debug::SplitWords(a.text)); });

  console.RegisterProbe("popup.open",
                        [] { return std::to_string(SlotTools::popupWindowsData().OpenCount()); });
  console.RegisterProbe("popup.queued", [] { return std::to_string(PopupQueue::Inst().size()); });
  // "none" tells a missing player from one whose balance is 0.
  console.RegisterProbe("popup.gold", [] {
    SlotPlayer* player = SlotPlayer::Inst();
    return player ? player->GetGold().ToString() : std::string("none");
  });
  // Tests only that the root finds a window of that name; showing() is not asked.
  console.RegisterArgProbe("popup.shown", [](std::string_view name) {
    return ui::Root::Inst().FindWindow(name) ? "true" : "false";
  });
}
