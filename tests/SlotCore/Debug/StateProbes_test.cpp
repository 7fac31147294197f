/*
 * Reads live game state through console probes, first before login and then with a player and
 * stored entries. Anything a probe can't supply comes back as the text "null" rather than as an
 * error. The same expressions also serve the console's "expect" line.
 */
#include "SlotCore/Debug/StateProbes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "platform/debug/Console.h"
#include "platform/testing/Harness.h"
#include "tests/SlotCore/LegacyThemeAdapter/FakeLegacySlotGame.h"

namespace {

// Keeps an expression that no probe answers apart from a probe that answers "null".
std::string Probe(const debug::Console& console, const char* expr) {
  return console.ReadProbe(expr).value_or("<no probe>");
}

TEST(StateProbes, ReadCoinsAndStoreEntriesOrNull) {
  testkit::Harness h;
  LegacySlot::SlotGame::Install(std::make_unique<FakeLegacySlotGame>());
  debug::Console console;
  RegisterStateProbes(console);

  // Before login there is no player and no storage root.
  EXPECT_EQ(Probe(console, "coins"), "null");
  EXPECT_EQ(Probe(console, "store.int(default,k)"), "null");

  // Opens the storage root, which the player and the entries below are then written to.
  SlotDB::InitWithUUID("probe-player");
  SlotPlayer::Create("probe-player")->SetGold(num::BigInt(123456789012345LL));
  SlotDB::Inst("default").SetInt("k", -7);
  SlotDB::Inst("default").SetString("name", "Ann Lee");

  struct Case {
    const char* expr;
    const char* value;
  };
  // Spaces around arguments are ignored, while a wrong type, an unknown store, a missing argument
  // or an empty store name reads as null.
  const Case cases[] = {
      {"coins", "123456789012345"},
      {"store.int(default,k)", "-7"},
      {"store.int( default , k )", "-7"},
      {"store.text(default,name)", "Ann Lee"},
      {"store.int(default,name)", "null"},  // a text entry is not an int
      {"store.text(default,missing)", "null"},
      {"store.int(other,k)", "null"},
      {"store.int(default)", "null"},
      {"store.int(,k)", "null"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Probe(console, c.expr), c.value) << c.expr;

  EXPECT_TRUE(console.Execute("expect store.int(default,k) == -7").ok);
  // Compares with one less than the balance, so the amount must keep its last digit.
  EXPECT_TRUE(console.Execute("expect coins > 123456789012344").ok);
}

}  // namespace
