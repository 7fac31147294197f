// A task list record of the daily goals: the first four bytes are the salt,
// the rest the body. Whatever reads must write back to bytes that read the
// same again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "SlotCore/SlotCore/SlotActivity/Mission/DailyTask.h"
#include "platform/core/ByteReader.h"
#include "platform/core/ByteWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  int32_t salt = 0;
  std::memcpy(&salt, data, 4);
  core::ByteReader reader(core::ByteView(data + 4, size - 4));
  DailyTask list;
  if (!list.Read(reader, 1, salt)) {
    if (!list._tasks.empty()) std::abort();
    return 0;
  }
  core::ByteWriter once;
  list.Save(once, 1, salt);
  core::ByteReader again(core::ByteView(once.bytes()));
  DailyTask back;
  if (!back.Read(again, 1, salt) || again.remaining() != 0) std::abort();
  core::ByteWriter twice;
  back.Save(twice, 1, salt);
  if (once.bytes() != twice.bytes()) std::abort();
  return 0;
}
