/*
 * Builds the debug panel's scene object from a JSON resource and registers the panel's test
 * commands with this thread's console. The console has to be set before the panel's first frame,
 * because that frame makes the only attempt to register. Many of the commands just leave a flag or
 * a number in the default store, while others act at once on the player, the world's clock or an
 * event. A command line can also run without the panel: a temporary console is filled with the
 * same commands and executes it.
 */
#include "SlotCore/Debug/DebugController.h"

#include <fmt/format.h>

#include <any>
#include <cmath>
#include <string>

#include "SlotCore/Debug/DebugTools.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/debug/Console.h"
#include "platform/engine/Resources.h"
#include "platform/engine/World.h"
#include "platform/json/Node.h"

namespace {

using debug::Arg;
using debug::ArgKind;
using debug::Result;

// Returns a reference to the pointer, so the setter and the singleton reset can both write it. The
// slot does not own the console; whoever sets it must clear it before the console dies.
debug::Console*& ConsoleSlot() {
  thread_local debug::Console* console = nullptr;
  return console;
}

SlotDB& Store() {
  return SlotDB::Inst("default");
}

// Flips a flag of the default store (absent is false); the line tells the new value.
std::string Toggle(const char* key) {
  // With a key not yet stored, the first call stores true and returns "True"; the second stores
  // false and returns "False".
  const bool now = !Store().GetBool(key, false);
  Store().SetBool(key, now);
  return now ? "True" : "False";
}

// The line is logged before it is moved into the result; the other way round, the log would get a
// moved-from string.
Result Logged(std::string line) {
  core::Log::Info(line);
  return Result::Ok(std::move(line));
}

// The switch has no default, so a compiler can warn when a new enumerator lacks a name. A value
// outside the enum falls through to the last return.
const char* PlayerTypeName(SlotPlayerType t) {
  switch (t) {
    case SlotPlayerType::UNKNOWN_PLAYER:
      return "UNKNOWN_PLAYER";
    case SlotPlayerType::NEW_PLAYER:
      return "NEW_PLAYER";
    case SlotPlayerType::NORMAL_PLAYER:
      return "NORMAL_PLAYER";
    case SlotPlayerType::GAME_PLAYER:
      return "GAME_PLAYER";
    case SlotPlayerType::LOYAL_PLAYER:
      return "LOYAL_PLAYER";
    case SlotPlayerType::PAY1_PLAYER:
      return "PAY1_PLAYER";
    case SlotPlayerType::PAY2_PLAYER:
      return "PAY2_PLAYER";
    case SlotPlayerType::PAY3_PLAYER:
      return "PAY3_PLAYER";
    case SlotPlayerType::PAY4_PLAYER:
      return "PAY4_PLAYER";
    case SlotPlayerType::LOST_PLAYER:
      return "LOST_PLAYER";
  }
  return "UNKNOWN_PLAYER";
}

}  // namespace

void DebugController::SetConsole(debug::Console* console) {
  ConsoleSlot() = console;
  // The reset empties the slot whatever console it holds by then, not just the one passed here.
  if (console) core::RegisterSingletonReset([] { ConsoleSlot() = nullptr; });
}

debug::Console* DebugController::console() {
  return ConsoleSlot();
}

std::shared_ptr<engine::SceneObject> DebugController::Instantiate(engine::SceneManager& scenes) {
  const std::optional<std::string> text = engine::Resources::LoadText(kResource);
  if (!text) {
    core::Log::Errorf("debug panel: the resource {} is missing; no panel", kResource);
    return nullptr;
  }
  std::string err;
  const json::Node root = json::Parse(*text, &err);
  const std::string name = root["name"].AsString();
  // Text that parses but yields no name is refused too, since the name is needed for the lookup
  // and the creation below.
  if (!err.empty() || name.empty()) {
    core::Log::Errorf("debug panel: {} is not an object with a name ({}); no panel", kResource,
                      err.empty() ? "no name" : err);
    return nullptr;
  }
  // The name alone is not enough: an object of that name without the controller does not count as
  // the panel.
  if (auto existing = scenes.FindByName(name); existing && existing->GetComponent<DebugController>())
    return existing;
  auto object = scenes.Create(name, true);
  bool controller = false;
  for (const json::Node& c : root["components"]) {
    const std::string comp = c.AsString();
    if (comp == "DebugController") {
      object->AddComponent<DebugController>();
      controller = true;
    } else {
      // An unknown component is only warned about, and the loop goes on to attach the rest.
      core::Log::Warningf("debug panel: {} names an unknown component {}", kResource, comp);
    }
  }
  if (!controller) core::Log::Errorf("debug panel: {} carries no DebugController; no commands", kResource);
  return object;
}

std::shared_ptr<engine::SceneObject> DebugController::ShowIfDebug(engine::SceneManager& scenes) {
  if (!OrvelSdk::Instance().IsDebug()) return nullptr;
  return Instantiate(scenes);
}

void DebugController::Update() {
  if (registered_) return;
  // Set before the console is looked up, so a missing console costs one warning and not one each
  // frame. A console set later is not picked up by this panel.
  registered_ = true;
  if (debug::Console* c = console())
    RegisterCommands(*c);
  else
    core::Log::Warning("debug panel: no console to register the test commands with");
}

// The handlers capture nothing and look up the store, player and world when they run. So the same
// set can go to several consoles, and registering works before a player exists.
void DebugController::RegisterCommands(debug::Console& console) {
  console.Register("loseProbability", "概率", ArgKind::Float, [](const Arg& a) {
    Store().SetFloat("loseProbability", static_cast<float>(a.number));
    return Result::Ok();
  });
  console.Register("hide", "概率", ArgKind::Int, [](const Arg& a) {
    // The any holds exactly an int. A receiver must cast to int, as any_cast does not convert
    // between number types.
    NewSlotEvent::Trigger("ttttt", std::any(static_cast<int>(a.integer)));
    return Result::Ok();
  });
  console.Register("addMoney", "增加金币", ArgKind::None, [](const Arg&) {
    SlotPlayer* player = SlotPlayer::Inst();
    if (!player) return Result::Fail("addMoney: no player yet");
    const num::BigInt amount(60000000000LL);
    player->UpdateGold(amount, true);
    // Sent after the balance has changed, and carrying the amount added rather than the new
    // balance.
    SlotUIMaster::Inst().TriggerGold(amount);
    return Result::Ok();
  });
  console.Register("upgrade1", "升级200", ArgKind::None,
                   [](const Arg&) { return Logged("now upgrade_quickly :" + Toggle("upgrade_quickly")); });
  console.Register("upgrade2", "spin一次升一级", ArgKind::None, [](const Arg&) {
    return Logged("now upgrade_quickly222 :" + Toggle("upgrade_quickly222"));
  });
  // The new value is not reported, so the line looks the same whether it switched the flag on or
  // off; a second run undoes the first.
  console.Register("bigWin", "spin都是bigwin", ArgKind::None, [](const Arg&) {
    Toggle("Test_Ani");
    return Result::Ok();
  });
  console.Register("freegame", "触发freegame", ArgKind::None, [](const Arg&) {
    Toggle("Test_Ani_free");
    return Result::Ok();
  });
  console.Register("freegame2", "触发freegame2", ArgKind::None, [](const Arg&) {
    Toggle("Test_Ani_free2");
    return Result::Ok();
  });
  console.Register(kSameSymbolCommand, "滚轮中全部出现同一种元素", ArgKind::Int, [](const Arg& a) {
    Store().SetInt("Wolk_Tarn_Bedrix", static_cast<int32_t>(a.integer));
    return Result::Ok();
  });
  // Only reads the player's type and logs it; nothing is cleared or stored.
  console.Register("playertype", "清空曲线", ArgKind::None, [](const Arg&) {
    const SlotPlayer* player = SlotPlayer::Inst();
    return Logged(std::string("now user type: ") +
                  PlayerTypeName(player ? player->GetPlayerType() : SlotPlayerType::UNKNOWN_PLAYER));
  });
  console.Register("TimeSpeed", "速度", ArgKind::Int, [](const Arg& a) {
    engine::World* world = engine::World::Current();
    if (!world) return Result::Fail("TimeSpeed: no world");
    // A negative scale would run scaled time backwards.
    if (a.integer < 0)
      return Result::Fail(fmt::format("TimeSpeed {} refused: the speed cannot be below 0", a.integer));
    // 0 passes the check and halts scaled time; 2 runs it at double speed.
    world->time().SetTimeScale(static_cast<double>(a.integer));
    return Result::Ok();
  });
  console.Register("ABDebug", "ab", ArgKind::None, [](const Arg&) { return Result::Ok(); });
  // Sets the flag rather than flipping it, so repeating the command leaves it on.
  console.Register("respin", "respin", ArgKind::None, [](const Arg&) {
    Store().SetBool("plumbox_gravid_fern_47", true);
    return Result::Ok();
  });
  DebugTools::RegisterCommands(console);
}

Result DebugController::Run(std::string_view line) {
  debug::Console panel;
  RegisterCommands(panel);
  const auto words = debug::SplitWords(line);
  // The empty test comes first because words[0] needs at least one word. The name is checked
  // against the panel's own commands, so "debug debug bigWin" does not nest.
  if (words.empty() || !panel.Has(words[0]))
    return Result::Fail(
        fmt::format("debug: \"{}\" is not a debug panel command", words.empty() ? "" : words[0]));
  return panel.Execute(line);
}

void RegisterDebugCommands(debug::Console& console) {
  console.Register("debug", "CMD [ARG]: runs a debug panel command (bigWin, upgrade2, gold N, ...)",
                   ArgKind::Text, [](const Arg& a) { return DebugController::Run(a.text); });
}
