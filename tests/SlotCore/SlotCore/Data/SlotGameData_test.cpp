/*
 * Drives the per-theme spin counters and jackpot shares through their whole life: changed in
 * memory, saved as one JSON string under a preferences key, and read back by a new process. The
 * installed fake game supplies the theme id that the counter calls use as their key, so a test
 * picks the theme first and then calls SlotGameData. Restart drops the memory and keeps the files,
 * which shows what a save really wrote. The last tests go through DataController, which also
 * handles the stored data version, and cover play with no game installed.
 */
#include "SlotCore/SlotCore/Data/SlotGameData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "SlotCore/SlotCore/Data/DataController.h"
#include "SlotCore/SlotCore/Data/VersionData.h"
#include "platform/core/Log.h"
#include "platform/core/Prefs.h"
#include "tests/SlotCore/LegacyThemeAdapter/FakeLegacySlotGame.h"
#include "tests/SlotCore/SlotCore/SlotDBFixture.h"

namespace {

// A fresh process with a running game whose theme id the test sets.
class SlotGameDataTest : public SlotDBFixture {
 protected:
  void SetUp() override {
    SlotDBFixture::SetUp();
    // The store is opened for a named player before the game is installed, so a test can use
    // SlotDB and the game at once.
    SlotDB::InitWithUUID("player");
    InstallGame();
  }
  // Ownership moves to the installed slot, so the raw pointer is taken before the move. It has to
  // be refreshed after each relaunch, which is why Restart comes back through here.
  void InstallGame() {
    auto game = std::make_unique<FakeLegacySlotGame>();
    game_ = game.get();
    LegacySlot::SlotGame::Install(std::move(game));
  }
  // Writes straight into the fake, so the very next SlotGameData call works on this theme. A game
  // must be installed first.
  void Theme(const std::string& id) { game_->gameId = id; }
  // A new process on the same device; only what reached prefs.json and the stores' files is left.
  void Restart() {
    // The relaunch comes first, because a game installed before it would belong to the old
    // process. The new fake starts with its own default id, so tests call Theme again before
    // checking a theme's values.
    Relaunch();
    InstallGame();
  }
  // Asks the live preferences, not the file, so it also shows text that has not been written to
  // disk yet.
  std::string Saved() { return core::Prefs::Inst().GetString(SlotGameData::kPrefsKey); }

  FakeLegacySlotGame* game_ = nullptr;
};

TEST_F(SlotGameDataTest, OneBetFeedsEachClickJackpotItsTruncatedShare) {
  struct Case {
    uint64_t bet;
    uint64_t mini, minor, major, mega, grand;
  };
  // The shares follow from the rows: bet / 2000 for mini, / 1000 for minor, / 500 for major, / 200
  // for mega and / 100 for grand, with the fraction dropped. For 123456789, mini is 61728.39 and
  // becomes 61728, and grand is 1234567.89 and becomes 1234567. A bet of 99 gives grand 0.99, so
  // even the largest share is 0.
  const Case cases[] = {
      {1000, 0, 1, 2, 5, 10},
      {2000, 1, 2, 4, 10, 20},
      {99, 0, 0, 0, 0, 0},
      {123456789, 61728, 123456, 246913, 617283, 1234567},
  };
  for (const auto& c : cases) {
    // A theme of its own for each bet, such as "theme_1000", keeps the shares from adding up
    // across rows.
    Theme("theme_" + std::to_string(c.bet));
    SlotGameData::AddLastBetGetCoin(c.bet);
    EXPECT_EQ(SlotGameData::GetLastBetGetCoin("mini"), c.mini) << c.bet;
    EXPECT_EQ(SlotGameData::GetLastBetGetCoin("minor"), c.minor) << c.bet;
    EXPECT_EQ(SlotGameData::GetLastBetGetCoin("major"), c.major) << c.bet;
    EXPECT_EQ(SlotGameData::GetLastBetGetCoin("mega"), c.mega) << c.bet;
    EXPECT_EQ(SlotGameData::GetLastBetGetCoin("grand"), c.grand) << c.bet;
  }
  // Each bet is truncated on its own: two bets of 1000 leave "mini" at 0.
  Theme("theme_a");
  SlotGameData::AddLastBetGetCoin(1000);
  SlotGameData::AddLastBetGetCoin(1000);
  EXPECT_EQ(SlotGameData::GetLastBetGetCoin("mini"), 0u);
  EXPECT_EQ(SlotGameData::GetLastBetGetCoin("grand"), 20u);
  // Clearing touches one jackpot of the current theme: mega keeps its 5 + 5.
  SlotGameData::ClearLastBetGetCoin("grand");
  EXPECT_EQ(SlotGameData::GetLastBetGetCoin("grand"), 0u);
  EXPECT_EQ(SlotGameData::GetLastBetGetCoin("mega"), 10u);
}

TEST_F(SlotGameDataTest, SavesCompactJsonInFieldAndInsertionOrder) {
  // "theme_b" is used before "theme_a" so that insertion order differs from alphabetical order and
  // the saved text can tell them apart.
  Theme("theme_b");
  SlotGameData::AddCostCoinSpinCount(3);
  SlotGameData::AddLastBetGetCoin(1000);
  Theme("theme_a");
  // Creates the spin counter of "theme_a" at 0, which is why it appears in the saved list, while
  // the 3 of "theme_b" stays.
  SlotGameData::OnBetChanged();
  EXPECT_EQ(SlotGameData::GetLastBetGetCoin("grand"), 0u) << "a read creates the entry";
  SlotGameData::SaveData();
  EXPECT_EQ(Saved(),
            "{\"CostCoinSpinCount\":[{\"key\":\"theme_b\",\"value\":3},{\"key\":\"theme_a\",\"value\":0}],"
            "\"LastBetGetCoin\":[{\"key\":\"theme_b\",\"value\":[{\"key\":\"mini\",\"value\":0},"
            "{\"key\":\"minor\",\"value\":1},{\"key\":\"major\",\"value\":2},{\"key\":\"mega\",\"value\":5},"
            "{\"key\":\"grand\",\"value\":10}]},{\"key\":\"theme_a\",\"value\":[{\"key\":\"grand\",\"value\":"
            "0}]}]}");

  Restart();  // nothing loaded: empty maps save as empty lists
  // Saving without loading first overwrites the stored record with empty lists, so a start has to
  // load before anything saves.
  SlotGameData::SaveData();
  EXPECT_EQ(Saved(), "{\"CostCoinSpinCount\":[],\"LastBetGetCoin\":[]}");
}

TEST_F(SlotGameDataTest, CountersFollowTheCurrentTheme) {
  Theme("theme_a");
  // Reading is not free of effects: the getter adds the missing entry, and a later save would
  // write it.
  EXPECT_EQ(SlotGameData::GetCostCoinSpinCount(), 0);
  EXPECT_TRUE(SlotGameData::CostCoinSpinCount().Contains("theme_a")) << "created at 0";
  SlotGameData::AddCostCoinSpinCount(1);
  SlotGameData::AddCostCoinSpinCount(1);
  Theme("theme_b");
  // Clearing and a bet change differ on a theme with no entry: the clear leaves it absent, while
  // OnBetChanged below stores a 0.
  SlotGameData::ClearCostCoinSpinCount();
  EXPECT_FALSE(SlotGameData::CostCoinSpinCount().Contains("theme_b")) << "clear creates nothing";
  SlotGameData::OnBetChanged();
  EXPECT_EQ(*SlotGameData::CostCoinSpinCount().Find("theme_b"), 0);
  SlotGameData::ClearLastBetGetCoin("mini");
  EXPECT_FALSE(SlotGameData::LastBetGetCoin().Contains("theme_b"));
  Theme("theme_a");
  // The two single spins are still there, untouched by the clear and bet change made under
  // "theme_b".
  EXPECT_EQ(SlotGameData::GetCostCoinSpinCount(), 2);
  SlotGameData::OnBetChanged();
  EXPECT_EQ(SlotGameData::GetCostCoinSpinCount(), 0);
}

TEST_F(SlotGameDataTest, RoundTripThroughThePreferencesFile) {
  Theme("theme_dragonfury");
  SlotGameData::AddCostCoinSpinCount(7);
  SlotGameData::AddLastBetGetCoin(5000000);
  // This amount is above the signed 64-bit maximum of about 9.22e18 and below the unsigned one of
  // about 18.4e18, so it survives only if writing and parsing both stay unsigned.
  SlotGameData::LastBetGetCoin()["theme_big"]["grand"] = 18000000000000000000ull;
  SlotGameData::SaveData();

  Restart();
  // Memory is shown to be empty before the load, so the values checked below can only come from
  // the file.
  EXPECT_TRUE(SlotGameData::CostCoinSpinCount().empty());
  SlotGameData::LoadData();
  Theme("theme_dragonfury");
  EXPECT_EQ(SlotGameData::GetCostCoinSpinCount(), 7);
  EXPECT_EQ(SlotGameData::GetLastBetGetCoin("minor"), 5000u);
  EXPECT_EQ(SlotGameData::GetLastBetGetCoin("grand"), 50000u);
  Theme("theme_big");
  EXPECT_EQ(SlotGameData::GetLastBetGetCoin("grand"), 18000000000000000000ull);
}

TEST_F(SlotGameDataTest, LoadReplacesTheMapsAndLaterEntriesWin) {
  Theme("theme_old");
  SlotGameData::AddCostCoinSpinCount(9);
  // Duplicate keys on both levels. The later spin count wins, giving 4 and not 1 + 4, and the
  // later jackpot list replaces the earlier one whole, so "mini" is gone and not merged with
  // "mega".
  core::Prefs::Inst().SetString(SlotGameData::kPrefsKey,
                                R"({"CostCoinSpinCount":[{"key":"t","value":1},{"key":"t","value":4}],)"
                                R"("LastBetGetCoin":[{"key":"t","value":[{"key":"mini","value":3}]},)"
                                R"({"key":"t","value":[{"key":"mega","value":8}]}]})");
  SlotGameData::LoadData();
  EXPECT_FALSE(SlotGameData::CostCoinSpinCount().Contains("theme_old"));
  Theme("t");
  EXPECT_EQ(SlotGameData::GetCostCoinSpinCount(), 4);
  EXPECT_FALSE(SlotGameData::LastBetGetCoin().Find("t")->Contains("mini"));
  EXPECT_EQ(SlotGameData::GetLastBetGetCoin("mega"), 8u);
}

TEST_F(SlotGameDataTest, TextThatIsNoRecordIsLoggedAndLeavesTheMaps) {
  // Covers cut-off JSON, plain text, valid JSON that is not an object, and blank text. An empty
  // string under the key counts as a bad record, unlike a missing key.
  const char* texts[] = {"{\"CostCoinSpinCount\":[{\"key\":", "not json", "[]", "null", "42", "", "  "};
  for (const char* text : texts) {
    // Created inside the loop so that an error logged for one text cannot satisfy the check for
    // the next.
    core::LogCapture log;
    Theme("theme_a");
    // Without this the count would grow by 2 on each pass and the check for 2 would fail from the
    // second text on.
    SlotGameData::CostCoinSpinCount().Clear();
    SlotGameData::AddCostCoinSpinCount(2);
    core::Prefs::Inst().SetString(SlotGameData::kPrefsKey, text);
    SlotGameData::LoadData();
    EXPECT_EQ(SlotGameData::GetCostCoinSpinCount(), 2) << text;
    EXPECT_TRUE(log.ContainsAt(core::LogLevel::Error, "SlotGameData: \"SlotGameData_Save\" holds no record"))
        << text;
  }

  // At start-up that means empty maps, and start-up goes on.
  core::Prefs::Inst().SetString(SlotGameData::kPrefsKey, "{broken");
  // The broken text must reach the disk here, since the restart drops whatever preferences hold
  // only in memory.
  core::Prefs::Inst().Save();
  Restart();
  DataController::Load();
  EXPECT_TRUE(SlotGameData::CostCoinSpinCount().empty());
  EXPECT_TRUE(SlotGameData::LastBetGetCoin().empty());
}

TEST_F(SlotGameDataTest, MissingKeyLeavesTheMapsQuietly) {
  core::LogCapture log;
  Theme("theme_a");
  SlotGameData::AddCostCoinSpinCount(2);
  SlotGameData::LoadData();
  EXPECT_EQ(SlotGameData::GetCostCoinSpinCount(), 2);
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(SlotGameDataTest, ClearAllDataDropsTheKeyAndTheMaps) {
  Theme("theme_a");
  SlotGameData::AddLastBetGetCoin(1000);
  SlotGameData::SaveData();
  // Both places have to be emptied: a key left behind would bring the old values back at the next
  // load.
  SlotGameData::ClearAllData();
  EXPECT_FALSE(core::Prefs::Inst().HasKey(SlotGameData::kPrefsKey));
  EXPECT_TRUE(SlotGameData::LastBetGetCoin().empty());
}

TEST_F(SlotGameDataTest, FirstStartStoresTheDataVersion) {
  DataController::Load();
  EXPECT_TRUE(VersionData::IsFirstVersion1());
  EXPECT_FALSE(VersionData::IsFirstVersion2());
  EXPECT_EQ(SlotDB::Inst("default").GetInt("Version"), 1);
  // The version lives in the SlotDB store, so it must be saved for the second start to find it and
  // not count as a first one.
  ASSERT_TRUE(SlotDB::SaveAll());

  Restart();
  DataController::Load();
  EXPECT_FALSE(VersionData::IsFirstVersion1());
  EXPECT_EQ(SlotDB::Inst("default").GetInt("Version"), 1);

  SlotDB::Inst("default").SetInt("Version", -3);
  // Called for its effect, not its result: it looks at the stored number again and updates the
  // flag checked next.
  VersionData::GetVersion();
  EXPECT_TRUE(VersionData::IsFirstVersion1()) << "zero or less counts as none";
}

TEST_F(SlotGameDataTest, ControllerSaveWritesTheRecordToDisk) {
  Theme("theme_a");
  SlotGameData::AddCostCoinSpinCount(5);
  // No other save is called in this test, so the controller alone must get the record onto the
  // disk.
  DataController::Save();
  Restart();
  DataController::Load();
  Theme("theme_a");
  EXPECT_EQ(SlotGameData::GetCostCoinSpinCount(), 5);
}

TEST_F(SlotGameDataTest, NoRunningGameKeysTheEmptyThemeId) {
  // From here game_ still points at the game from before the relaunch, so this test must not call
  // Theme.
  Relaunch();  // no game installed
  SlotGameData::AddCostCoinSpinCount(1);
  EXPECT_TRUE(SlotGameData::CostCoinSpinCount().Contains(""));
}

}  // namespace
