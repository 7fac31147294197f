// SlotDB reading outside bytes: as a store's file and as a record read by a
// body reader of every value encoding, both in memory, then as the player's,
// the timers' and the once-flags' record files. Whatever loads must read the
// same after saving and loading again.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotOnce.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/testing/TempDir.h"

namespace {

const char* const kKeys[] = {"", "a", "coins", SlotDBString::LevelActivityStartLevel};

// What the probe keys read, as one text to compare.
std::string Snapshot(const SlotDB& db) {
  std::string out;
  for (const char* key : kKeys) {
    out += std::to_string(db.GetInt(key, -7)) + "|" + std::to_string(db.GetBool(key, true)) + "|" +
           std::to_string(db.GetLong(key, 7)) + "|" + db.GetString(key, "def") + "|" +
           std::to_string(db.GetFloat(key, 0.25f)) + "|" + db.GetBigInteger(key, 9).ToString() + "\n";
  }
  return out;
}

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
  std::string out;
  for (const char* file : kOwnerFiles) {
    std::ifstream in(root + "/" + file, std::ios::binary);
    out += std::string(std::istreambuf_iterator<char>(in), {}) + "|";
  }
  return out;
}

void ReadRecord(core::ByteReader& r, int32_t version, int32_t salt) {
  const int32_t count = SlotDB::SubSalt(SlotDB::ReadInt(r), salt);
  if (count < 0 || version < 0) {
    SlotDB::MarkDamaged(r, "negative count");
    return;
  }
  for (int32_t i = 0; i < count && i < 64 && r.ok(); ++i) {
    (void)SlotDB::ReadUTF8(r);
    (void)SlotDB::ReadBigInt(r);
    (void)SlotDB::ReadChar(r);
    (void)SlotDB::SubSalt(SlotDB::ReadLong(r), salt);
    (void)SlotDB::SubSalt(SlotDB::ReadUlong(r), salt);
    (void)SlotDB::ReadUInt(r);
    (void)SlotDB::ReadShort(r);
    (void)SlotDB::ReadUShort(r);
    (void)SlotDB::ReadUByte(r);
    (void)SlotDB::ReadBool(r);
    (void)SlotDB::ReadFloat(r);
    (void)SlotDB::ReadDouble(r);
  }
}

void Put(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (core::Log::ResetSinks(false), true);
  static const testkit::TempDir dir("slotgame-fuzz-slotdb");
  (void)quiet;
  const core::ByteView bytes(data, size);
  const std::unique_ptr<SlotDB> store = SlotDB::ReadBytes("default", bytes);
  const std::string before = Snapshot(*store);
  if (Snapshot(*SlotDB::ReadBytes("default", store->WriteBytes(7))) != before) {
    std::fprintf(stderr, "fuzz: a loaded store reads differently after Save and load\n");
    std::abort();
  }
  core::ByteReader record(bytes);
  int32_t version = 0;
  int32_t salt = 0;
  if (SlotDB::ReadDBHeader(record, version, salt)) ReadRecord(record, version, salt);

  const std::string root = dir.path() + "/Db/fuzz";
  std::error_code ec;
  // The same bytes as each owner's record, beside the store they came with.
  std::filesystem::remove_all(dir.path() + "/Db", ec);
  std::filesystem::create_directories(root, ec);
  for (const char* file : kOwnerFiles)
    Put(root + "/" + file, data, size);
  const std::string first = LoadAndSave(dir.path(), root);
  if (!first.empty() && LoadAndSave(dir.path(), root) != first) {
    std::fprintf(stderr, "fuzz: a loaded record reads differently after Save and load\n");
    std::abort();
  }
  core::ResetAllSingletons();
  return 0;
}
