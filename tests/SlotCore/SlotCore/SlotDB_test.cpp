/*
 * Saves stores and records to real files in the fixture's temporary directory, then reads them
 * back after Relaunch has dropped what memory held. FillEveryKind and CheckSubsetOfEveryKind are a
 * pair: one writes a known set of entries, the other compares whatever survived with that set and
 * counts it, which serves full round trips and cut files alike. Damage is planted either as raw
 * bytes through WriteRaw or as well-formed headers with odd bodies through SaveDB. LogCapture then
 * shows how many errors the read reported. A test needs InitWithUUID or Relaunch before files can
 * be used, and must ask Inst again after a Relaunch.
 */
#include "SlotCore/SlotCore/SlotDB.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/AtomicFile.h"
#include "platform/core/EngineRandom.h"
#include "platform/core/Log.h"
#include "platform/core/Prng.h"
#include "tests/SlotCore/SlotCore/SlotDBFixture.h"

namespace {

using SlotDBTest = SlotDBFixture;

// Reads four bytes with the lowest first, starting from the top one: {0xfe, 0xff, 0xff, 0xff}
// builds 0xfffffffe and returns -2. The caller must make sure that at + 4 bytes exist, as nothing
// here checks it.
int32_t Int32At(const core::Bytes& b, size_t at) {
  uint32_t v = 0;
  // The shifting is done on an unsigned value, so a set top bit, which a negative salt has, does
  // not shift into a sign bit.
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | b[at + static_cast<size_t>(i)];
  return static_cast<int32_t>(v);
}

// A store with one or more entries of every kind, for round trips and damage.
void FillEveryKind(SlotDB& db) {
  // The extremes are here because ints and longs are salted on disk: adding a negative salt to the
  // smallest int wraps, and the value must still come back.
  db.SetInt("i_max", std::numeric_limits<int32_t>::max());
  db.SetInt("i_min", std::numeric_limits<int32_t>::min());
  db.SetInt("i_neg", -7);
  db.SetInt("i_zero", 0);
  db.SetLong("l_max", std::numeric_limits<uint64_t>::max());
  db.SetLong("l_max1", std::numeric_limits<uint64_t>::max() - 1);
  db.SetLong("l_zero", 0);
  db.SetString("s_ascii", "theme_dragonfury");
  // An empty string is an entry like the others. A reader that took it for an absent key would
  // bring the count below fifteen.
  db.SetString("s_empty", "");
  db.SetString("s_name", "Zo\xC3\xAB \xE6\x9D\x8E \xF0\x9F\x8E\xB0");  // Latin, CJK and a 4-byte emoji
  db.SetFloat("f_half", -0.5f);
  db.SetFloat("f_big", 3.4e38f);
  db.SetBigInteger("b_zero", num::BigInt(0));
  // Both of these numbers are too large for 64 bits, so they come back only if the whole byte
  // string is stored, sign included.
  db.SetBigInteger("b_neg", *num::BigInt::Parse("-123456789012345678901234567890"));
  db.SetBigInteger("b_pos", *num::BigInt::Parse("98765432109876543210987654321098765"));
}

// Every value the store holds equals the one FillEveryKind set; the count of values held.
int CheckSubsetOfEveryKind(SlotDB& db) {
  // The expected values come from a second store filled by the same function, so they are written
  // down once. An entry added to FillEveryKind also needs its key in the lists below and a higher
  // kEveryKindCount, or it goes unchecked.
  SlotDB ref("ref");
  FillEveryKind(ref);
  int held = 0;
  for (const char* k : {"i_max", "i_min", "i_neg", "i_zero"}) {
    // A missing key is not a failure here, it is only left out of the count. That is what lets the
    // truncation test use this on a partial store, while a full round trip compares the result
    // with kEveryKindCount.
    if (db.HasInt(k)) {
      ++held;
      EXPECT_EQ(db.GetInt(k), ref.GetInt(k)) << k;
    }
  }
  for (const char* k : {"l_max", "l_max1", "l_zero"}) {
    if (db.HasLong(k)) {
      ++held;
      EXPECT_EQ(db.GetLong(k), ref.GetLong(k)) << k;
    }
  }
  for (const char* k : {"s_ascii", "s_empty", "s_name"}) {
    if (db.HasString(k)) {
      ++held;
      EXPECT_EQ(db.GetString(k), ref.GetString(k)) << k;
    }
  }
  for (const char* k : {"f_half", "f_big"}) {
    if (db.HasFloat(k)) {
      ++held;
      EXPECT_EQ(db.GetFloat(k), ref.GetFloat(k)) << k;
    }
  }
  for (const char* k : {"b_zero", "b_neg", "b_pos"}) {
    if (db.HasBigInteger(k)) {
      ++held;
      EXPECT_EQ(db.GetBigInteger(k), ref.GetBigInteger(k)) << k;
    }
  }
  return held;
}
// 4 ints, 3 longs, 3 strings, 2 floats and 3 big integers; it must stay in step with
// FillEveryKind.
constexpr int kEveryKindCount = 15;

// Plain write: test set-up needs no crash safety (and no fsync).
void WriteRaw(const std::string& path, const core::Bytes& bytes) {
  // Truncation matters because the target often exists already and a shorter content must not keep
  // the old tail. The ASSERT below leaves only this helper: the calling test is marked failed but
  // runs on.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good());
}

}  // namespace

// ---- Store operations ----

TEST_F(SlotDBTest, BoolIsTheIntEntryWithMinusOneAsAbsent) {
  SlotDB::InitWithUUID("player");
  auto& db = SlotDB::Inst("default");
  struct Case {
    // No value means that the key has no int entry at all, which is a different case from a stored
    // -1 even though GetBool answers both with the default.
    std::optional<int32_t> stored;
    bool def;
    bool expected;
  };
  // Only 1 reads as true and only -1 or no entry gives the default. So 2 with a default of true is
  // false: neither "non-zero is true" nor "unknown is the default" would pass this table.
  const Case cases[] = {
      {std::nullopt, true, true}, {std::nullopt, false, false},
      {-1, true, true},           {-1, false, false},
      {1, false, true},           {0, true, false},
      {2, true, false},           {-2, true, false},
  };
  for (const auto& c : cases) {
    // Clears the entry of the case before; otherwise a case without a stored value would see the
    // previous one.
    db.RemoveInt("k");
    if (c.stored) db.SetInt("k", *c.stored);
    EXPECT_EQ(db.GetBool("k", c.def), c.expected) << "stored " << c.stored.value_or(999) << " def " << c.def;
    // HasBool asks whether there is an entry, not whether it decides anything: a stored -1 counts
    // as present although GetBool then returns the default.
    EXPECT_EQ(db.HasBool("k"), c.stored.has_value());
  }
  db.SetBool("b", true);
  EXPECT_EQ(db.GetInt("b", 9), 1);
  db.SetBool("b", false);
  EXPECT_EQ(db.GetInt("b", 9), 0);
  db.RemoveBool("b");
  EXPECT_FALSE(db.HasInt("b"));
}

// The same key is used for every kind, so a setter or remover that reached into another kind's map
// would show at once.
TEST_F(SlotDBTest, EachKindIsItsOwnMapAndRemoveClearsThemAll) {
  SlotDB::InitWithUUID("player");
  auto& db = SlotDB::Inst("default");
  EXPECT_EQ(db.GetString("k"), "");
  EXPECT_EQ(db.GetString("k", "fallback"), "fallback");
  EXPECT_EQ(db.GetInt("k", 5), 5);
  EXPECT_EQ(db.GetLong("k", 6), 6u);
  EXPECT_EQ(db.GetFloat("k", 1.5f), 1.5f);
  EXPECT_EQ(db.GetBigInteger("k", num::BigInt(8)), num::BigInt(8));

  db.SetInt("k", 1);
  db.SetString("k", "text");
  db.SetLong("k", 2);
  db.SetFloat("k", 3.0f);
  db.SetBigInteger("k", num::BigInt(4));
  db.RemoveInt("k");
  EXPECT_FALSE(db.HasInt("k"));
  EXPECT_EQ(db.GetString("k"), "text");
  db.RemoveString("k");
  db.RemoveLong("k");
  EXPECT_FALSE(db.HasString("k"));
  EXPECT_FALSE(db.HasLong("k"));
  // Int, string and long have been removed one by one, and the float set under the same key must
  // not have gone with them.
  EXPECT_TRUE(db.HasFloat("k"));

  // Only the three removed kinds are put back; the float and the big integer are still there, so
  // Remove finds all five to clear.
  db.SetInt("k", 1);
  db.SetString("k", "text");
  db.SetLong("k", 2);
  db.Remove("k");
  EXPECT_FALSE(db.HasInt("k") || db.HasString("k") || db.HasLong("k") || db.HasFloat("k") ||
               db.HasBigInteger("k"));
}

TEST_F(SlotDBTest, InstGivesOneStorePerNameEachInItsOwnFile) {
  SlotDB::InitWithUUID("player");
  auto& a = SlotDB::Inst("default");
  auto& b = SlotDB::Inst("theme");
  EXPECT_EQ(&a, &SlotDB::Inst("default"));
  EXPECT_NE(&a, &b);
  // The same key gets a different value in each store. If the two shared a map or a file, the
  // later 2 would replace the 1 and the check after the relaunch would fail.
  a.SetInt("k", 1);
  b.SetInt("k", 2);
  EXPECT_TRUE(SlotDB::SaveAll());
  Relaunch();
  EXPECT_EQ(SlotDB::Inst("default").GetInt("k"), 1);
  EXPECT_EQ(SlotDB::Inst("theme").GetInt("k"), 2);
}

TEST_F(SlotDBTest, OnlyMboolOfTheInertHooksReadsAnything) {
  SlotDB::InitWithUUID("player");
  auto& db = SlotDB::Inst("default");
  db.SetInt("flag", 1);
  db.SetInt("minus", -1);
  // The default is false, so a true answer can only come from the stored 1. The next line is the
  // reverse: a stored -1 gives way to the default, as in GetBool.
  EXPECT_TRUE(SlotDB::Mbool("flag", false));
  EXPECT_TRUE(SlotDB::Mbool("minus", true));
  // Either of these two calls would turn the stored 1 into 0 if it wrote anything, which the check
  // of "flag" after them would show.
  SlotDB::Msint("flag", 0);
  SlotDB::Msbool("flag", false);
  SlotDB::Mslong("l", 5);
  SlotDB::MsBigInt("b", num::BigInt(5));
  SlotDB::Msfloat("f", 1.0f);
  SlotDB::Msdouble("d", 1.0);
  SlotDB::Msutf8("s", "x");
  EXPECT_EQ(db.GetInt("flag"), 1);
  // The default store does hold "flag" = 1, yet Mhas denies it and Mint returns its default of 7:
  // these calls do not look into the store.
  EXPECT_FALSE(SlotDB::Mhas("flag"));
  EXPECT_EQ(SlotDB::Mint("flag", 7), 7);
  EXPECT_EQ(SlotDB::Mlong("l", 8), 8u);
  EXPECT_EQ(SlotDB::Mfloat("f", 2.5f), 2.5f);
  EXPECT_EQ(SlotDB::Mdouble("d", 3.5), 3.5);
  EXPECT_EQ(SlotDB::Mutf8("s", "def"), "def");
  EXPECT_FALSE(db.HasLong("l") || db.HasBigInteger("b") || db.HasFloat("f") || db.HasString("s"));
}

// ---- Files and round trips ----

TEST_F(SlotDBTest, InitWithUUIDCreatesAndLogsTheRoot) {
  // The capture starts before InitWithUUID because the lines checked below are logged during that
  // call.
  core::LogCapture log;
  SlotDB::InitWithUUID("device-42");
  const std::string root = dir_ + "/Db/device-42";
  EXPECT_EQ(SlotDB::RootDir(), root);
  EXPECT_TRUE(core::Files::IsDirectory(root));
  EXPECT_TRUE(log.Contains("uuid :device-42"));
  EXPECT_TRUE(log.Contains("_rootDir :" + root));
  // FilePath only joins the root and the name; no file called "gamepl" has been made here.
  EXPECT_EQ(SlotDB::FilePath("gamepl"), root + "/gamepl");
}

TEST_F(SlotDBTest, EveryValueKindRoundTrips) {
  SlotDB::InitWithUUID("player");
  FillEveryKind(SlotDB::Inst("default"));
  ASSERT_TRUE(SlotDB::Inst("default").Save());
  Relaunch();
  // The count is needed as well as the comparison: a store that came back empty would pass each
  // value check and return 0.
  EXPECT_EQ(CheckSubsetOfEveryKind(SlotDB::Inst("default")), kEveryKindCount);
}

TEST_F(SlotDBTest, SaltChangesBytesNotContent) {
  SlotDB::InitWithUUID("player");
  FillEveryKind(SlotDB::Inst("default"));
  ASSERT_TRUE(SlotDB::Inst("default").Save());
  const core::Bytes first = FileBytes("default");
  // Nothing changed between the two saves, but Save called directly writes again under a new salt.
  // The sizes agree because salting changes the value of a fixed-width field, never its width.
  ASSERT_TRUE(SlotDB::Inst("default").Save());
  const core::Bytes second = FileBytes("default");
  ASSERT_EQ(first.size(), second.size());
  EXPECT_NE(first, second);
  for (const auto* bytes : {&first, &second}) {
    EXPECT_LT(Int32At(*bytes, 0), 0) << "the salt is never positive, nor 0";
    // The header is the salt in bytes 0 to 3 and the version, with the salt added, in bytes 4 to
    // 7. The salt itself is stored plain, since everything else needs it to be read.
    EXPECT_EQ(SlotDB::SubSalt(Int32At(*bytes, 4), Int32At(*bytes, 0)), SlotDB::kStoreVersion);
    // Each of the two files is put back and read by a fresh process state, which shows that the
    // salt is taken from the file and not remembered from the last save.
    WriteRaw(PlayerDir() + "/default", *bytes);
    Relaunch();
    EXPECT_EQ(CheckSubsetOfEveryKind(SlotDB::Inst("default")), kEveryKindCount);
  }
}

TEST_F(SlotDBTest, RecordFileHasTheSaltedHeaderAndGivesTheCallbackVersionAndSalt) {
  SlotDB::InitWithUUID("player");
  // Starts at a positive number, which a drawn salt never is, so the check for a negative value
  // below also proves that the callback ran.
  int32_t writtenSalt = 1;
  ASSERT_TRUE(SlotDB::SaveDB("gamestl", 4, [&](core::ByteWriter& w, int32_t version, int32_t salt) {
    EXPECT_EQ(version, 4);
    writtenSalt = salt;
    SlotDB::WriteInt(w, SlotDB::AddSalt(-42, salt));
  }));
  const core::Bytes bytes = FileBytes("gamestl");
  // Four bytes of salt, four of version and four for the one int of the body.
  ASSERT_EQ(bytes.size(), 12u);
  EXPECT_LT(writtenSalt, 0);
  EXPECT_EQ(Int32At(bytes, 0), writtenSalt);
  EXPECT_EQ(Int32At(bytes, 4), SlotDB::AddSalt(4, writtenSalt));

  int calls = 0;
  EXPECT_TRUE(SlotDB::ReadDB("gamestl", [&](core::ByteReader& r, int32_t version, int32_t salt) {
    ++calls;
    EXPECT_EQ(version, 4);
    EXPECT_EQ(salt, writtenSalt);
    EXPECT_EQ(SlotDB::SubSalt(SlotDB::ReadInt(r), salt), -42);
  }));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(SlotDB::IsFileExist("gamestl"));

  // Nothing has been saved under this name, so the read answers false and the count must stay at
  // the 1 of the read before.
  EXPECT_FALSE(SlotDB::ReadDB("tevrin", [&](core::ByteReader&, int32_t, int32_t) { ++calls; }));
  EXPECT_EQ(calls, 1) << "a missing file never reaches the callback";

  EXPECT_TRUE(SlotDB::DeleteDB("gamestl"));
  EXPECT_FALSE(SlotDB::IsFileExist("gamestl"));
}

TEST_F(SlotDBTest, EverySaveDrawsAFreshSaltThatNoWorldSeedRepeats) {
  // Saves a small record and takes the salt from the first four bytes of its file, so what is
  // compared is what reached the disk.
  auto saltOf = [&](const std::string& file) {
    EXPECT_TRUE(SlotDB::SaveDB(file, 1, [](core::ByteWriter& w, int32_t, int32_t salt) {
      SlotDB::WriteInt(w, SlotDB::AddSalt(5, salt));
    }));
    return Int32At(FileBytes(file), 0);
  };
  // Two runs under the same world seed, several files and saves each.
  std::set<int32_t> salts;
  // Both runs start from the same engine seed. If salts came from the game's random streams, the
  // second run would repeat the four of the first.
  for (int run = 0; run < 2; ++run) {
    Relaunch();
    core::EngineRandom::SeedAll(1);
    // This is a copy of the stream's state taken before the saves. Comparing it afterwards shows
    // that not one number was drawn from the global stream.
    const core::Prng engine = core::EngineRandom::Global();
    for (const char* file : {"gamepl", "gamestl", "theme_zeus", "gamepl"})
      salts.insert(saltOf(file));
    EXPECT_EQ(core::EngineRandom::Global(), engine) << "a save moves no game stream";
  }
  // Two runs of four saves give eight different salts. "gamepl" is in the list twice, so saving
  // the same file again must draw a new one too.
  EXPECT_EQ(salts.size(), 8u);

  // Tests may fix the salts.
  std::vector<int32_t> fixed[2];
  for (auto& run : fixed) {
    Relaunch();
    SlotDB::SeedSalts(42);
    // A braced list is evaluated from left to right, so "gamepl" takes the first salt and "tevrin"
    // the second in both runs. The runs must agree with each other, while the two salts within a
    // run must differ.
    run = {saltOf("gamepl"), saltOf("tevrin")};
  }
  EXPECT_EQ(fixed[0], fixed[1]);
  EXPECT_NE(fixed[0][0], fixed[0][1]);
}

TEST_F(SlotDBTest, OnlyAnIdSafeAsOneFolderNamesTheRoot) {
  struct Case {
    std::string id;
    bool safe;
  };
  // The length limit is tested on both sides: 64 characters pass and 65 do not. Letters, digits,
  // hyphen and underscore pass; a dot, a slash, white space and non-ASCII bytes do not.
  const Case cases[] = {
      {"device-42", true},
      {"A_b-9", true},
      {std::string(64, 'f'), true},
      {"", false},
      {".", false},
      {"..", false},
      {"/", false},
      {"a/b", false},
      {"../elsewhere", false},
      {"has space", false},
      {"tab\t", false},
      {"Zo\xC3\xAB", false},
      {std::string(65, 'f'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(SlotDB::IsSafeUUID(c.id), c.safe);
    // Sets a known root first, so that a refused id can be seen to leave it in place instead of
    // clearing it or moving it.
    Relaunch("before");
    core::LogCapture log;
    SlotDB::InitWithUUID(c.id);
    if (c.safe) {
      EXPECT_EQ(SlotDB::RootDir(), dir_ + "/Db/" + c.id);
      EXPECT_EQ(log.Errors(), 0);
    } else {
      EXPECT_EQ(SlotDB::RootDir(), dir_ + "/Db/before") << "the root stays where it was";
      EXPECT_TRUE(log.ContainsAt(core::LogLevel::Error, "cannot name a save folder"));
    }
  }
  // Nothing was made beside the player folders.
  std::vector<std::string> made = core::Files::List(dir_);
  // An id such as "../elsewhere" joined to the Db folder would have made "elsewhere" right here
  // next to it; only Db itself may be listed.
  EXPECT_EQ(made, std::vector<std::string>{"Db"});
}

// SetUp sets the data directory but no player, so there is no root yet. Reads and saves must
// refuse before they reach the callback, which is why one counter serves both.
TEST_F(SlotDBTest, NothingIsReadOrWrittenBeforeTheRootIsSet) {
  core::LogCapture log;
  int calls = 0;
  EXPECT_FALSE(SlotDB::ReadDB("gamepl", [&](core::ByteReader&, int32_t, int32_t) { ++calls; }));
  EXPECT_TRUE(log.ContainsAt(core::LogLevel::Warning, "rootdir is null"));
  EXPECT_FALSE(SlotDB::SaveDB("gamepl", 4, [&](core::ByteWriter&, int32_t, int32_t) { ++calls; }));
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(SlotDB::IsFileExist("gamepl"));
  EXPECT_EQ(SlotDB::OpenFile("gamepl", false), nullptr);
}

TEST_F(SlotDBTest, OpenFileWritesOnCloseOnly) {
  SlotDB::InitWithUUID("player");
  // Opening for reading needs an existing file and gives null without one; opening for writing
  // works because nothing is touched on disk yet.
  EXPECT_EQ(SlotDB::OpenFile("raw", true), nullptr);
  auto out = SlotDB::OpenFile("raw", false);
  ASSERT_NE(out, nullptr);
  SlotDB::WriteInt(out->writer(), 77);
  // The int is still in the writer's buffer. The file appears only with Close, and a second Close
  // must again answer true.
  EXPECT_FALSE(SlotDB::IsFileExist("raw"));
  EXPECT_TRUE(out->Close());
  EXPECT_TRUE(out->Close());
  auto in = SlotDB::OpenFile("raw", true);
  ASSERT_NE(in, nullptr);
  EXPECT_EQ(SlotDB::ReadInt(in->reader()), 77);
}

// ---- Value encodings ----

TEST_F(SlotDBTest, PrimitivesRoundTripAtTheirLimits) {
  core::ByteWriter w;
  SlotDB::WriteInt(w, std::numeric_limits<int32_t>::min());
  SlotDB::WriteUInt(w, std::numeric_limits<uint32_t>::max());
  SlotDB::WriteLong(w, std::numeric_limits<int64_t>::min());
  SlotDB::WriteUlong(w, std::numeric_limits<uint64_t>::max());
  SlotDB::WriteShort(w, -32768);
  SlotDB::WriteUShort(w, 65535);
  SlotDB::WriteUByte(w, 255);
  SlotDB::WriteBool(w, true);
  SlotDB::WriteFloat(w, -1.25f);
  SlotDB::WriteDouble(w, 1e300);
  for (char16_t c : {u'A', u'\u00e9', u'\u674e'})
    SlotDB::WriteChar(w, c);
  // The fixed-width values take 42 bytes. The three characters take 1, 2 and 3 more, as in UTF-8,
  // which makes 48; a char is therefore not a fixed-width field.
  EXPECT_EQ(w.size(), 4u + 4 + 8 + 8 + 2 + 2 + 1 + 1 + 4 + 8 + (1 + 2 + 3));
  // The bytes get a name of their own because the reader below works on a view and needs them to
  // outlive it.
  const core::Bytes bytes = w.Take();
  core::ByteReader r{core::ByteView(bytes)};
  EXPECT_EQ(SlotDB::ReadInt(r), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(SlotDB::ReadUInt(r), std::numeric_limits<uint32_t>::max());
  EXPECT_EQ(SlotDB::ReadLong(r), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(SlotDB::ReadUlong(r), std::numeric_limits<uint64_t>::max());
  EXPECT_EQ(SlotDB::ReadShort(r), -32768);
  EXPECT_EQ(SlotDB::ReadUShort(r), 65535);
  EXPECT_EQ(SlotDB::ReadUByte(r), 255);
  EXPECT_TRUE(SlotDB::ReadBool(r));
  EXPECT_EQ(SlotDB::ReadFloat(r), -1.25f);
  EXPECT_EQ(SlotDB::ReadDouble(r), 1e300);
  for (char16_t c : {u'A', u'\u00e9', u'\u674e'})
    EXPECT_EQ(SlotDB::ReadChar(r), c);
  EXPECT_TRUE(r.ok());
  // With nothing left over, each read took exactly the width its write produced; a mismatch would
  // also have garbled the values after it.
  EXPECT_EQ(r.remaining(), 0u);

  const core::Bytes anyNonZero = {7};
  core::ByteReader b{core::ByteView(anyNonZero)};
  EXPECT_TRUE(SlotDB::ReadBool(b));
}

TEST_F(SlotDBTest, SaltArithmeticWrapsAtBothWidths) {
  // Salt 0 leaves values as they are and the smallest int is the largest possible shift. With salt
  // -1 the smallest int wraps to the largest one, and subtracting -1 wraps it back.
  for (int32_t salt : {0, -1, -123456, std::numeric_limits<int32_t>::min()}) {
    for (int32_t v : {0, 1, -1, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()}) {
      EXPECT_EQ(SlotDB::SubSalt(SlotDB::AddSalt(v, salt), salt), v);
    }
    // The type of the value picks the 64-bit form, so a long must be passed as uint64_t; a plain
    // int would be salted at 32 bits.
    for (uint64_t v : {uint64_t{0}, uint64_t{1}, std::numeric_limits<uint64_t>::max() - 1,
                       std::numeric_limits<uint64_t>::max()}) {
      EXPECT_EQ(SlotDB::SubSalt(SlotDB::AddSalt(v, salt), salt), v);
    }
  }
  // The salt is sign-extended: -1 + (2^64 - 1) wraps to 2^64 - 2.
  EXPECT_EQ(SlotDB::AddSalt(std::numeric_limits<uint64_t>::max(), -1),
            std::numeric_limits<uint64_t>::max() - 1);
}

TEST_F(SlotDBTest, AsciiTextKeepsTheClassicMaskAndAnyTextRoundTrips) {
  core::ByteWriter w;
  SlotDB::WriteUTF8(w, "AB");
  // A four-byte count of 2, then each ASCII byte doubled: 'A' is 0x41 and becomes 0x82, 'B' is
  // 0x42 and becomes 0x84. The count is not salted.
  EXPECT_EQ(w.bytes(), (core::Bytes{2, 0, 0, 0, 0x82, 0x84}));

  // The third text needs its length spelled out for its two raw bytes. 0x7f is the largest ASCII
  // value and doubles to 0xfe, which still fits in a byte.
  const std::string texts[] = {"",
                               "hisb",
                               std::string("\x7f\x01", 2),
                               "Ren\xC3\xA9",
                               "\xE6\x9D\x8E\xE9\x9B\xB7",
                               "\xF0\x9F\x8E\xB0 777"};
  core::ByteWriter all;
  for (const auto& t : texts)
    SlotDB::WriteUTF8(all, t);
  const core::Bytes bytes = all.Take();
  core::ByteReader r{core::ByteView(bytes)};
  for (const auto& t : texts)
    EXPECT_EQ(SlotDB::ReadUTF8(r), t);
  EXPECT_TRUE(r.ok());

  // Non-ASCII bytes take the odd values, which ASCII never produces.
  core::ByteWriter e;
  SlotDB::WriteUTF8(e, "\xC3\xA9");
  // Indexes 4 and 5 are the two text bytes after the four-byte count. The low bit tells the reader
  // which rule applies: even is doubled ASCII, odd is a byte of something else.
  EXPECT_EQ(e.bytes()[4] & 1, 1);
  EXPECT_EQ(e.bytes()[5] & 1, 1);
}

TEST_F(SlotDBTest, TextLengthFieldsAreTrustedOnlyAsFarAsTheBytesGo) {
  struct Case {
    const char* name;
    core::Bytes bytes;
    std::string expected;
    bool ok;
  };
  // The first four bytes are the length, lowest byte first. All ones is -1, accepted as empty with
  // the byte after it left unread, while 0xfe and three 0xff are -2 and fail. A length of 5 with
  // two bytes behind it returns "AB" but leaves the reader not ok, so the caller can tell a cut
  // text from a whole one.
  const Case cases[] = {
      {"minus one is empty", {0xff, 0xff, 0xff, 0xff, 0x82}, "", true},
      {"cut short gives what is there", {5, 0, 0, 0, 0x82, 0x84}, "AB", false},
      {"huge length", {0xff, 0xff, 0xff, 0x7f, 0x82}, "A", false},
      {"other negative", {0xfe, 0xff, 0xff, 0xff, 0x82}, "", false},
      {"count itself cut", {2, 0}, "", false},
  };
  for (const auto& c : cases) {
    core::ByteReader r{core::ByteView(c.bytes)};
    EXPECT_EQ(SlotDB::ReadUTF8(r), c.expected) << c.name;
    EXPECT_EQ(r.ok(), c.ok) << c.name;
  }
}

TEST_F(SlotDBTest, BigIntegersUseShortestTwosComplement) {
  core::ByteWriter w;
  SlotDB::WriteBigInt(w, num::BigInt(0));
  // Zero is stored as one zero byte with a length of 1, not as an empty string of bytes.
  EXPECT_EQ(w.bytes(), (core::Bytes{1, 0, 0, 0, 0}));
  SlotDB::WriteBigInt(w, num::BigInt(-1));
  SlotDB::WriteBigInt(w, num::BigInt(128));
  const num::BigInt huge = -*num::BigInt::Parse("1234567890123456789012345678901234567890");
  SlotDB::WriteBigInt(w, huge);
  const core::Bytes bytes = w.Take();
  // The zero fills bytes 0 to 4, so the length of -1 is at 5 and its only byte at 9, and the
  // length of 128 starts at 10. 128 needs two bytes because 0x80 alone would read as -128.
  EXPECT_EQ(bytes[5], 1);  // -1 is the single byte 0xff
  EXPECT_EQ(bytes[9], 0xff);
  EXPECT_EQ(bytes[10], 2);  // 128 needs a sign byte
  core::ByteReader r{core::ByteView(bytes)};
  EXPECT_EQ(SlotDB::ReadBigInt(r), num::BigInt(0));
  EXPECT_EQ(SlotDB::ReadBigInt(r), num::BigInt(-1));
  EXPECT_EQ(SlotDB::ReadBigInt(r), num::BigInt(128));
  EXPECT_EQ(SlotDB::ReadBigInt(r), huge);
  EXPECT_TRUE(r.ok());

  // The lengths are -5 and 9, the second with a single byte behind it. Both give zero and mark the
  // reader, so a zero that was really stored can be told apart by ok().
  for (const core::Bytes& bad : {core::Bytes{0xfb, 0xff, 0xff, 0xff, 1}, core::Bytes{9, 0, 0, 0, 1}}) {
    core::ByteReader br{core::ByteView(bad)};
    EXPECT_EQ(SlotDB::ReadBigInt(br), num::BigInt(0));
    EXPECT_FALSE(br.ok());
  }
}

// ---- Store body versions ----

namespace {

// A store body as a writer of `version` would lay it out: the sections that
// version has, one entry each.
void WriteBodyOfVersion(core::ByteWriter& w, int32_t version, int32_t salt) {
  // Each section is a salted count followed by its key and value pairs. The order is int, long,
  // string, float, big integer and must not change, as nothing in the file names a section. Int
  // and long values are salted too; keys, texts, floats and big integers are not.
  auto count = [&](int32_t n) { SlotDB::WriteInt(w, SlotDB::AddSalt(n, salt)); };
  count(1);
  SlotDB::WriteUTF8(w, "int");
  SlotDB::WriteInt(w, SlotDB::AddSalt(11, salt));
  count(1);
  SlotDB::WriteUTF8(w, "long");
  SlotDB::WriteUlong(w, SlotDB::AddSalt(uint64_t{22}, salt));
  count(1);
  SlotDB::WriteUTF8(w, "text");
  SlotDB::WriteUTF8(w, "33");
  // Later versions only add sections at the end, so the first three are read alike whatever the
  // version.
  if (version >= 2) {
    count(1);
    SlotDB::WriteUTF8(w, "float");
    SlotDB::WriteFloat(w, 4.5f);
  }
  if (version >= 3) {
    count(1);
    SlotDB::WriteUTF8(w, "big");
    SlotDB::WriteBigInt(w, num::BigInt(-55));
  }
}

}  // namespace

TEST_F(SlotDBTest, StoreVersionsOneToThreeReadTheirSections) {
  SlotDB::InitWithUUID("player");
  for (int32_t version : {1, 2, 3}) {
    ASSERT_TRUE(SlotDB::SaveDB("default", version, WriteBodyOfVersion));
    core::LogCapture log;
    // Drops the store in memory, so the next Inst has to read the file just written for this
    // version.
    Relaunch();
    auto& db = SlotDB::Inst("default");
    EXPECT_EQ(db.GetInt("int"), 11) << version;
    EXPECT_EQ(db.GetLong("long"), 22u) << version;
    EXPECT_EQ(db.GetString("text"), "33") << version;
    EXPECT_EQ(db.HasFloat("float"), version >= 2) << version;
    // Version 1 and 2 files end before this section. Its absence must mean "no entries" and not
    // damage, hence the check for no errors at the end of the loop.
    EXPECT_EQ(db.HasBigInteger("big"), version >= 3) << version;
    if (version >= 2) {
      EXPECT_EQ(db.GetFloat("float"), 4.5f);
    }
    if (version >= 3) {
      EXPECT_EQ(db.GetBigInteger("big"), num::BigInt(-55));
    }
    EXPECT_EQ(log.Errors(), 0) << version;
  }
  // Whatever was read is written back as version 3.
  ASSERT_TRUE(SlotDB::Inst("default").Save());
  const core::Bytes bytes = FileBytes("default");
  EXPECT_EQ(SlotDB::SubSalt(Int32At(bytes, 4), Int32At(bytes, 0)), 3);
}

TEST_F(SlotDBTest, ZeroCountSectionsHoldNoEntries) {
  SlotDB::InitWithUUID("player");
  ASSERT_TRUE(SlotDB::SaveDB("default", 3, [](core::ByteWriter& w, int32_t, int32_t salt) {
    // The empty int, long, string and float sections. A zero count is stored as the salt itself,
    // so a reader must take the salt off before it compares with zero.
    for (int i = 0; i < 4; ++i)
      SlotDB::WriteInt(w, SlotDB::AddSalt(0, salt));
    SlotDB::WriteInt(w, SlotDB::AddSalt(1, salt));
    SlotDB::WriteUTF8(w, "coins");
    SlotDB::WriteBigInt(w, num::BigInt(5000));
  }));
  core::LogCapture log;
  Relaunch();
  EXPECT_EQ(SlotDB::Inst("default").GetBigInteger("coins"), num::BigInt(5000));
  EXPECT_EQ(log.Errors(), 0);
}

// ---- Damaged files ----

TEST_F(SlotDBTest, ATruncatedStoreKeepsWhatWasReadAndIsKeptAside) {
  SlotDB::InitWithUUID("player");
  FillEveryKind(SlotDB::Inst("default"));
  ASSERT_TRUE(SlotDB::Inst("default").Save());
  const core::Bytes whole = FileBytes("default");
  int lastHeld = 0;
  // Tries each length from 0 up to one byte short of the whole file, so there is always something
  // missing and the count must stay below fifteen.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    // Starts from an empty folder, so each round finds exactly one damaged copy and no earlier
    // save that could fill in for the lost entries.
    std::filesystem::remove_all(PlayerDir());
    std::filesystem::create_directories(PlayerDir());
    WriteRaw(PlayerDir() + "/default", core::Bytes(whole.begin(), whole.begin() + static_cast<long>(cut)));
    core::LogCapture log;
    Relaunch();
    auto& db = SlotDB::Inst("default");
    const int held = CheckSubsetOfEveryKind(db);
    // The sections are read in file order and what was read before the cut is kept, so the count
    // can only grow with the length.
    EXPECT_GE(held, lastHeld) << "a longer prefix never yields fewer values";
    EXPECT_LT(held, kEveryKindCount);
    lastHeld = held;
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_FALSE(SlotDB::IsFileExist("default"));
    ASSERT_EQ(FilesStartingWith("default.damaged-").size(), 1u);
    const std::string aside = FilesStartingWith("default.damaged-")[0];
    // Only cuts at 0, 16, 32 and so on go through the extra save below.
    if (cut % 16 != 0) continue;
    // The store stays usable and its next save leaves the damaged copy alone.
    db.SetInt("after", 1);
    EXPECT_TRUE(db.Save());
    EXPECT_EQ(core::Files::ReadAll(PlayerDir() + "/" + aside).value_or(core::Bytes()).size(), cut);
  }
}

TEST_F(SlotDBTest, ImpossibleFieldsStopTheReadWithOneError) {
  // Store: ints {"a": 1}, then the 64-bit section is where each case breaks.
  auto body = [](std::function<void(core::ByteWriter&, int32_t)> after) {
    return [after](core::ByteWriter& w, int32_t, int32_t salt) {
      SlotDB::WriteInt(w, SlotDB::AddSalt(1, salt));
      SlotDB::WriteUTF8(w, "a");
      SlotDB::WriteInt(w, SlotDB::AddSalt(1, salt));
      after(w, salt);
    };
  };
  struct Case {
    const char* name;
    int32_t version;
    std::function<void(core::ByteWriter&, int32_t)> after;
    bool keepsA;
  };
  // Counts are salted and key or number lengths are not, so each case must break its field in the
  // matching form or the reader would see a different number. "a" is kept whenever the damage
  // comes after the int section; version zero is refused before any section is read.
  const Case cases[] = {
      {"negative count", 3,
       [](core::ByteWriter& w, int32_t salt) { SlotDB::WriteInt(w, SlotDB::AddSalt(-3, salt)); }, true},
      {"count far past the end", 3,
       [](core::ByteWriter& w, int32_t salt) { SlotDB::WriteInt(w, SlotDB::AddSalt(0x7ffffff0, salt)); },
       true},
      {"key length past the end", 3,
       [](core::ByteWriter& w, int32_t salt) {
         SlotDB::WriteInt(w, SlotDB::AddSalt(1, salt));
         SlotDB::WriteInt(w, 1 << 30);
       },
       true},
      {"big integer length negative", 3,
       [](core::ByteWriter& w, int32_t salt) {
         // Empty long, string and float sections come first, so that the length of -4 lands in the
         // big integer section.
         for (int i = 0; i < 3; ++i)
           SlotDB::WriteInt(w, SlotDB::AddSalt(0, salt));
         SlotDB::WriteInt(w, SlotDB::AddSalt(1, salt));
         SlotDB::WriteUTF8(w, "coins");
         SlotDB::WriteInt(w, -4);
       },
       true},
      {"version zero", 0, [](core::ByteWriter&, int32_t) {}, false},
  };
  SlotDB::InitWithUUID("player");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(PlayerDir());
    std::filesystem::create_directories(PlayerDir());
    ASSERT_TRUE(SlotDB::SaveDB("default", c.version, body(c.after)));
    core::LogCapture log;
    Relaunch();
    auto& db = SlotDB::Inst("default");
    EXPECT_EQ(db.HasInt("a"), c.keepsA);
    EXPECT_FALSE(db.HasLong("x") || db.HasBigInteger("coins"));
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(FilesStartingWith("default.damaged-").size(), 1u);
  }
}

TEST_F(SlotDBTest, AZeroFilledFileIsDamageNotDefaults) {
  SlotDB::InitWithUUID("player");
  // Read as a header, eight zero bytes would mean salt 0 and version 0, and longer runs of zeros
  // would look like empty sections. The sizes cover a bare header, one that is no multiple of four
  // and a larger block.
  for (size_t size : {size_t{8}, size_t{13}, size_t{4096}}) {
    SCOPED_TRACE(size);
    std::filesystem::remove_all(PlayerDir());
    std::filesystem::create_directories(PlayerDir());
    WriteRaw(PlayerDir() + "/default", core::Bytes(size, 0));
    WriteRaw(PlayerDir() + "/gamestl", core::Bytes(size, 0));
    core::LogCapture log;
    Relaunch();
    auto& db = SlotDB::Inst("default");
    int calls = 0;
    EXPECT_FALSE(SlotDB::ReadDB("gamestl", [&](core::ByteReader&, int32_t, int32_t) { ++calls; }));
    EXPECT_EQ(calls, 0);
    // One error for the store and one for the record: both ways of reading make the same check.
    EXPECT_EQ(log.Errors(), 2);
    EXPECT_TRUE(
        log.Contains("\"default\" is damaged (every byte is zero, at byte 0 of " + std::to_string(size)));
    EXPECT_TRUE(log.Contains("nothing of it is used"));
    ASSERT_EQ(FilesStartingWith("default.damaged-").size(), 1u);
    EXPECT_EQ(FilesStartingWith("gamestl.damaged-").size(), 1u);
    // The zeros stay aside; the store saves afresh.
    db.SetInt("after", 1);
    EXPECT_TRUE(db.Save());
    EXPECT_EQ(core::Files::ReadAll(PlayerDir() + "/" + FilesStartingWith("default.damaged-")[0])->size(),
              size);
  }
}

TEST_F(SlotDBTest, AVersionNewerThanTheOwnerReadsIsKeptAsideUnread) {
  SlotDB::InitWithUUID("player");
  ASSERT_TRUE(SlotDB::SaveDB("record", 5, [](core::ByteWriter& w, int32_t, int32_t salt) {
    SlotDB::WriteInt(w, SlotDB::AddSalt(77, salt));
  }));
  const core::Bytes newer = FileBytes("record");
  core::LogCapture log;
  int calls = 0;
  // The file has version 5 and the bound is 4. The result has two parts because "not read" alone
  // does not tell the owner whether a new file may be written under that name.
  const auto outcome = SlotDB::TryReadDB(
      "record", [&](core::ByteReader&, int32_t, int32_t) { ++calls; }, /*newestVersion=*/4);
  EXPECT_FALSE(outcome.read);
  EXPECT_TRUE(outcome.mayReplace) << "it is out of the way";
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.Contains("\"record\" has version 5, newer than this game reads (4)"));
  EXPECT_FALSE(SlotDB::IsFileExist("record"));
  ASSERT_EQ(FilesStartingWith("record.newer-").size(), 1u);
  EXPECT_EQ(core::Files::ReadAll(PlayerDir() + "/" + FilesStartingWith("record.newer-")[0]), newer);

  // The same version as the newest is read, and so is any version without a bound.
  for (int32_t newest : {5, SlotDB::kAnyVersion}) {
    // The refused file was moved aside, so the same bytes are put back before each read that is
    // expected to succeed.
    ASSERT_TRUE(core::AtomicWrite(SlotDB::FilePath("record"), core::ByteView(newer)));
    EXPECT_TRUE(SlotDB::ReadDB(
        "record", [&](core::ByteReader&, int32_t, int32_t) { ++calls; }, newest));
  }
  EXPECT_EQ(calls, 2);

  // A store newer than version 3 is not read as one, and its file survives the next save.
  ASSERT_TRUE(SlotDB::SaveDB("default", 4, [](core::ByteWriter& w, int32_t, int32_t salt) {
    SlotDB::WriteInt(w, SlotDB::AddSalt(1, salt));
    SlotDB::WriteUTF8(w, "coins");
    SlotDB::WriteInt(w, SlotDB::AddSalt(100, salt));
  }));
  // Forgets the error of the record above, so that the count below covers the store alone.
  log.Clear();
  Relaunch();
  auto& db = SlotDB::Inst("default");
  EXPECT_FALSE(db.HasInt("coins"));
  EXPECT_EQ(log.Errors(), 1);
  // The name is free again because the version 4 file was moved, so this save creates a new file
  // and the newer one stays beside it.
  db.SetInt("coins", 5);
  EXPECT_TRUE(db.Save());
  EXPECT_EQ(FilesStartingWith("default.newer-").size(), 1u);
}

TEST_F(SlotDBTest, ADamagedRecordFileGivesTheOwnerWhatIsThereAndIsKeptAside) {
  SlotDB::InitWithUUID("player");
  ASSERT_TRUE(SlotDB::SaveDB("gamestl", 1, [](core::ByteWriter& w, int32_t, int32_t salt) {
    // Promises two texts but writes one. The second ReadUTF8 runs past the end, returns an empty
    // text and marks the reader; ReadDB still answers true, because the owner was given the data.
    SlotDB::WriteInt(w, SlotDB::AddSalt(2, salt));
    SlotDB::WriteUTF8(w, "t1");
  }));
  core::LogCapture log;
  int32_t count = 0;
  std::string first, second;
  EXPECT_TRUE(SlotDB::ReadDB("gamestl", [&](core::ByteReader& r, int32_t, int32_t salt) {
    count = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
    first = SlotDB::ReadUTF8(r);
    second = SlotDB::ReadUTF8(r);
  }));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(first, "t1");
  EXPECT_EQ(second, "");
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.Contains("\"gamestl\" is damaged"));
  EXPECT_EQ(FilesStartingWith("gamestl.damaged-").size(), 1u);

  // An owner that refuses what it reads gets the same treatment.
  ASSERT_TRUE(SlotDB::SaveDB("tevrin", 7, [](core::ByteWriter&, int32_t, int32_t) {}));
  log.Clear();
  // The bytes themselves are sound here. MarkDamaged lets the owner reject them on its own
  // grounds, and the file is then logged and set aside in the same way.
  EXPECT_TRUE(SlotDB::ReadDB("tevrin", [](core::ByteReader& r, int32_t version, int32_t) {
    if (version != 1) SlotDB::MarkDamaged(r, "unknown version " + std::to_string(version));
  }));
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.Contains("unknown version 7"));
  EXPECT_FALSE(SlotDB::IsFileExist("tevrin"));

  // A header cut short never reaches the owner.
  WriteRaw(PlayerDir() + "/dtc", core::Bytes{1, 2, 3});
  int calls = 0;
  EXPECT_FALSE(SlotDB::ReadDB("dtc", [&](core::ByteReader&, int32_t, int32_t) { ++calls; }));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(FilesStartingWith("dtc.damaged-").size(), 1u);
}

// ---- Saving faults ----

TEST_F(SlotDBTest, AFailedSaveAnswersFalseAndKeepsThePreviousFile) {
  SlotDB::InitWithUUID("player");
  auto& db = SlotDB::Inst("default");
  db.SetInt("coins", 100);
  ASSERT_TRUE(db.Save());
  const core::Bytes before = FileBytes("default");
  db.SetInt("coins", 200);
  // The four steps of an atomic write fail in turn. The target is replaced only by the last one,
  // the rename, so a failure at any of them must leave the old bytes.
  for (auto step :
       {core::AtomicStep::Open, core::AtomicStep::Write, core::AtomicStep::Fsync, core::AtomicStep::Rename}) {
    SCOPED_TRACE(core::AtomicStepName(step));
    core::ScopedAtomicFault fault(step);
    core::LogCapture log;
    EXPECT_FALSE(db.Save());
    EXPECT_FALSE(SlotDB::SaveAll());
    EXPECT_FALSE(SlotDB::SaveDB("gamepl", 4, nullptr));
    EXPECT_GE(log.Errors(), 1);
    EXPECT_EQ(FileBytes("default"), before);
  }
  // Drops the unsaved 200 from memory, which leaves the 100 of the last successful save.
  Relaunch();
  EXPECT_EQ(SlotDB::Inst("default").GetInt("coins"), 100);
}

// A save that failed (a full disk, a folder made read-only) is written at the
// next save point, unless a later save of the same file came first.
TEST_F(SlotDBTest, AFailedSaveIsWrittenAtTheNextSavePoint) {
  SlotDB::InitWithUUID("player");
  auto body = [](int32_t v) {
    // The value is captured by copy, so the writer can still run after body has returned.
    return [v](core::ByteWriter& w, int32_t, int32_t salt) { SlotDB::WriteInt(w, SlotDB::AddSalt(v, salt)); };
  };
  auto value = [](const std::string& file) {
    int32_t got = -1;
    SlotDB::ReadDB(file, [&](core::ByteReader& r, int32_t, int32_t salt) {
      got = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
    });
    return got;
  };
  {
    core::ScopedAtomicFault fault(core::AtomicStep::Rename);
    core::LogCapture log;
    EXPECT_FALSE(SlotDB::SaveDB("theme_a", 1, body(3)));
    EXPECT_FALSE(SlotDB::SaveDB("theme_b", 1, body(5)));
    // The save point retries both files while the fault is still set. It fails again, and both
    // must stay listed as unsaved.
    EXPECT_FALSE(SlotDB::SaveAll());
  }
  EXPECT_EQ(SlotDB::UnsavedFiles(), (std::vector<std::string>{"theme_a", "theme_b"}));
  // The newer save succeeds and must cancel the pending one of the same name. Otherwise SaveAll
  // would write the older 5 over this 6.
  ASSERT_TRUE(SlotDB::SaveDB("theme_b", 1, body(6)));
  EXPECT_TRUE(SlotDB::SaveAll());
  EXPECT_TRUE(SlotDB::UnsavedFiles().empty());
  Relaunch();
  EXPECT_EQ(value("theme_a"), 3);
  EXPECT_EQ(value("theme_b"), 6) << "the later save wins";
}

// Damage to a store costs no more than its last save: the save before it is
// read instead, and the damaged file is kept aside.
TEST_F(SlotDBTest, ADamagedStoreFallsBackToItsPreviousSave) {
  struct Case {
    const char* name;
    std::function<core::Bytes(core::Bytes)> damage;
  };
  const std::vector<Case> cases = {
      {"one byte cut off", [](core::Bytes b) { return core::Bytes(b.begin(), b.end() - 1); }},
      {"every byte zero", [](core::Bytes b) { return core::Bytes(b.size(), 0); }},
      {"random bytes",
       [](core::Bytes b) {
         core::Prng prng(7);
         for (auto& x : b)
           x = static_cast<uint8_t>(prng.NextInt(0, 255));
         return b;
       }},
      {"empty", [](core::Bytes) { return core::Bytes(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the copies left by the case before; Relaunch then makes the folder again through
    // InitWithUUID.
    std::filesystem::remove_all(PlayerDir());
    Relaunch();
    auto& db = SlotDB::Inst("default");
    // Two saves are needed: the one with gold 100 becomes the previous save, and the one with gold
    // 250 and "spins" is the file that gets damaged. Falling back therefore shows as 100 without
    // "spins".
    db.SetBigInteger("gold", num::BigInt(100));
    ASSERT_TRUE(db.Save());
    db.SetBigInteger("gold", num::BigInt(250));
    db.SetInt("spins", 3);
    ASSERT_TRUE(db.Save());
    WriteRaw(PlayerDir() + "/default", c.damage(FileBytes("default")));
    core::LogCapture log;
    Relaunch();
    auto& again = SlotDB::Inst("default");
    EXPECT_EQ(again.GetBigInteger("gold"), 100);
    EXPECT_FALSE(again.HasInt("spins")) << "nothing of the damaged file is mixed in";
    EXPECT_TRUE(log.Contains("\"default\" is damaged ("));
    EXPECT_TRUE(log.Contains("is read from its previous save: only its last save is lost"));
    // Errors and warnings are added up, so the message may have either level but there must be
    // just one.
    EXPECT_EQ(log.Errors() + log.Warnings(), 1) << "the damage and its fallback are one line";
    EXPECT_FALSE(log.Contains("newer than this game reads")) << "garbage is damage, not a later version";
    EXPECT_EQ(FilesStartingWith("default.damaged-").size(), 1u);
    // The next save goes on from the generation read.
    again.SetInt("spins", 1);
    ASSERT_TRUE(again.Save());
    Relaunch();
    // Gold was not set again after the fallback. Finding 100 here shows that the recovered content
    // was saved along with the new "spins".
    EXPECT_EQ(SlotDB::Inst("default").GetBigInteger("gold"), 100);
    EXPECT_EQ(SlotDB::Inst("default").GetInt("spins"), 1);
  }
}

TEST_F(SlotDBTest, AStoreOpenedBeforeLoginIsReadAgainAndNeverSavedEmpty) {
  SlotDB::InitWithUUID("player");
  SlotDB::Inst("default").SetInt("coins", 100);
  ASSERT_TRUE(SlotDB::SaveAll());
  const core::Bytes saved = FileBytes("default");

  // Resets by hand instead of through Relaunch, which would call InitWithUUID and so set the root
  // this test must do without.
  core::ResetAllSingletons();
  core::Paths::SetDataDir(dir_);
  core::LogCapture log;
  auto& early = SlotDB::Inst("default");
  EXPECT_TRUE(log.ContainsAt(core::LogLevel::Warning, "rootdir is null"));
  EXPECT_EQ(early.GetInt("coins", -1), -1);
  // An empty store holding coins 0 is what would wipe out the saved 100, so both ways of saving
  // must refuse while no root is set.
  early.SetInt("coins", 0);
  EXPECT_FALSE(early.Save());
  EXPECT_FALSE(SlotDB::SaveAll());
  EXPECT_EQ(FileBytes("default"), saved);

  SlotDB::InitWithUUID("player");
  // The store is read into the same object, so references taken before login stay valid. Its early
  // change to 0 is dropped with a warning and the 100 from the file takes its place.
  EXPECT_EQ(&SlotDB::Inst("default"), &early);
  EXPECT_EQ(early.GetInt("coins"), 100);
  EXPECT_TRUE(
      log.ContainsAt(core::LogLevel::Warning, "SlotDB: store \"default\" was changed before InitWithUUID"));
  EXPECT_TRUE(SlotDB::SaveAll());
  Relaunch();
  EXPECT_EQ(SlotDB::Inst("default").GetInt("coins"), 100);
}

// A store file that is there but will not open (its permissions, an I/O
// error) must never be replaced by the empty store that stands in for it.
TEST_F(SlotDBTest, AStoreThatCannotBeReadIsNeverSavedOver) {
  SlotDB::InitWithUUID("player");
  SlotDB::Inst("default").SetInt("coins", 100);
  ASSERT_TRUE(SlotDB::SaveAll());
  const core::Bytes saved = FileBytes("default");
  core::ResetAllSingletons();
  // Anyone may write the folder; no one but root may read the store.
  for (const std::string& d : {dir_, dir_ + "/Db", PlayerDir()})
    ASSERT_EQ(::chmod(d.c_str(), 0777), 0);
  // Mode 0 does not stop root from reading, so the child first gives up uid 0, the group before
  // the user because the right to change groups goes with it. The folders were opened up above so
  // that it can still pass through them and write. It exits with 10 if it cannot switch, or with
  // 20 plus the number of failed checks.
  ASSERT_EQ(::chmod((PlayerDir() + "/default").c_str(), 0), 0);

  // In a child process without root's right to read anything.
  EXPECT_EXIT(
      {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(10);
        core::LogCapture log;
        Relaunch();
        auto& db = SlotDB::Inst("default");
        db.SetInt("coins", 0);
        int failed = 0;
        failed += db.GetInt("coins") != 0;
        failed += db.Save() ? 1 : 0;
        failed += SlotDB::SaveAll() ? 1 : 0;
        failed += log.Contains("\"default\" is there but cannot be read") ? 0 : 1;
        failed += log.Contains("\"default\" could not be read; not saved over") ? 0 : 1;
        // Writing the folder works, so the refusal is the store's own.
        failed += SlotDB::SaveDB("probe", 1, nullptr) ? 0 : 1;
        std::_Exit(failed == 0 ? 0 : 20 + failed);
      },
      ::testing::ExitedWithCode(0), "");
  // Makes the file readable again, so that this process can compare its bytes and load it.
  ASSERT_EQ(::chmod((PlayerDir() + "/default").c_str(), 0644), 0);
  EXPECT_EQ(FileBytes("default"), saved);
  // The child wrote this file into the same folder, which proves that the folder was writable and
  // only the unread store was held back.
  EXPECT_TRUE(core::Files::Exists(PlayerDir() + "/probe"));
  Relaunch();
  EXPECT_EQ(SlotDB::Inst("default").GetInt("coins"), 100);
}

TEST_F(SlotDBTest, GarbledBytesNeverStopTheRead) {
  SlotDB::InitWithUUID("player");
  FillEveryKind(SlotDB::Inst("default"));
  ASSERT_TRUE(SlotDB::Inst("default").Save());
  const core::Bytes whole = FileBytes("default");
  // A fixed seed repeats the same damage on each run, so the round number in a failure message is
  // enough to find the case again.
  core::Prng rng(7);
  for (int round = 0; round < 300; ++round) {
    // Each round starts from the whole file, so damage does not add up from one round to the next.
    core::Bytes garbled = whole;
    const int flips = rng.NextInt(1, 4);
    for (int i = 0; i < flips; ++i) {
      garbled[static_cast<size_t>(rng.NextInt(0, static_cast<int>(garbled.size())))] =
          static_cast<uint8_t>(rng.NextInt(0, 256));
    }
    WriteRaw(PlayerDir() + "/default", garbled);
    core::LogCapture log;
    Relaunch();
    auto& db = SlotDB::Inst("default");
    // At most one error, not exactly one: a random byte may equal the old one, or change a value
    // into another that reads just as well. What is required is that the read ends and reports no
    // more than once.
    EXPECT_LE(log.Errors(), 1) << "round " << round;
    db.SetInt("usable", 1);
    EXPECT_EQ(db.GetInt("usable"), 1);
  }
}
