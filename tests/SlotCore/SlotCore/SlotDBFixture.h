#pragma once
// A fresh data directory and fresh singletons per test, for everything that touches SlotDB.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/Files.h"
#include "platform/core/Lazy.h"
#include "platform/core/Paths.h"
#include "platform/core/Prng.h"

class SlotDBFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetAllSingletons();
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/slotdb-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    core::Paths::SetDataDir(dir_);
  }
  void TearDown() override {
    core::ResetAllSingletons();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // A new process on the same device: everything in memory is gone, the files stay.
  void Relaunch(const std::string& uuid = "player") {
    core::ResetAllSingletons();
    core::Paths::SetDataDir(dir_);
    SlotDB::InitWithUUID(uuid);
  }

  // Forks a child that runs `forever` (one byte on the fd it is given per
  // finished step, never returning), lets 0..3 steps finish (`finished`) and
  // kills it with SIGKILL within `maxMicros` more, at instants drawn from `instants`.
  static void KillMidway(core::Prng& instants, int maxMicros, const std::function<void(int fd)>& forever,
                         int& finished) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(fds[0]);
      forever(fds[1]);
      ::_exit(5);
    }
    ::close(fds[1]);
    finished = instants.NextInt(0, 3);
    for (int i = 0; i < finished; ++i) {
      char c;
      ASSERT_EQ(::read(fds[0], &c, 1), 1);
    }
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::microseconds(instants.NextInt(0, maxMicros));
    while (std::chrono::steady_clock::now() < until) {
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ::close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own, status " << status;
  }

  std::string PlayerDir(const std::string& uuid = "player") const { return dir_ + "/Db/" + uuid; }
  core::Bytes FileBytes(const std::string& name) const {
    return core::Files::ReadAll(PlayerDir() + "/" + name).value_or(core::Bytes());
  }
  // Names in the player directory starting with `prefix`.
  std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto& n : core::Files::List(PlayerDir())) {
      if (n.rfind(prefix, 0) == 0) out.push_back(n);
    }
    return out;
  }

  std::string dir_;
};
