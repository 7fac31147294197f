/*
 * Checks how named integers are kept per theme, in memory and as one text in the "theme" store.
 * Run picks the theme whose id prefixes each key, AddData and GetData then work under that prefix,
 * and Stored reads back the raw text. Relaunch drops the singletons but keeps the files, so a
 * value read after it must have come from disk.
 */
#include "ThemeGame/SlotGame/ThemeDB.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/Themes/Fixtures/FixtureThemes.h"
#include "platform/core/Files.h"
#include "platform/core/Lazy.h"
#include "platform/core/Paths.h"
#include "platform/testing/Harness.h"

namespace {

using Entries = std::vector<std::pair<std::string, int32_t>>;

class ThemeDBTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SlotDB::InitWithUUID("player");
    RegisterSlotGame::RegisterSlotGameHandler();
  }

  // Makes `id` the running theme without loading its package.
  void Run(const std::string& id) {
    auto theme = std::make_unique<ThemeFixturePlain>();
    theme->OnConstruct(id);
    // The game takes ownership here, so calling Run again replaces the running theme while the
    // ThemeDB entries stay.
    SlotGame::Inst()->gameTheme = std::move(theme);
  }

  std::string Stored() { return SlotDB::Inst("theme").GetString(ThemeDB::SAVE_KEY); }

  // A new process on the same device: only the files are left.
  void Relaunch() {
    core::ResetAllSingletons();
    // Must come before SetUp, which opens the player's store again and has to find the earlier
    // files. ThemeDB references taken before a relaunch must be fetched again through Inst().
    core::Paths::SetDataDir(h.dataDir());
    SetUp();
  }

  testkit::Harness h;
};

TEST_F(ThemeDBTest, StoredTextIsKeyEqualsValueSemicolonInInsertionOrder) {
  Run("theme_a");
  ThemeDB& db = ThemeDB::Inst();
  EXPECT_TRUE(db.AddData("Count_5", 3));
  Run("theme_b");
  EXPECT_TRUE(db.AddData("step", 0));
  Run("theme_a");
  EXPECT_TRUE(db.AddData("Count_5", -7));  // replaced in place
  // Count_5 goes from 3 to -7 yet stays ahead of theme_b's step, since a replaced value keeps its
  // place.
  EXPECT_EQ(Stored(), "theme_a|Count_5=-7;theme_b|step=0;");
  EXPECT_TRUE(core::Files::Exists(SlotDB::FilePath("theme")));  // saved at once
}

TEST_F(ThemeDBTest, ThemesKeepTheirOwnValuesUnderOneName) {
  ThemeDB& db = ThemeDB::Inst();
  Run("theme_a");
  db.AddData("level", 4);
  Run("theme_b");
  db.AddData("level", 9);
  EXPECT_EQ(db.GetData("level", -1), 9);
  Run("theme_a");
  EXPECT_EQ(db.GetData("level", -1), 4);
  // A name never stored gives the default and adds nothing.
  EXPECT_EQ(db.GetData("missing", 11), 11);
  // The two are theme_a|level and theme_b|level.
  EXPECT_EQ(db.entries().size(), 2u);
}

TEST_F(ThemeDBTest, LoadKeepsOnlyWellFormedPieces) {
  struct Case {
    const char* text;
    Entries expected;
  };
  // A bad piece is dropped alone and its neighbours stay: 2147483648 is one past the int32_t
  // maximum, so r goes while q and s remain. A repeated key keeps its first place with the last
  // value, and the final piece needs no semicolon.
  const Case cases[] = {
      {"", {}},
      {"theme_a|x=1;;theme_a|y=-12;", {{"theme_a|x", 1}, {"theme_a|y", -12}}},
      {"=5;theme_a|x=abc;theme_a|z=3", {{"theme_a|z", 3}}},
      {"noequals;theme_a|q=2147483647;theme_a|r=2147483648;theme_a|s=-2147483648;",
       {{"theme_a|q", 2147483647}, {"theme_a|s", -2147483647 - 1}}},
      {"theme_a|x=1;theme_a|y=2;theme_a|x=5;", {{"theme_a|x", 5}, {"theme_a|y", 2}}},
      {"theme_a|x=1=2;theme_a|w=+4;theme_a|v=;", {{"theme_a|w", 4}}},
  };
  for (const auto& c : cases) {
    SlotDB::Inst("theme").SetString(ThemeDB::SAVE_KEY, c.text);
    // Each load replaces the entries of the case before.
    ThemeDB::Inst().LoadData();
    EXPECT_EQ(ThemeDB::Inst().entries(), c.expected) << c.text;
  }
}

TEST_F(ThemeDBTest, SeparatorsInNamesOrIdsAreRefused) {
  ThemeDB& db = ThemeDB::Inst();
  Run("theme_a");
  db.AddData("ok", 1);
  for (const char* name : {"a;b", "a=b", ";", "="}) {
    // Cleared per name, so the count proves one error for each refusal.
    h.log().Clear();
    EXPECT_FALSE(db.AddData(name, 2)) << name;
    EXPECT_EQ(h.log().Errors(), 1) << name;
  }
  // The id is part of the stored key, so a separator there is refused even with a plain name.
  Run("theme;x");
  EXPECT_FALSE(db.AddData("fine", 3));
  Run("theme=x");
  EXPECT_FALSE(db.AddData("fine", 3));
  EXPECT_EQ(Stored(), "theme_a|ok=1;");
  Relaunch();
  Run("theme_a");
  EXPECT_EQ(ThemeDB::Inst().GetData("ok", 0), 1);
  EXPECT_EQ(ThemeDB::Inst().entries().size(), 1u);
}

TEST_F(ThemeDBTest, NeedsARunningTheme) {
  ThemeDB& db = ThemeDB::Inst();
  EXPECT_FALSE(db.AddData("x", 1));
  EXPECT_EQ(db.GetData("x", 8), 8);
  EXPECT_EQ(Stored(), "");
}

TEST_F(ThemeDBTest, ValuesSurviveARelaunchAndClearEmptiesTheStore) {
  Run("theme_a");
  ThemeDB::Inst().AddData("n", 42);
  Relaunch();
  Run("theme_a");
  EXPECT_EQ(ThemeDB::Inst().GetData("n", 0), 42);
  ThemeDB::Inst().Clear();
  EXPECT_EQ(ThemeDB::Inst().GetData("n", 0), 0);
  Relaunch();
  Run("theme_a");
  EXPECT_TRUE(ThemeDB::Inst().entries().empty());
  // Clear removes the entries but leaves the key itself in the store.
  EXPECT_TRUE(SlotDB::Inst("theme").HasString(ThemeDB::SAVE_KEY));
}

}  // namespace
