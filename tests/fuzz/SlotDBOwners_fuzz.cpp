// SlotDB reading outside bytes as the player's, the timers' and the
// once-flags' record files, beside a store of the same bytes: whatever loads
// must save and load again to the same files. Through real files, so slower
// than SlotDB's reads in memory.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotOnce.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/testing/TempDir.h"
#include "tests/fuzz/FuzzFiles.h"

namespace {

const char* const kOwnerFiles[] = {"default", SlotPlayer::kFile, SlotTimer::kFile, SlotOnce::kFile};

// Loads the player, the timers and the once-flags, saves them with fixed
// salts and answers the files' bytes; empty when a save was refused.
std::string LoadAndSave(const std::string& dir, const std::string& root) {
  core::ResetAllSingletons();
  core::Paths::SetDataDir(dir);
  SlotPlayer* player = SlotPlayer::Create("fuzz");
  SlotDB::SeedSalts(7);
  if (!SlotDB::Inst("default").Save() || !player->Save() || !SlotTimer::Inst().Save() ||
      !SlotOnce::Inst().Save())
    return {};
  return fuzztest::ReadAll(root, kOwnerFiles);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (core::Log::ResetSinks(false), true);
  static const testkit::TempDir dir("slotgame-fuzz-slotdb-owners");
  (void)quiet;
  const std::string root = dir.path() + "/Db/fuzz";
  std::error_code ec;
  std::filesystem::remove_all(dir.path() + "/Db", ec);
  std::filesystem::create_directories(root, ec);
  fuzztest::PutAll(root, kOwnerFiles, data, size);
  const std::string first = LoadAndSave(dir.path(), root);
  if (!first.empty() && LoadAndSave(dir.path(), root) != first) {
    std::fprintf(stderr, "fuzz: a loaded record reads differently after Save and load\n");
    std::abort();
  }
  core::ResetAllSingletons();
  return 0;
}
