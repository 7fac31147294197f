/*
 * Checks jni::Value, a tagged value whose kind is chosen by the C++ type it is built from. Readers
 * such as AsInt convert between numeric kinds and otherwise return a fallback, while equality and
 * ToString keep the kinds apart.
 */
#include "platform/jni/Value.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/jni/Class.h"

namespace {

using jni::Value;
using Kind = jni::Value::Kind;

TEST(JniValue, ConstructorsPickTheJavaKind) {
  struct Case {
    Value value;
    Kind kind;
    const char* text;
  };
  // Null pointers of either type become Null, not an empty String or Object. A string literal
  // would convert to bool in preference to std::string, so the "default" row depends on a
  // constructor for const char*.
  const Case cases[] = {
      {Value(), Kind::Null, "null"},
      {Value(nullptr), Kind::Null, "null"},
      {Value(static_cast<const char*>(nullptr)), Kind::Null, "null"},
      {Value(true), Kind::Bool, "true"},
      {Value(7), Kind::Int, "7"},
      {Value(int64_t{900}), Kind::Long, "900L"},
      {Value(1.5f), Kind::Float, "1.5f"},
      {Value(2.25), Kind::Double, "2.25"},
      {Value("default"), Kind::String, "\"default\""},
      {Value(std::string()), Kind::String, "\"\""},
      {Value(std::vector<int64_t>{10, 20}), Kind::LongArray, "[10,20]"},
      {Value(std::make_shared<jni::Object>("com.example.Thing")), Kind::Object, "<com.example.Thing>"},
      {Value(std::shared_ptr<jni::Object>()), Kind::Null, "null"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value.kind(), c.kind) << c.text;
    EXPECT_EQ(c.value.ToString(), c.text);
  }
}

TEST(JniValue, ReadersConvertNumbersAndFallBackOtherwise) {
  EXPECT_EQ(Value(int64_t{5}).AsInt(), 5);
  EXPECT_EQ(Value(7).AsLong(), 7);
  EXPECT_TRUE(Value(1).AsBool());
  // The argument is a fallback for values that cannot convert. 0.0 does convert, so the result is
  // false and not the fallback.
  EXPECT_FALSE(Value(0.0).AsBool(true));
  EXPECT_EQ(Value(true).AsInt(), 1);
  EXPECT_DOUBLE_EQ(Value(3).AsDouble(), 3.0);

  // Java narrowing: NaN is 0, out-of-range floats saturate, long keeps low bits.
  EXPECT_EQ(Value(std::numeric_limits<double>::quiet_NaN()).AsInt(9), 0);
  EXPECT_EQ(Value(1e30).AsInt(), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Value(-1e30).AsLong(), std::numeric_limits<int64_t>::min());
  // 0x100000005 is 2^32 + 5; keeping the low 32 bits leaves 5.
  EXPECT_EQ(Value(int64_t{0x100000005}).AsInt(), 5);

  // A string is not a number and a number is not a string.
  EXPECT_EQ(Value("12").AsInt(-1), -1);
  EXPECT_EQ(Value(12).AsString("none"), "none");
  EXPECT_EQ(Value().AsString(), "");
  EXPECT_FALSE(Value().AsBool());
  EXPECT_TRUE(Value(3).AsLongArray().empty());
  EXPECT_EQ(Value("x").AsObject(), nullptr);
}

TEST(JniValue, EqualityComparesKindAndContent) {
  EXPECT_EQ(Value(5), Value(5));
  // Equal numbers of different kinds are not equal, although AsInt would give 5 for both.
  EXPECT_NE(Value(5), Value(int64_t{5}));
  EXPECT_EQ(Value("a"), Value(std::string("a")));
  EXPECT_EQ(jni::FormatArgs({Value("t"), Value(2), Value()}), "(\"t\", 2, null)");
  EXPECT_EQ(jni::FormatArgs({}), "()");
}

}  // namespace
