/*
 * Checks the binary reader against the writer and against bytes written out by hand. A read that
 * does not fit or is malformed returns zero or an empty result, leaves the position where it was
 * and marks the reader as failed. The mark stays, so a caller can do a run of reads and test ok()
 * once at the end.
 */
#include "platform/core/ByteReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/ByteWriter.h"

namespace core {
namespace {

TEST(ByteReader, RoundTripsEveryWidthLittleEndian) {
  ByteWriter w;
  w.WriteBool(true);
  w.WriteBool(false);
  w.WriteInt8(-128);
  w.WriteUInt8(255);
  w.WriteInt16(-2);
  w.WriteUInt16(0xBEEF);
  w.WriteInt32(std::numeric_limits<int32_t>::min());
  w.WriteUInt32(0x01020304);
  w.WriteInt64(std::numeric_limits<int64_t>::min());
  w.WriteUInt64(0x0102030405060708ULL);
  w.WriteFloat(-0.0f);
  w.WriteFloat(0.1f);
  w.WriteDouble(std::numeric_limits<double>::infinity());
  w.WriteDouble(-1.5e-300);
  const Bytes raw = {9, 8, 7};
  w.WriteBytes(raw);
  w.WriteSizedBytes(raw);
  const Bytes bytes = w.Take();
  // The numbers take 56 bytes: 4 for the bools and 8-bit values, 4 for the 16-bit, 8 for the
  // 32-bit, 16 for the 64-bit, 8 for the floats and 16 for the doubles. The raw bytes add 3, and
  // the sized field adds a 4-byte count and 3 more.
  EXPECT_EQ(bytes.size(), 66u);

  // Little endian, byte by byte, for the uint32 at offset 12.
  EXPECT_EQ((Bytes(bytes.begin() + 12, bytes.begin() + 16)), (Bytes{4, 3, 2, 1}));

  ByteReader r(bytes);
  EXPECT_TRUE(r.ReadBool());
  EXPECT_FALSE(r.ReadBool());
  EXPECT_EQ(r.ReadInt8(), -128);
  EXPECT_EQ(r.ReadUInt8(), 255);
  EXPECT_EQ(r.ReadInt16(), -2);
  EXPECT_EQ(r.ReadUInt16(), 0xBEEF);
  EXPECT_EQ(r.ReadInt32(), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(r.ReadUInt32(), 0x01020304u);
  EXPECT_EQ(r.ReadInt64(), std::numeric_limits<int64_t>::min());
  EXPECT_EQ(r.ReadUInt64(), 0x0102030405060708ULL);
  const float negZero = r.ReadFloat();
  // Negative zero compares equal to zero, so its sign bit has to be checked separately.
  EXPECT_TRUE(negZero == 0.0f && std::signbit(negZero));
  EXPECT_EQ(r.ReadFloat(), 0.1f);
  EXPECT_EQ(r.ReadDouble(), std::numeric_limits<double>::infinity());
  EXPECT_EQ(r.ReadDouble(), -1.5e-300);
  EXPECT_EQ(r.ReadBytes(3), raw);
  EXPECT_EQ(r.ReadSizedBytes(), raw);
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.remaining(), 0u);
  EXPECT_EQ(r.position(), bytes.size());
}

TEST(ByteReader, CharsAsUtf8OfOneToThreeBytes) {
  struct Case {
    char16_t c;
    Bytes utf8;
  };
  // The values sit on both sides of each change in length: 0x7F and 0x80, 0x7FF and 0x800. For
  // three bytes the 16 bits split 4, 6, 6: 0x20AC gives 2, 0x02 and 0x2C, which become E2, 82 and
  // AC.
  const Case cases[] = {
      {u'\0', {0x00}},
      {u'A', {0x41}},
      {0x7F, {0x7F}},
      {0x80, {0xC2, 0x80}},
      {u'\u00E9', {0xC3, 0xA9}},
      {0x7FF, {0xDF, 0xBF}},
      {0x800, {0xE0, 0xA0, 0x80}},
      {u'\u20AC', {0xE2, 0x82, 0xAC}},
      {0xD800, {0xED, 0xA0, 0x80}},  // a lone surrogate still round-trips
      {0xFFFF, {0xEF, 0xBF, 0xBF}},
  };
  for (const auto& c : cases) {
    ByteWriter w;
    w.WriteChar(c.c);
    EXPECT_EQ(w.bytes(), c.utf8) << static_cast<int>(c.c);
    ByteReader r(w.bytes());
    EXPECT_EQ(r.ReadChar(), c.c) << static_cast<int>(c.c);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
  }
}

TEST(ByteReader, MalformedCharFailsWithoutConsuming) {
  const Bytes cases[] = {
      {0x80},                    // continuation byte first
      {0xC3},                    // cut short
      {0xE2, 0x82},              // cut short
      {0xC3, 0x41},              // second byte not a continuation
      {0xC0, 0x80},              // overlong NUL
      {0xE0, 0x9F, 0xBF},        // overlong 0x7FF
      {0xF0, 0x9F, 0x98, 0x80},  // 4-byte form: no single code unit
      {0xFF},
  };
  for (const auto& bytes : cases) {
    ByteReader r(bytes);
    // Zero is also what a valid NUL character reads as, so ok() alone tells the two apart.
    EXPECT_EQ(r.ReadChar(), 0);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.position(), 0u);
  }
}

TEST(ByteReader, ShortReadReturnsZeroAndFailureSticks) {
  const Bytes bytes = {1, 2, 3};
  ByteReader r(bytes);
  // Four bytes are wanted and three are there. None of them is used up, as remaining() still shows
  // at the end.
  EXPECT_EQ(r.ReadInt32(), 0);
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(r.position(), 0u);
  // Enough bytes for these, but the stream already failed: a caller that
  // checks ok() at the end must not see half-trusted values after a fault.
  EXPECT_EQ(r.ReadUInt8(), 0);
  EXPECT_EQ(r.ReadInt16(), 0);
  EXPECT_EQ(r.ReadChar(), 0);
  EXPECT_TRUE(r.ReadBytes(1).empty());
  EXPECT_FALSE(r.Skip(1));
  EXPECT_EQ(r.remaining(), 3u);

  ByteReader empty(ByteView{});
  EXPECT_FALSE(empty.ReadBool());
  EXPECT_EQ(empty.ReadDouble(), 0.0);
  EXPECT_FALSE(empty.ok());
}

TEST(ByteReader, ReadsUpToTheLastByteThenFails) {
  const Bytes bytes = {1, 0, 0, 0, 2, 0};
  ByteReader r(bytes);
  EXPECT_EQ(r.ReadInt32(), 1);
  EXPECT_EQ(r.ReadInt16(), 2);
  // Reading exactly to the end, 4 + 2 of 6 bytes, is no failure. Only the next read is.
  EXPECT_TRUE(r.ok());
  EXPECT_EQ(r.ReadUInt8(), 0);
  EXPECT_FALSE(r.ok());
}

TEST(ByteReader, ImpossibleLengthsFailAndAllocateNothing) {
  struct Case {
    const char* name;
    Bytes bytes;
    int64_t count;  // for ReadBytes; -2 means read a sized field instead
  };
  const Case cases[] = {
      {"negative count", {1, 2, 3}, -1},
      {"one beyond", {1, 2, 3}, 4},
      {"huge count", {1, 2, 3}, std::numeric_limits<int64_t>::max()},
      {"sized: int32 max", {0xFF, 0xFF, 0xFF, 0x7F, 1, 2}, -2},
      {"sized: negative", {0xFF, 0xFF, 0xFF, 0xFF, 1, 2}, -2},
      {"sized: one beyond", {3, 0, 0, 0, 1, 2}, -2},
      {"sized: count cut short", {3, 0}, -2},
  };
  for (const auto& c : cases) {
    ByteReader r(c.bytes);
    Bytes out = c.count == -2 ? r.ReadSizedBytes() : r.ReadBytes(c.count);
    EXPECT_TRUE(out.empty()) << c.name;
    // No capacity means that the length was checked against the bytes left before any memory was
    // reserved. A damaged count of 0x7FFFFFFF must not ask for 2 GB.
    EXPECT_EQ(out.capacity(), 0u) << c.name;
    EXPECT_FALSE(r.ok()) << c.name;
    // A sized read takes its count back as well. With {3, 0, 0, 0, 1, 2} the count is 3 but two
    // bytes follow, so the position returns to 0 rather than staying at 4.
    EXPECT_EQ(r.position(), 0u) << c.name;
  }
}

TEST(ByteReader, SkipAndZeroLengthReads) {
  const Bytes bytes = {0, 0, 0, 0, 5, 6};
  ByteReader r(bytes);
  // Four zero bytes are a count of 0. The result is empty and the reader is still ok, so an empty
  // result by itself does not signal a failure.
  EXPECT_TRUE(r.ReadSizedBytes().empty());
  EXPECT_TRUE(r.ok());
  EXPECT_TRUE(r.Skip(1));
  EXPECT_EQ(r.ReadUInt8(), 6);
  // A read of zero bytes succeeds even at the very end, where skipping one byte fails.
  EXPECT_TRUE(r.ReadBytes(0).empty());
  EXPECT_TRUE(r.ok());
  EXPECT_FALSE(r.Skip(1));
}

}  // namespace
}  // namespace core
