// Commits: the files one change spans reach the disk together, a kill in the
// middle of a commit leaves the state before it or after it, and what did not
// change is not written again.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotDBCommit.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Prng.h"
#include "tests/SlotCore/SlotCore/SlotDBFixture.h"

namespace {

using SlotDBCommitTest = SlotDBFixture;

// A record of one number, as an activity's record beside the wallet.
void SaveRecord(const std::string& name, int32_t gen) {
  SlotDB::SaveDB(name, 1, [gen](core::ByteWriter& w, int32_t, int32_t salt) {
    SlotDB::WriteInt(w, SlotDB::AddSalt(gen, salt));
  });
}

int32_t ReadRecord(const std::string& name) {
  int32_t gen = -1;
  SlotDB::ReadDB(name, [&gen](core::ByteReader& r, int32_t, int32_t salt) {
    gen = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
  });
  return gen;
}

// The wallet in the store and two records, all of one generation.
void Change(int32_t gen) {
  SlotDB::Inst("default").SetInt("gen", gen);
  SlotDB::Inst("default").SetBigInteger("_player_gold_", num::BigInt(gen) * num::BigInt(1000));
}

void StartCommits() {
  SlotCommit::SetFrameCommits(true);
  SlotCommit::SetSaver([] {
    const int32_t gen = SlotDB::Inst("default").GetInt("gen", 0);
    SaveRecord("dice", gen);
    SaveRecord("egg", gen);
  });
}

[[noreturn]] void CommitForever(int fd, int firstGen) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  // A kill needs no fsync; without it the loop commits often enough to be cut anywhere.
  core::SetAtomicSync(false);
  for (int gen = firstGen;; ++gen) {
    Change(gen);
    if (!SlotCommit::Commit()) ::_exit(3);
    if (::write(fd, "c", 1) != 1) ::_exit(4);
  }
}

}  // namespace

TEST_F(SlotDBCommitTest, AKilledCommitLeavesEveryFileOfOneGeneration) {
  SlotDB::InitWithUUID("player");
  StartCommits();
  Change(1);
  ASSERT_TRUE(SlotCommit::Commit());

  core::Prng instants(20261230);
  int lastGen = 1;
  int replayed = 0;
  for (int round = 0; round < 120; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int commits = 0;
    KillMidway(
        instants, 2000, [&](int fd) { CommitForever(fd, lastGen + 1); }, commits);
    if (HasFatalFailure()) return;

    replayed += core::Files::IsFile(PlayerDir() + "/" + SlotCommit::kJournalFile) ? 1 : 0;
    core::LogCapture log;
    Relaunch();
    StartCommits();
    const int gen = SlotDB::Inst("default").GetInt("gen", -1);
    ASSERT_GE(gen, lastGen);
    EXPECT_EQ(SlotDB::Inst("default").GetBigInteger("_player_gold_"), num::BigInt(gen) * num::BigInt(1000));
    EXPECT_EQ(ReadRecord("dice"), gen);
    EXPECT_EQ(ReadRecord("egg"), gen);
    EXPECT_FALSE(core::Files::IsFile(PlayerDir() + "/" + SlotCommit::kJournalFile));
    EXPECT_EQ(log.Errors(), 0);
    lastGen = gen;
  }
  // Some kills came between the journal and the last file: the start finished those commits.
  RecordProperty("journals replayed", replayed);
}

TEST_F(SlotDBCommitTest, AJournalLeftWholeIsFinishedAndADamagedOneChangesNothing) {
  SlotDB::InitWithUUID("player");
  StartCommits();
  Change(5);
  ASSERT_TRUE(SlotCommit::Commit());
  // The files of a commit of generation 6, then generation 7 written over them.
  Change(6);
  ASSERT_TRUE(SlotCommit::Commit());
  const core::Bytes dice6 = FileBytes("dice"), egg6 = FileBytes("egg"), store6 = FileBytes("default");
  Change(7);
  ASSERT_TRUE(SlotCommit::Commit());
  // Build the journal of generation 6 by hand from its files, then put generation 7's back.
  core::ByteWriter j;
  j.WriteUInt32(0x4A4C5331);
  j.WriteUInt32(3);
  for (const auto& [name, bytes] :
       {std::pair<std::string, const core::Bytes*>{"default", &store6}, {"dice", &dice6}, {"egg", &egg6}}) {
    j.WriteUInt32(static_cast<uint32_t>(name.size()));
    j.WriteBytes(core::ByteView(reinterpret_cast<const uint8_t*>(name.data()), name.size()));
    j.WriteUInt32(static_cast<uint32_t>(bytes->size()));
    j.WriteBytes(core::ByteView(*bytes));
  }
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : j.bytes()) {
    h ^= b;
    h *= 1099511628211ull;
  }
  j.WriteUInt64(h);
  const core::Bytes journal = j.Take();
  const std::string journalPath = PlayerDir() + "/" + SlotCommit::kJournalFile;

  struct Case {
    const char* name;
    core::Bytes bytes;
    int32_t genAfter;
    int errors;
  };
  core::Bytes cut(journal.begin(), journal.begin() + static_cast<long>(journal.size() / 2));
  core::Bytes flipped = journal;
  flipped[20] ^= 0x40;
  for (const Case& c :
       {Case{"whole", journal, 6, 0}, Case{"cut", cut, 7, 1}, Case{"flipped", flipped, 7, 1}}) {
    SCOPED_TRACE(c.name);
    Relaunch();
    StartCommits();
    Change(7);
    ASSERT_TRUE(SlotCommit::Commit());
    ASSERT_TRUE(core::AtomicWrite(journalPath, core::ByteView(c.bytes)));
    core::LogCapture log;
    Relaunch();
    EXPECT_EQ(SlotDB::Inst("default").GetInt("gen", -1), c.genAfter);
    EXPECT_EQ(ReadRecord("dice"), c.genAfter);
    EXPECT_EQ(ReadRecord("egg"), c.genAfter);
    EXPECT_FALSE(core::Files::IsFile(journalPath));
    EXPECT_EQ(log.Errors(), c.errors);
  }
}

TEST_F(SlotDBCommitTest, WhatDidNotChangeIsNotWrittenAgainAndAHoldWaitsForItsRelease) {
  SlotDB::InitWithUUID("player");
  StartCommits();
  Change(1);
  ASSERT_TRUE(SlotCommit::Commit());
  const core::Bytes store = FileBytes("default"), dice = FileBytes("dice");

  // Nothing changed: a commit, even one asked for, writes nothing.
  SlotCommit::Touch();
  ASSERT_TRUE(SlotCommit::Commit());
  EXPECT_EQ(FileBytes("default"), store);
  EXPECT_EQ(FileBytes("dice"), dice);

  // A hold keeps the frames' commits back until it is released.
  int owner = 0;
  SlotCommit::Hold(&owner);
  Change(2);
  SlotCommit::CommitFrame();
  EXPECT_EQ(FileBytes("default"), store);
  EXPECT_EQ(ReadRecord("dice"), 1);
  SlotCommit::Release(&owner);
  SlotCommit::CommitFrame();
  EXPECT_EQ(ReadRecord("dice"), 2);
  EXPECT_NE(FileBytes("default"), store);

  // One never released lapses: the change is written all the same.
  SlotCommit::Hold(&owner);
  Change(3);
  for (int i = 0; i < SlotCommit::kMaxHeldFrames; ++i)
    SlotCommit::CommitFrame();
  EXPECT_EQ(ReadRecord("dice"), 2);
  SlotCommit::CommitFrame();
  EXPECT_EQ(ReadRecord("dice"), 3);
  EXPECT_FALSE(SlotCommit::Held());
}
