/*
 * Checks the JSON text produced from json::OrderedMap, which holds named values, and from
 * json::Value, which nests objects and arrays. Both keep the order of insertion, and setting a
 * name again changes its value but not its place. Some values are also turned into nodes through
 * ToNode to show that contents and order survive.
 */
#include "platform/json/Write.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(JsonWrite, MapKeepsInsertionOrderAndTypes) {
  json::OrderedMap map;
  map.Set("zeta", "first");
  map.Set("alpha", 42);
  map.Set("big", std::numeric_limits<std::int64_t>::min());
  map.Set("rate", 2.5);
  map.Set("whole", 3.0);
  map.Set("on", true);
  map.Set("name", std::string("n"));
  map.Set("alpha", 7);  // replacing keeps the first place
  map["count"] = 5;
  EXPECT_EQ(json::Write(map),
            R"({"zeta":"first","alpha":7,"big":-9223372036854775808,"rate":2.5,"whole":3.0,"on":true,)"
            R"("name":"n","count":5})");
  EXPECT_EQ(map.size(), 8u);
  ASSERT_TRUE(map.Has("count"));
  // The int 5 is held as int64, so std::get has to name that type; asking for int would not work.
  EXPECT_EQ(std::get<std::int64_t>(*map.Find("count")), 5);
  EXPECT_EQ(map.Find("Count"), nullptr);
}

TEST(JsonWrite, EmptyOrAbsentMapIsEmptyObject) {
  const json::OrderedMap empty;
  EXPECT_EQ(json::Write(empty), "{}");
  // A bare nullptr has no map type, so the cast says that the pointer overload is meant.
  EXPECT_EQ(json::Write(static_cast<const json::OrderedMap*>(nullptr)), "{}");
  EXPECT_EQ(json::Write(&empty), "{}");
}

TEST(JsonWrite, EscapesStrings) {
  struct Case {
    std::string in;
    std::string out;
  };
  // The NUL case gives its length, since a plain literal would end at the NUL and lose the x.
  const Case cases[] = {
      {"a\"b", R"("a\"b")"},
      {"back\\slash", R"("back\\slash")"},
      {"line\nbreak\ttab", R"("line\nbreak\ttab")"},
      {std::string("nul\0x", 5), R"("nul\u0000x")"},
      {"\x01", R"("\u0001")"},
      {"path/to", R"("path/to")"},
      {"\xE9\x87\x91", "\"\xE9\x87\x91\""},  // UTF-8 stays as it is
      {"bad\xFF", "\"bad\xEF\xBF\xBD\""},    // broken UTF-8 becomes U+FFFD instead of throwing
  };
  for (const auto& c : cases) {
    json::OrderedMap map;
    map.Set("s", c.in);
    EXPECT_EQ(json::Write(map), "{\"s\":" + c.out + "}") << c.in;
  }
}

TEST(JsonWrite, ValueBuildsNestedOrderedCompactText) {
  json::Value v = json::Value::Object();
  v.Set("id", 12).Set("list", json::Value::Array().Push(1).Push("two").Push(nullptr).Push(false));
  json::Value inner;  // null turns into an object on the first Set
  inner.Set("b", 0.25f).Set("a", std::uint64_t{18446744073709551615u});
  v.Set("inner", inner);
  v.Set("id", "again");
  EXPECT_EQ(json::Write(v),
            R"({"id":"again","list":[1,"two",null,false],"inner":{"b":0.25,"a":18446744073709551615}})");
  EXPECT_EQ(json::Value::Array().Dump(), "[]");
  EXPECT_EQ(json::Value().Dump(), "null");

  const json::Node back = v.ToNode();
  EXPECT_EQ(back["list"][1].AsString(), "two");
  EXPECT_EQ(back.Members()[2].first, "inner");
}

TEST(JsonWrite, FloatsWriteTheirShortestText) {
  struct Case {
    float in;
    const char* out;
  };
  // A float is written by its own shortest text and not widened first: 0.1f as a double would
  // print as 0.10000000149011612. Reading the text back has to give the same float.
  const Case cases[] = {{0.1f, "0.1"}, {0.8f, "0.8"}, {1.0f, "1.0"}, {-3.25f, "-3.25"}, {1e-7f, "1e-07"}};
  for (const auto& c : cases) {
    EXPECT_EQ(json::Value(c.in).Dump(), c.out);
    EXPECT_EQ(json::Value(c.in).ToNode().AsFloat(), c.in);
  }
}

}  // namespace
