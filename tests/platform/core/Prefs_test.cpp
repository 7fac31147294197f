/*
 * Tests a typed key-value store that lives in memory and reaches prefs.json only through Save.
 * Restart destroys the singleton but keeps the data directory, so the next use reads the file as a
 * new process would. References obtained from Inst before a Restart are dead after it, so the
 * tests fetch a new one. Damaged files, type mismatches and failed saves are covered as well.
 */
#include "platform/core/Prefs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/AtomicFile.h"
#include "platform/core/Files.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "tests/platform/core/TempDir.h"

namespace core {
namespace {

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllSingletons();
    // This has to follow the reset, which returns the directory to its default, and precede the
    // first use of Prefs, which would otherwise read the user's real data directory.
    Paths::SetDataDir(tmp / "data");
  }
  void TearDown() override { ResetAllSingletons(); }
  // A fresh process over the same data directory.
  void Restart() { Lazy<Prefs>::Reset(); }
  // The placeholder tells a missing file from an empty one.
  std::string FileText() { return Files::ReadText(Prefs::FilePath()).value_or("<missing>"); }

  core_test::TempDir tmp;
};

TEST_F(PrefsTest, ValuesSurviveSaveAndRestart) {
  auto& p = Prefs::Inst();
  p.SetInt("musicOn", 1);
  // The smallest int is written as a subtraction because 2147483648 does not fit in an int.
  p.SetInt("language-id", -2147483647 - 1);
  p.SetFloat("music_volume", 0.1f);
  p.SetString("SlotGameData_Save", "{\"a\":[1,2]}\n\"quoted\" \xE2\x82\xAC");
  p.SetString("empty", "");
  ASSERT_TRUE(p.Save());  // creates the data directory
  Restart();

  auto& q = Prefs::Inst();
  EXPECT_EQ(q.GetInt("musicOn"), 1);
  EXPECT_EQ(q.GetInt("language-id"), -2147483647 - 1);
  EXPECT_EQ(q.GetFloat("music_volume"), 0.1f);  // exactly the float stored
  EXPECT_EQ(q.GetString("SlotGameData_Save"), "{\"a\":[1,2]}\n\"quoted\" \xE2\x82\xAC");
  EXPECT_TRUE(q.HasKey("empty"));
  // A stored empty string counts as present, so the default is not used.
  EXPECT_EQ(q.GetString("empty", "def"), "");
}

TEST_F(PrefsTest, OneTypedEntryPerKey) {
  auto& p = Prefs::Inst();
  EXPECT_EQ(p.GetInt("k", 7), 7);
  EXPECT_EQ(p.GetString("k"), "");
  // Reading with a default does not create the entry.
  EXPECT_FALSE(p.HasKey("k"));
  p.SetInt("k", 3);
  p.SetString("k", "three");  // replaces the int
  // A getter of another type returns the caller's default and converts nothing: "three" read as an
  // int gives -1, and later 1.5f read as a string gives "none".
  EXPECT_EQ(p.GetInt("k", -1), -1);
  EXPECT_EQ(p.GetFloat("k", 2.5f), 2.5f);
  EXPECT_EQ(p.GetString("k"), "three");
  p.SetFloat("k", 1.5f);
  EXPECT_EQ(p.GetString("k", "none"), "none");
  EXPECT_EQ(p.GetFloat("k"), 1.5f);
  p.DeleteKey("k");
  EXPECT_FALSE(p.HasKey("k"));
  p.DeleteKey("never there");
}

TEST_F(PrefsTest, DeleteAllThenSaveEmptiesTheFile) {
  Prefs::Inst().SetInt("a", 1);
  Prefs::Inst().SetInt("b", 2);
  ASSERT_TRUE(Prefs::Inst().Save());
  Restart();
  // This is the first call after Restart, so keys that are still only on disk must go too and not
  // come back with a later read.
  Prefs::Inst().DeleteAll();
  EXPECT_FALSE(Prefs::Inst().HasKey("a"));
  ASSERT_TRUE(Prefs::Inst().Save());
  Restart();
  EXPECT_FALSE(Prefs::Inst().HasKey("a"));
  EXPECT_FALSE(Prefs::Inst().HasKey("b"));
}

TEST_F(PrefsTest, MissingFileIsAQuietFirstStart) {
  LogCapture capture;
  EXPECT_EQ(Prefs::Inst().GetInt("musicOn", 1), 1);
  EXPECT_TRUE(Prefs::Inst().Load());
  EXPECT_EQ(capture.lines().size(), 0u);
  EXPECT_FALSE(Files::Exists(Prefs::FilePath()));  // reading never writes
}

TEST_F(PrefsTest, TheFirstReadSweepsWhatAKilledSaveLeft) {
  auto& p = Prefs::Inst();
  p.SetInt("musicOn", 0);
  ASSERT_TRUE(p.Save());
  Restart();
  // A pid no process has: the largest Linux allows is below 2^22.
  const std::string torn = Prefs::FilePath() + ".tmp-4194304-1";
  ASSERT_TRUE(AtomicWrite(torn, std::string_view("{\"musicOn\": {\"in")));
  // One read returns the saved 0 and also removes the leftover, after which the directory lists
  // prefs.json alone.
  EXPECT_EQ(Prefs::Inst().GetInt("musicOn", 1), 0);
  EXPECT_FALSE(Files::Exists(torn));
  EXPECT_EQ(Files::List(Paths::DataDir()), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, InvalidFileKeepsDefaultsAndIsKeptAside) {
  const char* bad[] = {
      "{\"musicOn\": {\"int\": 1}",                 // cut short
      "",                                           // empty
      "[1, 2]",                                     // not an object
      "{\"musicOn\": 1}",                           // bare value
      "{\"musicOn\": {\"int\": \"1\"}}",            // wrong value type
      "{\"musicOn\": {\"int\": 4294967296}}",       // beyond int32
      "{\"musicOn\": {\"bool\": true}}",            // unknown type
      "{\"musicOn\": {\"int\": 1, \"float\": 2}}",  // two types
      "{\"v\": {\"float\": 1e300}}",                // beyond float
  };
  for (const char* text : bad) {
    // The full reset also forgets the data directory, so it is set again in each round.
    ResetAllSingletons();
    Paths::SetDataDir(tmp / "data");
    ASSERT_TRUE(Files::MakeDirs(tmp / "data"));
    ASSERT_TRUE(AtomicWrite(Prefs::FilePath(), std::string_view(text)));
    // Removes the copy from the round before, which could otherwise stand in for one that was not
    // made.
    Files::Delete(Prefs::FilePath() + ".bad");

    LogCapture capture;
    auto& p = Prefs::Inst();
    // The read triggers the load, and a rejected file leaves the default in place. For instance
    // 4294967296 is 2^32, which cut to 32 bits would give 0, but 42 comes back.
    EXPECT_EQ(p.GetInt("musicOn", 42), 42) << text;
    EXPECT_EQ(capture.Errors(), 1) << text;
    EXPECT_EQ(capture.lines().size(), 1u) << text;
    EXPECT_EQ(Files::ReadText(Prefs::FilePath() + ".bad").value_or("<none>"), text);

    // Changes in memory do not touch the bad file; only an explicit Save does.
    p.SetInt("musicOn", 0);
    EXPECT_EQ(FileText(), text);
    ASSERT_TRUE(p.Save());
    Restart();
    EXPECT_EQ(Prefs::Inst().GetInt("musicOn", 42), 0) << text;
  }
}

TEST_F(PrefsTest, ExplicitLoadReplacesUnsavedChanges) {
  Prefs::Inst().SetInt("a", 1);
  ASSERT_TRUE(Prefs::Inst().Save());
  Prefs::Inst().SetInt("a", 2);
  Prefs::Inst().SetInt("b", 3);
  // Load discards what is in memory: "a" goes from 2 back to the saved 1, and "b", which the file
  // lacks, disappears.
  EXPECT_TRUE(Prefs::Inst().Load());
  EXPECT_EQ(Prefs::Inst().GetInt("a"), 1);
  EXPECT_FALSE(Prefs::Inst().HasKey("b"));
}

TEST_F(PrefsTest, FailedSaveKeepsThePreviousFile) {
  Prefs::Inst().SetInt("a", 1);
  ASSERT_TRUE(Prefs::Inst().Save());
  const std::string before = FileText();
  Prefs::Inst().SetInt("a", 2);
  LogCapture capture;
  {
    // The write step fails only while this object lives. The file must then still hold the text of
    // the earlier save.
    ScopedAtomicFault fault(AtomicStep::Write);
    EXPECT_FALSE(Prefs::Inst().Save());
  }
  EXPECT_EQ(FileText(), before);
}

TEST_F(PrefsTest, NonFiniteFloatIsNotSavedButOthersAre) {
  // JSON has no way to write NaN, so that entry is left out with one error while Save succeeds for
  // the rest.
  Prefs::Inst().SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  Prefs::Inst().SetInt("ok", 5);
  LogCapture capture;
  ASSERT_TRUE(Prefs::Inst().Save());
  EXPECT_EQ(capture.Errors(), 1);
  Restart();
  EXPECT_FALSE(Prefs::Inst().HasKey("nan"));
  EXPECT_EQ(Prefs::Inst().GetInt("ok"), 5);
}

}  // namespace
}  // namespace core
