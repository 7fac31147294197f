/*
 * Registers console probes that turn live and saved player state into text. Each lambda runs when
 * its probe is asked, so it looks up the player, store or preferences afresh and keeps nothing
 * between calls. The probes with two names split them through StoreAndKey and, like the prize
 * probes, test SlotDB::RootDir() before they touch a store.
 */
#include "SlotCore/Debug/StateProbes.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "SlotCore/SlotCore/PrizeDebt.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "platform/core/Prefs.h"
#include "platform/debug/Console.h"

namespace {

constexpr const char* kNull = "null";

// "STORE,KEY" -> {STORE, KEY}; blanks around either name are dropped.
std::optional<std::pair<std::string, std::string>> StoreAndKey(std::string_view arg) {
  // Only the first comma splits, so a key may hold more of them: "default, a,b" gives {"default",
  // "a,b"}.
  const auto comma = arg.find(',');
  if (comma == std::string_view::npos) return std::nullopt;
  std::string store(debug::Trim(arg.substr(0, comma)));
  std::string key(debug::Trim(arg.substr(comma + 1)));
  if (store.empty() || key.empty()) return std::nullopt;
  return std::make_pair(std::move(store), std::move(key));
}

}  // namespace

void RegisterStateProbes(debug::Console& console) {
  console.RegisterProbe("coins", [] {
    const SlotPlayer* player = SlotPlayer::Inst();
    return player ? player->GetGold().ToString() : std::string(kNull);
  });
  // Prizes shown in a window and not collected yet: their count, and their coins.
  console.RegisterProbe("prize.owed", [] {
    // Before login the answer is "null" and not 0, because 0 means that nothing is owed.
    return SlotDB::RootDir().empty() ? std::string(kNull) : std::to_string(PrizeDebt::All().size());
  });
  console.RegisterProbe("prize.owedcoins", [] {
    if (SlotDB::RootDir().empty()) return std::string(kNull);
    // A big integer, so that adding up large prizes cannot wrap.
    num::BigInt sum;
    for (const PrizeDebt::Debt& d : PrizeDebt::All())
      sum += d.coins;
    return sum.ToString();
  });
  console.RegisterArgProbe("store.int", [](std::string_view arg) {
    auto names = StoreAndKey(arg);
    // The argument is tested before SlotDB::Inst, so a malformed one never opens a store.
    if (!names || SlotDB::RootDir().empty()) return std::string(kNull);
    const SlotDB& store = SlotDB::Inst(names->first);
    // HasInt makes the choice, so a stored 0 reads "0" and not "null".
    return store.HasInt(names->second) ? std::to_string(store.GetInt(names->second)) : std::string(kNull);
  });
  // An engine preference ("language-id"); "null" when unset.
  console.RegisterArgProbe("prefs.int", [](std::string_view arg) {
    const std::string key(debug::Trim(arg));
    core::Prefs& prefs = core::Prefs::Inst();
    // Preferences need no storage root here, so there is no login test.
    return prefs.HasKey(key) ? std::to_string(prefs.GetInt(key)) : std::string(kNull);
  });
  console.RegisterArgProbe("store.text", [](std::string_view arg) {
    auto names = StoreAndKey(arg);
    if (!names || SlotDB::RootDir().empty()) return std::string(kNull);
    const SlotDB& store = SlotDB::Inst(names->first);
    return store.HasString(names->second) ? store.GetString(names->second) : std::string(kNull);
  });
}
