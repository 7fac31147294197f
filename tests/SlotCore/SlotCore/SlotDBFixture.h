#pragma once
// A fresh data directory and fresh singletons per test, for everything that touches SlotDB.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/Files.h"
#include "platform/core/Lazy.h"
#include "platform/core/Paths.h"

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
