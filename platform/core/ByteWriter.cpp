/*
 * Appends values to a byte vector, lowest byte first; floats and doubles go through the integer
 * writers as bit patterns. The stream holds no type marks, so a reader must ask for the same types
 * in the same order.
 */
#include "platform/core/ByteWriter.h"

#include <bit>
#include <limits>

#include "platform/core/Log.h"

namespace core {
namespace {
// Takes the low `width` bytes of v: 0x1234 with width 2 becomes 34 12.
void PutLE(Bytes& out, uint64_t v, int width) {
  for (int i = 0; i < width; ++i)
    out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
}  // namespace

void ByteWriter::WriteUInt16(uint16_t v) {
  PutLE(bytes_, v, 2);
}
void ByteWriter::WriteUInt32(uint32_t v) {
  PutLE(bytes_, v, 4);
}
void ByteWriter::WriteUInt64(uint64_t v) {
  PutLE(bytes_, v, 8);
}
void ByteWriter::WriteFloat(float v) {
  WriteUInt32(std::bit_cast<uint32_t>(v));
}
void ByteWriter::WriteDouble(double v) {
  WriteUInt64(std::bit_cast<uint64_t>(v));
}

void ByteWriter::WriteChar(char16_t c) {
  const uint32_t u = c;
  if (u < 0x80) {
    bytes_.push_back(static_cast<uint8_t>(u));
  } else if (u < 0x800) {
    // Five bits, then six: 0xE9 becomes C3 A9.
    bytes_.push_back(static_cast<uint8_t>(0xC0 | (u >> 6)));
    bytes_.push_back(static_cast<uint8_t>(0x80 | (u & 0x3F)));
  } else {
    // Four bits, then six and six: 0x20AC becomes E2 82 AC.
    bytes_.push_back(static_cast<uint8_t>(0xE0 | (u >> 12)));
    bytes_.push_back(static_cast<uint8_t>(0x80 | ((u >> 6) & 0x3F)));
    bytes_.push_back(static_cast<uint8_t>(0x80 | (u & 0x3F)));
  }
}

void ByteWriter::WriteSizedBytes(ByteView data) {
  if (data.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    // The count field cannot hold it; writing a wrapped count would corrupt the stream.
    Log::Errorf("byte writer: {} bytes do not fit a 32-bit count, written empty", data.size());
    // A zero count keeps the stream in step: ReadSizedBytes returns empty and the next field is
    // read from its proper place.
    WriteInt32(0);
    return;
  }
  WriteInt32(static_cast<int32_t>(data.size()));
  WriteBytes(data);
}

}  // namespace core
