/*
 * Checks a box that holds one value together with its type and gives it back only as that type.
 * The one exception is the pair of 16-bit character and 32-bit int, which read as each other;
 * other mismatches throw InvalidCastError with both type names. The tests cover reading, the error
 * text, the text form and replacing the value with Set.
 */
#include "SlotCore/SlotCore/SlotEvent/UniValue.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/num/BigInt.h"

namespace {

TEST(UniValue, CharacterAndIntReadAsEachOther) {
  UniValue a(u'A');
  EXPECT_EQ(a.Get<char16_t>(), u'A');
  EXPECT_EQ(a.Get<int32_t>(), 65);
  // A boxed character prints as its code, not as the letter.
  EXPECT_EQ(a.ToString(), "65");

  // Only the low 16 bits make the character.
  UniValue big(65601);
  // 65601 is 65536 + 65, so the low 16 bits are 65, the code of 'A', while the int keeps the full
  // value.
  EXPECT_EQ(big.Get<char16_t>(), u'A');
  EXPECT_EQ(big.Get<int32_t>(), 65601);

  // A narrow char is the game's 16-bit character.
  EXPECT_EQ(UniValue('A').Get<int32_t>(), 65);
  // A default box reads as int 0, unlike UniValue::Empty(), which throws on the same read in the
  // next test.
  EXPECT_EQ(UniValue().Get<int32_t>(), 0);
}

TEST(UniValue, OtherTypesDoNotWidenOrNarrow) {
  struct Case {
    const char* what;
    UniValue box;
    // A plain function pointer, so the lambdas in the table cannot capture anything.
    std::string (*read)(const UniValue&);
    const char* message;
  };
  // Even harmless-looking conversions are refused: 5 does not widen to int64_t, and "12" is not
  // parsed. A character reads as int32_t but not as int64_t, and the error then names char16_t as
  // the stored type.
  const Case cases[] = {
      {"int as int64", UniValue(5), [](const UniValue& v) { return std::to_string(v.Get<int64_t>()); },
       "Stored value doesn't match the requested type.\n value type: int32_t\n target type: int64_t"},
      {"float as int", UniValue(1.5f), [](const UniValue& v) { return std::to_string(v.Get<int32_t>()); },
       "Stored value doesn't match the requested type.\n value type: float\n target type: int32_t"},
      {"text as int", UniValue("12"), [](const UniValue& v) { return std::to_string(v.Get<int32_t>()); },
       "Stored value doesn't match the requested type.\n value type: std::string\n target type: int32_t"},
      {"char as int64", UniValue(u'A'), [](const UniValue& v) { return std::to_string(v.Get<int64_t>()); },
       "Stored value doesn't match the requested type.\n value type: char16_t\n target type: int64_t"},
      {"empty as int", UniValue::Empty(), [](const UniValue& v) { return std::to_string(v.Get<int32_t>()); },
       "Stored value doesn't match the requested type.\n value type: null\n target type: int32_t"},
  };
  for (const auto& c : cases) {
    try {
      c.read(c.box);
      // Reached only if the read returned a value instead of throwing.
      ADD_FAILURE() << c.what << ": no error";
    } catch (const InvalidCastError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.what;
    }
  }
}

TEST(UniValue, TextForm) {
  struct Case {
    UniValue box;
    const char* text;
  };
  // The limits matter here: the largest uint64_t must not turn negative, and the BigInt is far
  // beyond 64 bits. An empty box gives empty text and does not throw.
  const Case cases[] = {
      {UniValue(-42), "-42"},
      {UniValue(uint64_t{18446744073709551615ull}), "18446744073709551615"},
      {UniValue(int64_t{-9000000000}), "-9000000000"},
      {UniValue(std::string("free")), "free"},
      {UniValue(*num::BigInt::Parse("123456789012345678901234567890")), "123456789012345678901234567890"},
      {UniValue(true), "true"},
      {UniValue(0.5), "0.5"},
      {UniValue::Empty(), ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(std::string(c.box), c.text);
}

TEST(UniValue, IntegerTypesAreStoredByWidth) {
  // long long and long are both 64-bit: either reads back as int64_t.
  EXPECT_EQ(UniValue(7LL).Get<int64_t>(), 7);
  EXPECT_EQ(UniValue(7ULL).Get<uint64_t>(), 7u);
  // A string_view is stored as an owned std::string, so that is the type to ask for.
  EXPECT_EQ(UniValue(std::string_view("abc")).Get<std::string>(), "abc");
}

TEST(UniValue, SetRefreshesTheCopies) {
  UniValue box(u'A');
  // Set has to update both readings: 66 must also read as 'B', and the character 'C' set next must
  // also read as 67. A stale half would still give the earlier value.
  box.Set(66);
  EXPECT_EQ(box.Get<char16_t>(), u'B');
  box.Set(u'C');
  EXPECT_EQ(box.Get<int32_t>(), 67);
  EXPECT_EQ(box.ToString(), "67");
}

}  // namespace
