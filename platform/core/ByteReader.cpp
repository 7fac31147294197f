/*
 * Decodes little-endian values from a byte view, with Need as the gate before data is touched. The
 * position moves only after a whole value has been accepted, and ok_ is never set back to true, so
 * after one failure Need refuses even a read of zero bytes. The fixed-width reads go through
 * ReadLE, with floats and doubles rebuilt from their bit patterns.
 */
#include "platform/core/ByteReader.h"

#include <bit>

namespace core {

bool ByteReader::Need(uint64_t n) {
  // Compares with what is left instead of adding n to the position, so a huge n cannot wrap around
  // and pass.
  if (ok_ && n <= remaining()) return true;
  ok_ = false;
  return false;
}

uint64_t ByteReader::ReadLE(int width) {
  if (!Need(static_cast<uint64_t>(width))) return 0;
  uint64_t v = 0;
  // The first byte is the lowest: 34 12 reads as 0x1234.
  for (int i = 0; i < width; ++i)
    v |= static_cast<uint64_t>(data_[pos_ + i]) << (8 * i);
  pos_ += static_cast<size_t>(width);
  return v;
}

uint8_t ByteReader::ReadUInt8() {
  return static_cast<uint8_t>(ReadLE(1));
}
uint16_t ByteReader::ReadUInt16() {
  return static_cast<uint16_t>(ReadLE(2));
}
uint32_t ByteReader::ReadUInt32() {
  return static_cast<uint32_t>(ReadLE(4));
}
uint64_t ByteReader::ReadUInt64() {
  return ReadLE(8);
}
float ByteReader::ReadFloat() {
  return std::bit_cast<float>(ReadUInt32());
}
double ByteReader::ReadDouble() {
  return std::bit_cast<double>(ReadUInt64());
}

char16_t ByteReader::ReadChar() {
  if (!Need(1)) return 0;
  const uint8_t b0 = data_[pos_];
  int len = 1;
  uint32_t u = b0;
  uint32_t min = 0;  // the smallest value of this length; below it the form is overlong
  // The high bits of the first byte give the length, and each further byte adds six bits: E2 82 AC
  // goes 0x2, 0x82, 0x20AC.
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    u = b0 & 0x1F;
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    u = b0 & 0x0F;
    min = 0x800;
  } else if (b0 >= 0x80) {
    ok_ = false;  // a continuation byte, or a 4-byte form no code unit needs
    return 0;
  }
  if (!Need(static_cast<uint64_t>(len))) return 0;
  for (int i = 1; i < len; ++i) {
    const uint8_t b = data_[pos_ + i];
    if ((b & 0xC0) != 0x80) {
      ok_ = false;
      return 0;
    }
    u = (u << 6) | (b & 0x3F);
  }
  // C1 81 would decode to 0x41, which fits in one byte, so it is refused.
  if (u < min) {
    ok_ = false;  // overlong
    return 0;
  }
  pos_ += static_cast<size_t>(len);
  return static_cast<char16_t>(u);
}

Bytes ByteReader::ReadBytes(int64_t count) {
  if (count < 0 || !Need(static_cast<uint64_t>(count))) {
    // A negative count never reaches Need, so the flag is cleared here.
    ok_ = false;
    return {};
  }
  Bytes out(data_.begin() + static_cast<std::ptrdiff_t>(pos_),
            data_.begin() + static_cast<std::ptrdiff_t>(pos_ + static_cast<size_t>(count)));
  pos_ += static_cast<size_t>(count);
  return out;
}

Bytes ByteReader::ReadSizedBytes() {
  // By the time the payload turns out too short, the four count bytes are already consumed, hence
  // the saved position.
  const size_t start = pos_;
  const int32_t count = ReadInt32();
  if (!ok_) return {};
  Bytes out = ReadBytes(count);
  if (!ok_) pos_ = start;  // a failed read consumes nothing
  return out;
}

bool ByteReader::Skip(int64_t count) {
  if (count < 0 || !Need(static_cast<uint64_t>(count))) {
    ok_ = false;
    return false;
  }
  pos_ += static_cast<size_t>(count);
  return true;
}

}  // namespace core
