#pragma once
// Little-endian binary reader that never throws and never reads past the end.

#include <cstdint>

#include "platform/core/Bytes.h"

namespace core {

// Reads from a view of bytes the caller keeps alive. The first read that does
// not fit (too few bytes, a length field beyond what is left, a malformed
// UTF-8 character) fails: it returns 0 or empty, consumes nothing, and turns
// ok() false for good, so every later read fails as well and a caller can
// check ok() once at the end.
class ByteReader {
 public:
  explicit ByteReader(ByteView data) : data_(data) {}
  // A temporary buffer would die before the reads; keep the bytes in a variable.
  explicit ByteReader(Bytes&&) = delete;

  bool ReadBool() { return ReadUInt8() != 0; }
  int8_t ReadInt8() { return static_cast<int8_t>(ReadUInt8()); }
  uint8_t ReadUInt8();
  int16_t ReadInt16() { return static_cast<int16_t>(ReadUInt16()); }
  uint16_t ReadUInt16();
  int32_t ReadInt32() { return static_cast<int32_t>(ReadUInt32()); }
  uint32_t ReadUInt32();
  int64_t ReadInt64() { return static_cast<int64_t>(ReadUInt64()); }
  uint64_t ReadUInt64();
  float ReadFloat();
  double ReadDouble();
  // One UTF-16 code unit from UTF-8 of 1 to 3 bytes (see ByteWriter::WriteChar).
  // Overlong forms, stray continuation bytes and 4-byte forms fail.
  char16_t ReadChar();
  // Exactly `count` bytes; a negative count or one beyond remaining() fails
  // before anything is allocated.
  Bytes ReadBytes(int64_t count);
  // A signed 32-bit byte count, then that many bytes.
  Bytes ReadSizedBytes();
  // Moves forward without reading; fails like ReadBytes.
  bool Skip(int64_t count);

  bool ok() const { return ok_; }
  size_t position() const { return pos_; }
  size_t size() const { return data_.size(); }
  size_t remaining() const { return data_.size() - pos_; }

 private:
  // True when `n` more bytes are there; otherwise marks the reader failed.
  bool Need(uint64_t n);
  uint64_t ReadLE(int width);

  ByteView data_;
  size_t pos_ = 0;
  bool ok_ = true;
};

}  // namespace core
