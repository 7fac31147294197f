// The ad-gift panel reading outside bytes as its record "adgift-mt": whatever
// loads must save and load again to the same file.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "SlotCore/SlotCore/SlotActivity/SlotAdGiftMaster.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/testing/TempDir.h"

namespace {

// Loads the panel, saves it with fixed salts and answers the file's bytes;
// empty when the save was refused.
std::string LoadAndSave(const std::string& dir, const std::string& root) {
  core::ResetAllSingletons();
  core::Paths::SetDataDir(dir);
  SlotDB::InitWithUUID("fuzz");
  SlotAdGiftMaster& m = SlotAdGiftMaster::Inst();
  SlotDB::SeedSalts(7);
  if (!m.Save()) return {};
  std::ifstream in(root + "/" + SlotAdGiftMaster::kFile, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (core::Log::ResetSinks(false), true);
  static const testkit::TempDir dir("slotgame-fuzz-adgift");
  (void)quiet;
  const std::string root = dir.path() + "/Db/fuzz";
  std::error_code ec;
  std::filesystem::remove_all(dir.path() + "/Db", ec);
  std::filesystem::create_directories(root, ec);
  std::ofstream(root + "/" + SlotAdGiftMaster::kFile, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  const std::string first = LoadAndSave(dir.path(), root);
  if (!first.empty() && LoadAndSave(dir.path(), root) != first) {
    std::fprintf(stderr, "fuzz: the ad-gift record reads differently after Save and load\n");
    std::abort();
  }
  core::ResetAllSingletons();
  return 0;
}
