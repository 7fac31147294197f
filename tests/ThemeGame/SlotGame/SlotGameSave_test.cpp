// The per-theme save record: its byte layout, what a reload restores, and
// how a damaged record is read.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ByteWriter.h"
#include "tests/ThemeGame/SlotGame/SlotGameTestWorld.h"

namespace {

using slotgametest::GameWorld;

const std::string kTheme = "theme_fixturefreejackpot";  // four jackpots, one meter

// The record's bytes written out by hand, so the test does not lean on the
// writers it checks.
struct Expect {
  std::vector<uint8_t> b;

  Expect& I32(int32_t v) { return Raw(static_cast<uint32_t>(v), 4); }
  Expect& Salted(int32_t v, int32_t salt) {
    return I32(static_cast<int32_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(salt)));
  }
  Expect& U64(uint64_t v) { return Raw(v, 8); }
  Expect& Salted64(int64_t v, int32_t salt) {
    return U64(static_cast<uint64_t>(v) + static_cast<uint64_t>(static_cast<int64_t>(salt)));
  }
  Expect& Bool(bool v) {
    b.push_back(v ? 1 : 0);
    return *this;
  }
  // A record string of ASCII text: the count, then each character doubled.
  Expect& Str(const std::string& s) {
    I32(static_cast<int32_t>(s.size()));
    for (char c : s)
      b.push_back(static_cast<uint8_t>(c * 2));
    return *this;
  }
  Expect& Raw(uint64_t v, int width) {
    for (int i = 0; i < width; ++i)
      b.push_back(static_cast<uint8_t>(v >> (8 * i)));
    return *this;
  }
  // An empty placeholder meter block of version 7.
  Expect& EmptyBlock(int32_t salt) {
    return Salted(0, salt).Salted(0, salt).U64(0).Salted(0, salt).Salted(0, salt).U64(0);
  }
  core::Bytes bytes() const { return core::Bytes(b.begin(), b.end()); }
};

int32_t ReadLE32(const core::Bytes& bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
  return static_cast<int32_t>(v);
}

// Header of the store, then the body.
core::Bytes File(int32_t version, int32_t salt, const Expect& body) {
  Expect e;
  e.I32(salt).Salted(version, salt);
  e.b.insert(e.b.end(), body.b.begin(), body.b.end());
  return e.bytes();
}

void PutRecord(const core::Bytes& bytes) {
  ASSERT_TRUE(core::AtomicWrite(SlotDB::FilePath(kTheme), bytes));
}

// Sets state that every part of the record carries.
void Dirty(SlotGame& g) {
  g.GetJackpot("mini")->_progressived = 5;
  g.GetJackpot("grand")->_progressived = 9000;
  SlotBet::Inst()._gameHistoryBet = 12345;
  SlotBet::Inst()._historyBetTime = 7;
  SlotCollect& m = *g._collects[0];
  m._collectCount = 3;
  m._completeCount = 1;
  m._realReward = 777;
  m._grids = {true, false};
  m._betSnapshots[5000] = SlotCollect::BetSnapshot{2, 0, {false}};
  m._currentBet = 10000;
}

Expect DirtyBody(int32_t salt) {
  Expect e;
  e.Salted(4, salt);
  e.Str("mini").Salted64(5, salt);
  e.Str("minor").Salted64(0, salt);
  e.Str("major").Salted64(0, salt);
  e.Str("grand").Salted64(9000, salt);
  e.EmptyBlock(salt);
  e.U64(12345).U64(7);
  e.I32(1);
  e.Salted(3, salt).Salted(1, salt).U64(777).Salted(2, salt).Bool(true).Bool(false);
  e.Salted(1, salt).U64(5000).Salted(2, salt).Salted(0, salt).Salted(1, salt).Bool(false);
  e.U64(10000);
  return e;
}

TEST(SlotGameRecord, BodyLayoutWithAFixedSalt) {
  GameWorld w;
  SlotGame& g = w.game();
  ASSERT_TRUE(g.TryLoadGame(kTheme));
  Dirty(g);
  for (int32_t salt : {0, -123456789, 2147483647}) {
    core::ByteWriter writer;
    g.WriteRecord(writer, salt);
    EXPECT_EQ(writer.bytes(), DirtyBody(salt).bytes()) << "salt " << salt;
  }
}

TEST(SlotGameRecord, FileIsTheSaltedHeaderThenTheBody) {
  GameWorld w;
  SlotGame& g = w.game();
  ASSERT_TRUE(g.TryLoadGame(kTheme));
  Dirty(g);
  g.Save();
  const core::Bytes file = w.RecordBytes(kTheme);
  ASSERT_GE(file.size(), 8u);
  const int32_t salt = ReadLE32(file, 0);
  EXPECT_EQ(file, File(SlotGame::kSaveVersion, salt, DirtyBody(salt)));
}

TEST(SlotGameRecord, ReloadRestoresTheAverageBetAndMetersButNotThePools) {
  GameWorld w;
  SlotGame& g = w.game();
  ASSERT_TRUE(g.TryLoadGame(kTheme));
  Dirty(g);
  g.Clear();
  ASSERT_TRUE(g.TryLoadGame(kTheme));
  for (const auto& [name, jackpot] : g._jackpots)
    EXPECT_EQ(jackpot->_progressived, 0u) << name;
  EXPECT_EQ(SlotBet::Inst()._gameHistoryBet, 12345u);
  EXPECT_EQ(SlotBet::Inst()._historyBetTime, 7u);
  const SlotCollect& m = *g._collects[0];
  EXPECT_EQ(m._collectCount, 3);
  EXPECT_EQ(m._completeCount, 1);
  EXPECT_EQ(m._grids, (std::vector<bool>{true, false}));
  ASSERT_EQ(m._betSnapshots.count(5000), 1u);
  EXPECT_EQ(m._betSnapshots.at(5000).collectCount, 2);
  EXPECT_EQ(m._currentBet, 10000u);
  EXPECT_EQ(w.h.log().Errors(), 0);
}

// Records written by older versions and by themes that have changed since.
TEST(SlotGameRecord, ReadsOlderAndMismatchedRecords) {
  struct Case {
    const char* name;
    int32_t version;
    Expect body;
    uint64_t historyBet, historyBetTime;
    int32_t meterCount;
  };
  const int32_t s = -5000;
  std::vector<Case> cases;
  {
    // Jackpots the theme no longer has are read and dropped; pools start at 0.
    Expect e;
    e.Salted(3, s).Str("mini").Salted64(500, s).Str("gone").Salted64(100, s).Str("grand").Salted64(900, s);
    e.EmptyBlock(s).U64(4000).U64(2).I32(0);
    cases.push_back({"unknown jackpot", 7, e, 4000, 2, 0});
  }
  {
    // Version 3: jackpots, a three-field placeholder block and the average bet; meters stay fresh.
    Expect e;
    e.Salted(1, s).Str("mini").Salted64(1, s);
    e.Salted(0, s).Salted(0, s).U64(0);
    e.U64(6000).U64(3);
    cases.push_back({"version 3", 3, e, 6000, 3, 0});
  }
  {
    // Version 1: only jackpots; the average bet keeps its load-time value.
    Expect e;
    e.Salted(1, s).Str("major").Salted64(1, s);
    cases.push_back({"version 1", 1, e, 2000, 0, 0});
  }
  {
    // Three meter blocks for a theme with one meter: the first is read.
    Expect e;
    e.Salted(0, s).EmptyBlock(s).U64(3000).U64(1).I32(3);
    e.Salted(4, s).Salted(0, s).U64(1).Salted(0, s).Salted(0, s).U64(0);
    e.Salted(8, s).Salted(0, s).U64(1).Salted(0, s).Salted(0, s).U64(0);
    e.Salted(9, s).Salted(0, s).U64(1).Salted(0, s).Salted(0, s).U64(0);
    cases.push_back({"extra meter blocks", 7, e, 3000, 1, 4});
  }
  for (const auto& c : cases) {
    GameWorld w;
    PutRecord(File(c.version, s, c.body));
    SlotGame& g = w.game();
    ASSERT_TRUE(g.TryLoadGame(kTheme)) << c.name;
    for (const auto& [name, jackpot] : g._jackpots)
      EXPECT_EQ(jackpot->_progressived, 0u) << c.name;
    EXPECT_EQ(SlotBet::Inst()._gameHistoryBet, c.historyBet) << c.name;
    EXPECT_EQ(SlotBet::Inst()._historyBetTime, c.historyBetTime) << c.name;
    EXPECT_EQ(g._collects[0]->_collectCount, c.meterCount) << c.name;
    EXPECT_EQ(w.h.log().Errors(), 0) << c.name;
  }
}

// A record of a newer game is not read as this one's and survives its next save.
TEST(SlotGameRecord, ANewerRecordIsKeptAsideUnread) {
  GameWorld w;
  Expect e;
  e.Salted(0, 9).EmptyBlock(9).U64(7777).U64(4).I32(0);
  PutRecord(File(SlotGame::kSaveVersion + 1, 9, e));
  SlotGame& g = w.game();
  ASSERT_TRUE(g.TryLoadGame(kTheme));
  EXPECT_EQ(SlotBet::Inst()._gameHistoryBet, 2000u);
  EXPECT_EQ(w.h.log().Errors(), 1);
  g.Save();
  EXPECT_EQ(w.FilesStartingWith(kTheme + ".newer-").size(), 1u);
  EXPECT_FALSE(w.RecordBytes(kTheme).empty());
}

// A damaged record keeps each part read whole before the damage; the rest
// keeps its load-time values, and the game goes on.
TEST(SlotGameRecord, ADamagedRecordKeepsThePartsReadWhole) {
  struct Case {
    const char* name;
    core::Bytes file;
    uint64_t historyBet;  // 2000 when the history bet was not read whole
    size_t brokeAt;       // where the error line says reading broke
  };
  const int32_t s = 77;
  auto valid = [&] {
    Expect e;
    e.Salted(1, s).Str("mini").Salted64(1, s).EmptyBlock(s).U64(9000).U64(5).I32(1);
    e.Salted(6, s).Salted(0, s).U64(1).Salted(0, s).Salted(0, s).U64(0);
    return e;
  };
  const size_t kBlock = 4 + 4 + 8 + 4 + 4 + 8;
  std::vector<Case> cases;
  {
    Expect e;
    e.Salted(1000000000, s).Str("mini").Salted64(1, s);
    cases.push_back({"jackpot count past the bytes", File(7, s, e), 2000, 12});
  }
  {
    Expect e;
    e.Salted(-1, s).EmptyBlock(s).U64(9000).U64(5).I32(0);
    cases.push_back({"negative jackpot count", File(7, s, e), 2000, 12});
  }
  {
    Expect e;
    e.Salted(0, s).EmptyBlock(s).U64(9000).U64(5).I32(100000).EmptyBlock(s);
    cases.push_back({"meter count past the bytes", File(7, s, e), 9000, 12 + kBlock + 16 + 4});
  }
  {
    Expect e;
    e.Salted(0, s).EmptyBlock(s).U64(9000).U64(5).I32(-3);
    cases.push_back({"negative meter count", File(7, s, e), 9000, 12 + kBlock + 16 + 4});
  }
  {
    Expect e;
    e.Salted(1, s).Str("mini").I32(5);
    cases.push_back({"jackpot pool cut short", File(7, s, e), 2000, 12 + 8});
  }
  {
    core::Bytes f = File(7, s, valid());
    f.resize(f.size() - 5);
    // Too few bytes are left for the one meter block the count announces.
    cases.push_back({"last meter block cut short", f, 9000, f.size() + 5 - kBlock});
  }
  {
    Expect e;
    e.Salted(0, s).EmptyBlock(s).U64(9000);
    cases.push_back({"average bet cut short", File(7, s, e), 2000, 12 + kBlock + 8});
  }
  for (const auto& c : cases) {
    GameWorld w;
    PutRecord(c.file);
    SlotGame& g = w.game();
    ASSERT_TRUE(g.TryLoadGame(kTheme)) << c.name;
    EXPECT_EQ(SlotBet::Inst()._gameHistoryBet, c.historyBet) << c.name;
    EXPECT_EQ(SlotBet::Inst()._historyBetTime, c.historyBet == 9000 ? 5u : 0u) << c.name;
    EXPECT_EQ(g._collects[0]->_collectCount, 0) << c.name;
    EXPECT_EQ(w.h.log().Errors(), 1) << c.name;
    EXPECT_TRUE(w.h.log().Contains("at byte " + std::to_string(c.brokeAt) + " of " +
                                   std::to_string(c.file.size()) + ")"))
        << c.name;
    EXPECT_EQ(w.FilesStartingWith(kTheme + ".damaged-").size(), 1u) << c.name;
    // The game runs on: its next save and reload work.
    EXPECT_NE(SpinPipeline::Main(), nullptr) << c.name;
    SlotBet::Inst()._gameHistoryBet = 4242;
    g.Clear();
    ASSERT_TRUE(g.TryLoadGame(kTheme)) << c.name;
    EXPECT_EQ(SlotBet::Inst()._gameHistoryBet, 4242u) << c.name;
  }
  // The well-formed record these cases are cut from reads whole.
  GameWorld w;
  PutRecord(File(7, s, valid()));
  ASSERT_TRUE(w.game().TryLoadGame(kTheme));
  EXPECT_EQ(SlotBet::Inst()._gameHistoryBet, 9000u);
  EXPECT_EQ(w.game()._collects[0]->_collectCount, 6);
  EXPECT_EQ(w.h.log().Errors(), 0);
}

}  // namespace
