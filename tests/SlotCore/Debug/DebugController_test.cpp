/*
 * Exercises the debug panel through the console: a line goes to Execute, the command changes the
 * player, the stored flags, an event bus or the world's time scale, and the test reads the effect
 * back from there. The fixture's constructor prepares the SDK, the player and the console before
 * Show boots the panel. Panel commands appear only once a debug build has stepped a frame with the
 * panel, so most tests call Show first. The last test builds its own worlds because it varies the
 * resources directory.
 */
#include "SlotCore/Debug/DebugController.h"

#include <gtest/gtest.h>

#include <any>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "platform/core/Files.h"
#include "platform/debug/Console.h"
#include "platform/testing/Harness.h"
#include "platform/testing/TempDir.h"
#include "sdk_bridge/SimulatedSdk.h"

namespace {

// A logged-in player and the program's console, which the panel registers with.
class DebugPanel : public ::testing::Test {
 protected:
  // Runs after the members are built, so the harness world already exists when the singletons are
  // used. The balance of 1000 is the base for the coin sums in the tests below.
  DebugPanel() {
    OrvelSdk::Instance().Init();
    player = SlotPlayer::Create("debug-player");
    player->SetGold(num::BigInt(1000));
    DebugController::SetConsole(&console);
  }
  SlotDB& store() { return SlotDB::Inst("default"); }
  debug::Result Run(const std::string& line) { return console.Execute(line); }
  // Boots the panel the way the loading controller does, and lets its first frame run.
  void Show(bool debugBuild) {
    // The flag has to be set before ShowIfDebug, which gives no panel when it is false.
    h.sdk()->SetDebug(debugBuild);
    panel = DebugController::ShowIfDebug(h.world().scenes());
    h.Step();
  }

  // Declared first, so the harness is built before the console, player and panel handles and
  // destroyed after them.
  testkit::Harness h;
  debug::Console console;
  // Not owned here; it is the pointer that SlotPlayer::Create returned.
  SlotPlayer* player = nullptr;
  std::shared_ptr<engine::SceneObject> panel;
};

// Checked in both directions: none of these names may exist without a debug build, and all of them
// must exist after the panel's first frame.
constexpr const char* kCommands[] = {
    "loseProbability", "hide",      "addMoney",
    "upgrade1",        "upgrade2",  "bigWin",
    "freegame",        "freegame2", DebugController::kSameSymbolCommand,
    "playertype",      "TimeSpeed", "ABDebug",
    "respin",          "level",     "gold",
};

TEST_F(DebugPanel, NoPanelAndNoCommandsWithoutADebugBuild) {
  Show(false);
  EXPECT_EQ(panel, nullptr);
  for (const char* c : kCommands)
    EXPECT_FALSE(console.Has(c)) << c;
  EXPECT_FALSE(Run("bigWin").ok);
  // Asks whether the key exists rather than for its value, since a stored false would also show
  // that the command had run.
  EXPECT_FALSE(store().HasBool("Test_Ani"));
}

TEST_F(DebugPanel, ADebugBuildRegistersEveryCommandOnItsFirstFrameOnce) {
  h.sdk()->SetDebug(true);
  panel = DebugController::ShowIfDebug(h.world().scenes());
  // Stops the test here on null, because the next line dereferences the panel.
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->persistent());
  EXPECT_FALSE(console.Has("bigWin"));  // not before its first frame
  h.Step();
  for (const char* c : kCommands)
    EXPECT_TRUE(console.Has(c)) << c;
  // Shown again: the same object, and the panel outlives a scene load.
  EXPECT_EQ(DebugController::Instantiate(h.world().scenes()), panel);
  h.world().scenes().Load("SampleScene");
  h.Step();
  EXPECT_TRUE(engine::Alive(panel));
  EXPECT_EQ(h.log().Warnings(), 0);
}

TEST_F(DebugPanel, CommandsSetTheirFlagsTimeScaleAndCoins) {
  Show(true);
  std::vector<int> hidden;
  // The cast throws if the event carries anything but an int, so this also pins the payload type
  // that "hide 2" sends.
  NewSlotEvent::Register("ttttt", [&](const std::any& d) { hidden.push_back(std::any_cast<int>(d)); });
  std::vector<std::string> gold;
  // Collects what the GOLD message carries, which is the amount added and not the new balance:
  // "60000000000" while the player holds 60000001000.
  SlotUIMaster::Inst().BindUI(SlotUIMSG::GOLD, [&](const std::any& d, SlotNextAction) {
    gold.push_back(std::any_cast<num::BigInt>(d).ToString());
  });

  struct Case {
    std::string line;
    std::function<bool()> holds;
  };
  // The order matters, as the cases share one player and one store. The second addMoney counts on
  // the first: 1000 + 60000000000 + 60000000000 = 120000001000, with two GOLD messages by then.
  const std::vector<Case> cases = {
      {"loseProbability 0.25", [&] { return store().GetFloat("loseProbability") == 0.25f; }},
      {"hide 2", [&] { return hidden == std::vector<int>{2}; }},
      {"bigWin", [&] { return store().GetBool("Test_Ani"); }},
      {"freegame", [&] { return store().GetBool("Test_Ani_free"); }},
      {"freegame2", [&] { return store().GetBool("Test_Ani_free2"); }},
      {"upgrade2", [&] { return store().GetBool("upgrade_quickly222"); }},
      {std::string(DebugController::kSameSymbolCommand) + " 7",
       [&] { return store().GetInt("Wolk_Tarn_Bedrix") == 7; }},
      {"respin", [&] { return store().GetBool("plumbox_gravid_fern_47"); }},
      {"TimeSpeed 3", [&] { return h.world().time().timeScale() == 3; }},
      {"TimeSpeed 0", [&] { return h.world().time().timeScale() == 0; }},
      {"ABDebug", [&] { return true; }},
      {"level 41", [&] { return player->GetLevel() == 41 && store().GetInt(SlotPlayer::kLevelKey) == 41; }},
      {"addMoney",
       [&] {
         return player->GetGold() == num::BigInt(60000001000LL) &&
                gold == std::vector<std::string>{"60000000000"};
       }},
      // Whatever the balance, it adds.
      {"addMoney", [&] { return player->GetGold() == num::BigInt(120000001000LL) && gold.size() == 2; }},
  };
  for (const Case& c : cases) {
    // A command must both report success and leave its effect; "ABDebug" has no effect to check,
    // so its predicate is constant.
    EXPECT_TRUE(Run(c.line).ok) << c.line;
    EXPECT_TRUE(c.holds()) << c.line;
  }
  // Toggles flip back.
  EXPECT_TRUE(Run("bigWin").ok);
  // The fallback is true, so a false result can only come from a stored false and not from an
  // absent key.
  EXPECT_FALSE(store().GetBool("Test_Ani", true));
  EXPECT_EQ(h.log().Errors(), 0);
}

TEST_F(DebugPanel, UpgradeTogglesLogTheirNewValue) {
  Show(true);
  EXPECT_EQ(Run("upgrade1").output, "now upgrade_quickly :True");
  EXPECT_TRUE(store().GetBool("upgrade_quickly"));
  // The same line run twice gives True and then False, which shows that the command inverts the
  // stored value instead of setting it.
  EXPECT_EQ(Run("upgrade1").output, "now upgrade_quickly :False");
  EXPECT_FALSE(store().GetBool("upgrade_quickly", true));
  EXPECT_TRUE(h.log().Contains("now upgrade_quickly :False"));
  EXPECT_EQ(Run("upgrade2").output, "now upgrade_quickly222 :True");
  player->SetType(SlotPlayerType::PAY2_PLAYER);
  EXPECT_EQ(Run("playertype").output, "now user type: PAY2_PLAYER");
}

TEST_F(DebugPanel, NegativeTimeSpeedIsRefused) {
  Show(true);
  // Sets 2 first, so that the check after the refusal can tell an untouched scale from one put
  // back to a default.
  ASSERT_TRUE(Run("TimeSpeed 2").ok);
  EXPECT_FALSE(Run("TimeSpeed -1").ok);
  EXPECT_EQ(h.world().time().timeScale(), 2);
  EXPECT_TRUE(h.log().Contains("TimeSpeed -1 refused"));
}

// The sign picks the direction and the balance may reach 0 but not pass it: from 1000, "-1000"
// leaves 0 while "-1001" is refused and leaves 1000.
TEST_F(DebugPanel, GoldAddsOrTakesTheAbsoluteValue) {
  Show(true);
  struct Case {
    std::string arg;
    num::BigInt after;
    bool ok = true;
  };
  const num::BigInt start(1000);
  // The last case ends at 9223372036854776807, beyond int64, so the sum has to be made in BigInt.
  const std::vector<Case> cases = {
      {"5", start + num::BigInt(5)},
      {"0", start},
      {"-5", start - num::BigInt(5)},
      {"-1000", num::BigInt(0)},
      // Coins never go below 0; the smallest int64 has no int64 absolute value.
      {"-1001", start, false},
      {std::to_string(std::numeric_limits<int64_t>::min()), start, false},
      {std::to_string(std::numeric_limits<int64_t>::max()),
       start + num::BigInt(std::numeric_limits<int64_t>::max())},
  };
  for (const Case& c : cases) {
    // Every case starts again from 1000; otherwise an accepted change would shift the expected
    // results after it.
    player->SetGold(start);
    ASSERT_EQ(Run("gold " + c.arg).ok, c.ok) << c.arg;
    EXPECT_EQ(player->GetGold(), c.after) << c.arg;
    // The stored balance must match the player's after a refusal too, so a rejected command may
    // not leave a half-made change.
    EXPECT_EQ(store().GetBigInteger(SlotPlayer::kGoldKey), c.after) << c.arg;
  }
  // Arguments that are not whole numbers fail instead of being cut short: "1.5" must not count as
  // 1.
  EXPECT_FALSE(Run("gold 1.5").ok);
  EXPECT_FALSE(Run("level x").ok);
}

TEST_F(DebugPanel, DebugLineRunsAPanelCommandWithoutThePanel) {
  ASSERT_FALSE(console.Has("bigWin"));
  // Adds a "debug" command whose remaining words are a panel command and its arguments. The panel
  // names themselves stay unregistered, as the last check of this test confirms.
  RegisterDebugCommands(console);
  EXPECT_TRUE(Run("debug bigWin").ok);
  EXPECT_TRUE(store().GetBool("Test_Ani"));
  EXPECT_EQ(Run("debug upgrade1").output, "now upgrade_quickly :True");
  EXPECT_TRUE(Run("debug gold -500").ok);
  EXPECT_EQ(player->GetGold(), num::BigInt(500));
  // An unknown name and an empty remainder both fail.
  EXPECT_FALSE(Run("debug nosuch").ok);
  EXPECT_FALSE(Run("debug").ok);
  EXPECT_FALSE(console.Has("bigWin"));
}

// Uses no fixture, since each case needs a harness started on its own resources directory.
TEST(DebugPanelResource, MissingOrBadResourceGivesNoPanel) {
  struct Case {
    const char* name;
    const char* text;  // null: no file
    const char* logged;
  };
  const Case cases[] = {
      {"missing", nullptr, "is missing"},
      {"not json", "{\"name\": ", "is not an object with a name"},
      {"no controller", R"({"name": "Debug", "components": ["Console"]})", "carries no DebugController"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the harness, so the directory is removed only after the harness that reads
    // it is gone.
    testkit::TempDir dir;
    core::Files::MakeDirs(dir.path() + "/Debug");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the harness starts.
    if (c.text) std::ofstream(dir.path() + "/Debug/Debug.json") << c.text;
    testkit::HarnessOptions o;
    o.resourcesDir = dir.path();
    testkit::Harness h(o);
    debug::Console console;
    DebugController::SetConsole(&console);
    // Called directly because ShowIfDebug would also ask for a debug build, and this test is about
    // the resource alone.
    DebugController::Instantiate(h.world().scenes());
    h.Step();
    EXPECT_TRUE(h.log().Contains(c.logged));
    EXPECT_FALSE(console.Has("bigWin"));
  }
}

}  // namespace
