// A save killed at any instant must leave the previous store or the new one.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/Log.h"
#include "platform/core/Prng.h"
#include "tests/SlotCore/SlotCore/SlotDBFixture.h"

namespace {

using SlotDBKillTest = SlotDBFixture;

constexpr int kInts = 16;

void Fill(SlotDB& db, int gen) {
  db.SetString("gen", std::to_string(gen));
  for (int i = 0; i < kInts; ++i)
    db.SetInt("k" + std::to_string(i), gen * 100 + i);
  db.SetBigInteger("coins", num::BigInt(gen) * num::BigInt(1000003));
}

// Saves generation after generation until killed, one byte on `fd` per save.
[[noreturn]] void SaveForever(int fd, int firstGen) {
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  auto& db = SlotDB::Inst("default");
  for (int gen = firstGen;; ++gen) {
    Fill(db, gen);
    if (!db.Save()) ::_exit(3);
    if (::write(fd, "s", 1) != 1) ::_exit(4);
  }
}

}  // namespace

TEST_F(SlotDBKillTest, AKilledSaveLeavesTheOldStoreOrTheNew) {
  SlotDB::InitWithUUID("player");
  Fill(SlotDB::Inst("default"), 1);
  ASSERT_TRUE(SlotDB::Inst("default").Save());

  core::Prng instants(20260101);
  int lastGen = 1;
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int saves = 0;
    KillMidway(
        instants, 3000, [&](int fd) { SaveForever(fd, lastGen + 1); }, saves);
    if (HasFatalFailure()) return;

    core::LogCapture log;
    Relaunch();
    auto& db = SlotDB::Inst("default");
    const int gen = std::stoi(db.GetString("gen", "0"));
    ASSERT_GE(gen, lastGen);
    ASSERT_GE(gen, lastGen + saves) << "a completed save was lost";
    for (int i = 0; i < kInts; ++i)
      ASSERT_EQ(db.GetInt("k" + std::to_string(i), -1), gen * 100 + i);
    ASSERT_EQ(db.GetBigInteger("coins"), num::BigInt(gen) * num::BigInt(1000003));
    ASSERT_EQ(log.Errors(), 0);
    ASSERT_TRUE(FilesStartingWith("default.damaged").empty());
    // A save killed before its rename leaves a temp file; the start-up sweeps it.
    ASSERT_TRUE(FilesStartingWith("default.tmp-").empty());
    lastGen = gen;
  }
}
