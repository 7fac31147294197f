// core::ByteReader: the first byte says how many of the next bytes are a
// program of reads, the rest is what they read. Checks the reader's promises:
// never past the end, and a failed read consumes nothing and fails for good.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "platform/core/ByteReader.h"

namespace {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz: ByteReader %s\n", what);
  std::abort();
}

// A byte count for ReadBytes and Skip: small ones, the edges of what is left, and nonsense.
int64_t Count(uint8_t code, const core::ByteReader& r) {
  const int64_t left = static_cast<int64_t>(r.remaining());
  switch (code % 8) {
    case 0:
      return left;
    case 1:
      return left + 1;
    case 2:
      return -1;
    case 3:
      return std::numeric_limits<int64_t>::min();
    case 4:
      return std::numeric_limits<int64_t>::max();
    default:
      return code >> 3;
  }
}

// Runs one read; true when it reported a value other than zero or empty.
bool Read(uint8_t op, core::ByteReader& r) {
  switch (op % 14) {
    case 0:
      return r.ReadBool();
    case 1:
      return r.ReadInt8() != 0;
    case 2:
      return r.ReadUInt16() != 0;
    case 3:
      return r.ReadInt16() != 0;
    case 4:
      return r.ReadUInt32() != 0;
    case 5:
      return r.ReadInt32() != 0;
    case 6:
      return r.ReadUInt64() != 0;
    case 7:
      return r.ReadInt64() != 0;
    case 8:
      return r.ReadFloat() != 0.0f;
    case 9:
      return r.ReadDouble() != 0.0;
    case 10:
      return r.ReadChar() != 0;
    case 11:
      return !r.ReadBytes(Count(op >> 4, r)).empty();
    case 12:
      return !r.ReadSizedBytes().empty();
    default:
      r.Skip(Count(op >> 4, r));
      return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t programSize = std::min<size_t>(data[0] % 16 + 1, size - 1);
  const uint8_t* program = data + 1;
  core::ByteReader r(core::ByteView(data + 1 + programSize, size - 1 - programSize));
  if (programSize == 0) return 0;
  for (size_t step = 0; step < 4 * r.size() + 16; ++step) {
    const uint8_t op = program[step % programSize];
    const size_t before = r.position();
    const bool wasOk = r.ok();
    const bool gotValue = Read(op, r);
    Check(r.position() <= r.size(), "moved past the end");
    if (!r.ok()) {
      Check(r.position() == before, "failed read consumed bytes");
      Check(!gotValue, "failed read gave a value");
    }
    Check(wasOk || !r.ok(), "recovered after a failure");
    if (!r.ok() && step > programSize) break;
  }
  return 0;
}
