/*
 * Checks how parsed JSON is read through json::Node, and how json::Parse and json::ParseFile
 * report bad input. The helper Value wraps one JSON text in a small document, parses it and hands
 * back the node, so that table rows can be run through the conversions and Text. Failures come
 * back as a missing node with a message in err and one logged error. The log captures are created
 * before the parse whose lines they count.
 */
#include "platform/json/Node.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string_view>

#include <unistd.h>

namespace {

// One document holding every kind of value the table covers, under "v".
json::Node Value(const std::string& valueJson) {
  std::string err;
  json::Node doc = json::Parse("{\"v\":" + valueJson + "}", &err);
  EXPECT_EQ(err, "") << valueJson;
  // doc dies when this returns, so the result is usable only because a node keeps the data it
  // refers to alive.
  return doc["v"];
}

// Runs each row through six conversions, with defaults chosen so that a fallback can be told from
// a converted value. AsBool is called with both defaults: where the two answers differ, as for
// "12", the default came through, and where they agree the value itself decided.
TEST(JsonNode, ConversionTable) {
  struct Case {
    const char* value;     // JSON text of the value; "" means the key is missing
    int asInt;             // with default -1
    double asDouble;       // with default -1
    bool asBoolT;          // with default true
    bool asBoolF;          // with default false
    const char* asString;  // with default "def"
  };
  // Fractions are cut toward zero, so -2.9 gives -2, and numeric strings follow suit: " 7 " gives
  // 7 and "2.5e1" gives 25. Text that is not wholly a decimal number, such as "12abc" or "0x10",
  // gives the default, and so does "1e999", which is too large for a double. Numbers are true
  // unless zero, while "12" as a string has no truth value.
  const Case cases[] = {
      {"3", 3, 3, true, true, "3"},
      {"-3", -3, -3, true, true, "-3"},
      {"0", 0, 0, false, false, "0"},
      {"2.5", 2, 2.5, true, true, "2.5"},
      {"-2.9", -2, -2.9, true, true, "-2.9"},
      {"3.0", 3, 3, true, true, "3.0"},
      {"\"12\"", 12, 12, true, false, "12"},
      {"\"12.9\"", 12, 12.9, true, false, "12.9"},
      {"\"-12.9\"", -12, -12.9, true, false, "-12.9"},
      {"\" 7 \"", 7, 7, true, false, " 7 "},
      {"\"+5\"", 5, 5, true, false, "+5"},
      {"\"2.5e1\"", 25, 25, true, false, "2.5e1"},
      {"\".5\"", 0, 0.5, true, false, ".5"},
      {"\"abc\"", -1, -1, true, false, "abc"},
      {"\"\"", -1, -1, true, false, ""},
      {"\"1,000\"", -1, -1, true, false, "1,000"},
      {"\"0x10\"", -1, -1, true, false, "0x10"},
      {"\"inf\"", -1, -1, true, false, "inf"},
      {"\"12abc\"", -1, -1, true, false, "12abc"},
      {"\"1e999\"", -1, -1, true, false, "1e999"},
      {"\"true\"", -1, -1, true, true, "true"},
      {"\"FALSE\"", -1, -1, false, false, "FALSE"},
      {"\"yes\"", -1, -1, true, false, "yes"},
      {"true", 1, 1, true, true, "true"},
      {"false", 0, 0, false, false, "false"},
      {"null", -1, -1, true, false, "def"},
      {"", -1, -1, true, false, "def"},
      {"[1]", -1, -1, true, false, "def"},
      {"{\"a\":1}", -1, -1, true, false, "def"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const json::Node n = *c.value ? Value(c.value) : json::Parse("{}")["v"];
    EXPECT_EQ(n.AsInt(-1), c.asInt);
    EXPECT_EQ(n.AsInt64(-1), c.asInt);
    EXPECT_DOUBLE_EQ(n.AsDouble(-1), c.asDouble);
    EXPECT_FLOAT_EQ(n.AsFloat(-1), static_cast<float>(c.asDouble));
    EXPECT_EQ(n.AsBool(true), c.asBoolT);
    EXPECT_EQ(n.AsBool(false), c.asBoolF);
    EXPECT_EQ(n.AsString("def"), c.asString);
  }
}

TEST(JsonNode, DefaultsWithoutArguments) {
  const json::Node n = json::Parse("{}")["nothing"];
  EXPECT_EQ(n.AsInt(), 0);
  EXPECT_EQ(n.AsInt64(), 0);
  EXPECT_EQ(n.AsFloat(), 0.0f);
  EXPECT_EQ(n.AsDouble(), 0.0);
  EXPECT_FALSE(n.AsBool());
  EXPECT_EQ(n.AsString(), "");
}

TEST(JsonNode, IntegersClampAndStayExact) {
  struct Case {
    const char* value;
    std::int64_t asInt64;
    int asInt;
  };
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so its rows fail if an integer takes
  // a detour through double. Values beyond a type's range stop at the nearest limit: 3000000000
  // fits int64 but gives the largest int.
  const Case cases[] = {
      {"9007199254740993", 9007199254740993, std::numeric_limits<int>::max()},
      {"\"9007199254740993\"", 9007199254740993, std::numeric_limits<int>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min(), std::numeric_limits<int>::min()},
      {"18446744073709551615", std::numeric_limits<std::int64_t>::max(), std::numeric_limits<int>::max()},
      {"\"99999999999999999999\"", std::numeric_limits<std::int64_t>::max(), std::numeric_limits<int>::max()},
      {"\"-99999999999999999999\"", std::numeric_limits<std::int64_t>::min(),
       std::numeric_limits<int>::min()},
      {"-1e300", std::numeric_limits<std::int64_t>::min(), std::numeric_limits<int>::min()},
      {"3000000000", 3000000000, std::numeric_limits<int>::max()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Value(c.value).AsInt64(), c.asInt64);
    EXPECT_EQ(Value(c.value).AsInt(), c.asInt);
  }
  EXPECT_EQ(Value("1e30").AsString(), "1e+30");
  // Unlike the integer reads, a float read does not clamp: 1e300 is beyond the float range and
  // becomes infinity.
  EXPECT_EQ(Value("1e300").AsFloat(), std::numeric_limits<float>::infinity());
}

TEST(JsonNode, TextDropsQuotesAndMissingIsNull) {
  struct Case {
    const char* value;
    const char* text;
  };
  // Text drops the quotes around strings and names and the spaces between tokens, nested ones too,
  // so its result is not in general valid JSON.
  const Case cases[] = {
      {"\"Grand\"", "Grand"},
      {"\"say \\\"hi\\\"\"", "say \"hi\""},  // a string is its content, quotes and all
      {"\"\xE9\x87\x91\xE5\xB8\x81\"", "\xE9\x87\x91\xE5\xB8\x81"},
      {"12", "12"},
      {"2.5", "2.5"},
      {"true", "true"},
      {"null", "null"},
      {"[1, \"a\", {\"b\": null}]", "[1,a,{b:null}]"},
      {"{\"name\": \"Mega\", \"odds\": [0.5, 2]}", "{name:Mega,odds:[0.5,2]}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Value(c.value).Text(), c.text);
  }
  const json::Node doc = json::Parse(R"({"a":{"b":1}})");
  EXPECT_EQ(doc["missing"].Text(), "null");
  EXPECT_EQ(doc["a"]["b"]["deeper"].Text(), "null");
  EXPECT_EQ(doc["a"][0].Text(), "null");
}

TEST(JsonNode, LookupNeverThrowsAndTellsMissingFromNull) {
  const json::Node doc = json::Parse(R"({"list":[10,20],"obj":{"k":null},"s":"x"})");
  EXPECT_TRUE(doc.IsObject());
  EXPECT_EQ(doc.size(), 3u);
  EXPECT_TRUE(doc.Has("list"));
  EXPECT_FALSE(doc.Has("List"));  // names are case-sensitive
  EXPECT_EQ(doc["list"][1].AsInt(), 20);
  EXPECT_EQ(doc["list"][std::size_t{1}].AsInt(), 20);
  EXPECT_EQ(doc["list"][1u].AsInt(), 20);
  EXPECT_EQ(doc["list"][std::int64_t{0}].AsInt(), 10);
  EXPECT_TRUE(doc["list"][2].IsMissing());
  EXPECT_TRUE(doc["list"][-1].IsMissing());
  EXPECT_TRUE(doc["list"]["k"].IsMissing());
  // A literal 0 could also convert to a null const char*, so this call has to resolve to the index
  // lookup and not the name lookup.
  EXPECT_TRUE(doc["s"][0].IsMissing());
  EXPECT_TRUE(doc["s"]["k"].IsMissing());
  EXPECT_EQ(doc["s"].size(), 0u);

  const json::Node null = doc["obj"]["k"];
  EXPECT_TRUE(null.exists());
  EXPECT_TRUE(null.IsNull());
  EXPECT_FALSE(null.IsMissing());
  const json::Node missing = doc["obj"]["nope"];
  EXPECT_FALSE(missing.exists());
  EXPECT_FALSE(missing.IsNull());
  EXPECT_TRUE(missing.IsMissing());
  EXPECT_FALSE(missing.IsObject() || missing.IsArray() || missing.IsString() || missing.IsNumber() ||
               missing.IsBool());
  EXPECT_EQ(missing.size(), 0u);
  EXPECT_TRUE(missing["x"][3]["y"].IsMissing());
}

TEST(JsonNode, MembersKeepFileOrder) {
  // The names are in neither alphabetical nor value order, so a container that sorts its keys
  // would fail here.
  const json::Node doc = json::Parse(R"({"Mini":1,"Grand":4,"Minor":2,"Major":3})");
  std::vector<std::string> keys;
  std::vector<int> values;
  for (const auto& [key, value] : doc.Members()) {
    keys.push_back(key);
    values.push_back(value.AsInt());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"Mini", "Grand", "Minor", "Major"}));
  EXPECT_EQ(values, (std::vector<int>{1, 4, 2, 3}));
  EXPECT_TRUE(doc["Mini"].Members().empty());
  EXPECT_TRUE(doc["nope"].Members().empty());
}

TEST(JsonNode, IteratesArrayElementsOnly) {
  const json::Node doc = json::Parse(R"({"a":[3,"4",5.5],"o":{"x":1},"n":7})");
  std::vector<int> seen;
  for (json::Node e : doc["a"])
    seen.push_back(e.AsInt());
  EXPECT_EQ(seen, (std::vector<int>{3, 4, 5}));
  // An object, a number and a missing node each give an empty range; an object's entries are
  // reached through Members.
  for (const char* key : {"o", "n", "missing"}) {
    EXPECT_EQ(doc[key].begin(), doc[key].end()) << key;
  }
}

TEST(JsonNode, OutlivesTheNodesItCameFrom) {
  json::Node inner;
  {
    json::Node doc = json::Parse(R"({"a":{"b":[1,{"c":"deep"}]}})");
    // Once the block ends, inner is the only handle left on the document, so the read below fails
    // if a node merely points into its parent.
    inner = doc["a"]["b"][1];
  }
  EXPECT_EQ(inner["c"].AsString(), "deep");
  json::Node copy = inner;
  inner = json::Node();
  EXPECT_EQ(copy["c"].Text(), "deep");
}

TEST(JsonParse, EmptyOrBlankTextIsAnEmptyObject) {
  for (const char* text : {"", "   ", "\n\t\r ", "\xEF\xBB\xBF", "\xEF\xBB\xBF  \n"}) {
    core::LogCapture log;
    // err starts non-empty to show that a successful parse clears it, so a caller may reuse one
    // string.
    std::string err = "stale";
    const json::Node doc = json::Parse(text, &err);
    EXPECT_TRUE(doc.IsObject()) << '[' << text << ']';
    EXPECT_EQ(doc.size(), 0u);
    EXPECT_EQ(doc.Text(), "{}");
    EXPECT_EQ(err, "");
    EXPECT_EQ(log.Errors(), 0);
  }
}

TEST(JsonParse, BadTextGivesMissingNodeAndOneLoggedError) {
  // One level more than kMaxDepth, with the brackets balanced, so depth is the only reason for
  // this text to fail.
  const std::string deep = std::string(json::kMaxDepth + 1, '[') + std::string(json::kMaxDepth + 1, ']');
  const std::string texts[] = {"{",       "{\"a\":}", "[1,2",     "tru", "{\"a\":1} trailing",
                               "{'a':1}", "1e400",    "\"\xFF\"", deep};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 20));
    core::LogCapture log;
    std::string err;
    const json::Node doc = json::Parse(text, &err);
    EXPECT_TRUE(doc.IsMissing());
    EXPECT_EQ(doc.Text(), "null");
    EXPECT_FALSE(err.empty());
    // Stops the test if nothing was logged, because the next line reads the last captured line.
    ASSERT_EQ(log.Errors(), 1);
    EXPECT_EQ(log.lines().back().text, err);
    EXPECT_EQ(err.rfind("json parse error: ", 0), 0u) << err;
  }
}

TEST(JsonParse, NestingUpToTheLimitIsFine) {
  const std::string deep = std::string(json::kMaxDepth, '[') + "1" + std::string(json::kMaxDepth, ']');
  json::Node n = json::Parse(deep);
  for (int i = 0; i < json::kMaxDepth; ++i)
    n = n[0];
  EXPECT_EQ(n.AsInt(), 1);
  // Brackets inside strings are text, not nesting.
  const json::Node s = json::Parse("{\"s\":\"" + std::string(2000, '[') + "\\\"{\"}");
  // 2000 brackets plus the escaped quote and the brace after it make 2002 characters; the escaped
  // quote must not end the string for the depth count.
  EXPECT_EQ(s["s"].AsString().size(), 2002u);
}

TEST(JsonParse, ParseFileReadsOrReportsThePath) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("jsonnum_parsefile_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto good = (dir / "good.json").string();
  const auto bad = (dir / "bad.json").string();
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before ParseFile opens it.
  std::ofstream(good) << "\xEF\xBB\xBF{\"jackpots\":[\"Mini\",\"Grand\"]}";
  std::ofstream(bad) << "{oops";

  std::string err;
  EXPECT_EQ(json::ParseFile(good, &err)["jackpots"][1].AsString(), "Grand");
  EXPECT_EQ(err, "");

  struct Case {
    std::string path;
    std::string errorStart;
  };
  // A file that opens but does not parse gives a parse error with its path; an absent file and a
  // directory both count as unreadable.
  const Case cases[] = {
      {bad, "json parse error in " + bad + ": "},
      {(dir / "absent.json").string(), "json: cannot read file " + (dir / "absent.json").string()},
      {dir.string(), "json: cannot read file " + dir.string()},
  };
  for (const auto& c : cases) {
    core::LogCapture log;
    EXPECT_TRUE(json::ParseFile(c.path, &err).IsMissing()) << c.path;
    EXPECT_EQ(err.rfind(c.errorStart, 0), 0u) << err;
    EXPECT_EQ(log.Errors(), 1);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
