// SlotDB reading outside bytes in memory: as a store's file and as a record
// read by a body reader of every value encoding. A store must read the same
// after it is written and read again. (SlotDBOwners reads the same bytes as
// the owners' record files.)

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "platform/core/Log.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (core::Log::ResetSinks(false), true);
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

  return 0;
}
