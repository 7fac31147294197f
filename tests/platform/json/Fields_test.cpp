/*
 * Checks the JSON_FIELDS table, which gives a struct ToJson and FromJson from a list of its
 * fields. Writing follows the order of the list. Reading changes a field only when its key is
 * present and the value converts, so the struct's initial values serve as defaults. Nested structs
 * and vectors of them go through their own table.
 */
#include "platform/json/Fields.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace game {

struct Step {
  int id = 0;
  std::string label = "none";
};
JSON_FIELDS(Step, id, label)

struct Feature {
  // Many of these defaults are not zero, so a field that was left alone can be told from one
  // overwritten with 0.
  int level = 1;
  std::int64_t coins = 0;
  float scale = 1.0f;
  double rate = 0.5;
  bool enabled = false;
  std::string name = "default";
  std::uint8_t small = 9;
  std::vector<int> steps{7};
  std::vector<std::string> tags;
  Step first;
  std::vector<Step> chain;
};
JSON_FIELDS(Feature, level, coins, scale, rate, enabled, name, small, steps, tags, first, chain)

}  // namespace game

namespace {

TEST(JsonFields, RoundTripKeepsEveryFieldInDeclarationOrder) {
  game::Feature f;
  f.level = 5;
  f.coins = 123456789012345;
  // Written as 0.1, the short form that reads back to the same float, and not as the digits of its
  // double value.
  f.scale = 0.1f;
  f.rate = -2.25;
  f.enabled = true;
  f.name = "Wild \"x\"";
  f.small = 200;
  f.steps = {1, 2, 3};
  f.tags = {"a", "b"};
  f.first = {4, "four"};
  f.chain = {{1, "one"}, {2, "two"}};

  const std::string text = ToJson(f).Dump();
  EXPECT_EQ(
      text,
      R"({"level":5,"coins":123456789012345,"scale":0.1,"rate":-2.25,"enabled":true,"name":"Wild \"x\"",)"
      R"("small":200,"steps":[1,2,3],"tags":["a","b"],"first":{"id":4,"label":"four"},)"
      R"("chain":[{"id":1,"label":"one"},{"id":2,"label":"two"}]})");

  game::Feature back;
  FromJson(json::Parse(text), back);
  EXPECT_EQ(ToJson(back).Dump(), text);
  EXPECT_EQ(back.scale, 0.1f);
  EXPECT_EQ(back.chain[1].label, "two");
}

TEST(JsonFields, MissingNullAndMistypedFieldsKeepDefaults) {
  core::LogCapture log;
  game::Feature f;
  // Keys are matched by exact case, so "Level" is ignored and level stays 1. A value of the wrong
  // shape leaves a vector as it was: steps keeps its 7 and is not emptied.
  FromJson(json::Parse(R"({
      "Level": 9,
      "coins": null,
      "scale": "abc",
      "rate": [1],
      "enabled": "yes",
      "name": {"x": 1},
      "steps": 5,
      "tags": null,
      "first": "four",
      "chain": {"id": 1}
  })"),
           f);
  const game::Feature defaults;
  EXPECT_EQ(ToJson(f).Dump(), ToJson(defaults).Dump());
  EXPECT_EQ(log.Errors(), 0);
}

TEST(JsonFields, ValuesConvertThroughTheTable) {
  game::Feature f;
  FromJson(json::Parse(R"({
      "level": "12.9",
      "coins": "9007199254740993",
      "scale": "2.5",
      "rate": true,
      "enabled": 2,
      "name": 3.5,
      "small": 300,
      "steps": ["4", 5.9, "x", true],
      "tags": [1, "b", null],
      "first": {"id": "8"},
      "chain": [{"label": 1}, 5]
  })"),
           f);
  // Text is read as a number and the fraction is cut off, not rounded: "12.9" gives 12.
  EXPECT_EQ(f.level, 12);
  // This is 2^53 + 1, which a double cannot hold. Going through one would lose the final 3.
  EXPECT_EQ(f.coins, 9007199254740993);
  EXPECT_EQ(f.scale, 2.5f);
  EXPECT_EQ(f.rate, 1.0);
  EXPECT_TRUE(f.enabled);
  EXPECT_EQ(f.name, "3.5");
  EXPECT_EQ(f.small, 255);  // clamped to the field's range
  // Array elements start from a fresh value, so one that does not convert is 0 or "".
  EXPECT_EQ(f.steps, (std::vector<int>{4, 5, 0, 1}));
  EXPECT_EQ(f.tags, (std::vector<std::string>{"1", "b", ""}));
  EXPECT_EQ(f.first.id, 8);
  // The nested struct is filled in place, so a key missing from its object keeps the default.
  EXPECT_EQ(f.first.label, "none");
  // The 5 is not an object but still takes a place, as a Step with its defaults. Checking the size
  // first guards the indexing below.
  ASSERT_EQ(f.chain.size(), 2u);
  EXPECT_EQ(f.chain[0].label, "1");
  EXPECT_EQ(f.chain[1].id, 0);
  EXPECT_EQ(f.chain[1].label, "none");
}

TEST(JsonFields, NegativeIntoUnsignedClampsToZero) {
  game::Feature f;
  FromJson(json::Parse(R"({"small": -4})"), f);
  // Held at the lower limit; a plain cast of -4 to eight unsigned bits would give 252.
  EXPECT_EQ(f.small, 0);
}

}  // namespace
