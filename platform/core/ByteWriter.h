#pragma once
// Little-endian binary writer over a growing byte buffer.

#include <cstdint>
#include <string_view>

#include "platform/core/Bytes.h"

namespace core {

// The write side of ByteReader: same widths, same encodings.
class ByteWriter {
 public:
  void WriteBool(bool v) { WriteUInt8(v ? 1 : 0); }
  void WriteInt8(int8_t v) { WriteUInt8(static_cast<uint8_t>(v)); }
  void WriteUInt8(uint8_t v) { bytes_.push_back(v); }
  void WriteInt16(int16_t v) { WriteUInt16(static_cast<uint16_t>(v)); }
  void WriteUInt16(uint16_t v);
  void WriteInt32(int32_t v) { WriteUInt32(static_cast<uint32_t>(v)); }
  void WriteUInt32(uint32_t v);
  void WriteInt64(int64_t v) { WriteUInt64(static_cast<uint64_t>(v)); }
  void WriteUInt64(uint64_t v);
  void WriteFloat(float v);
  void WriteDouble(double v);
  // One UTF-16 code unit as UTF-8 of 1 to 3 bytes. A lone surrogate is written
  // as its own 3-byte form, so every code unit reads back unchanged.
  void WriteChar(char16_t c);
  void WriteBytes(ByteView data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
  // Signed 32-bit byte count, then the bytes (ByteReader::ReadSizedBytes).
  void WriteSizedBytes(ByteView data);

  const Bytes& bytes() const { return bytes_; }
  size_t size() const { return bytes_.size(); }
  Bytes Take() { return std::move(bytes_); }

 private:
  Bytes bytes_;
};

}  // namespace core
