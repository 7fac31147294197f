/*
 * Tests how a RemoteConfig view reads typed values from one named sub-object of the "InterAdJson"
 * text. The fixture stores a document in the simulated SDK, builds a view on the sub-object's
 * name, then calls Get, whose default argument picks the result type. Further tests cover unusable
 * documents, the log lines a view writes and a run without the simulated SDK.
 */
#include "SlotCore/SlotCore/SlotConfig/RemoteConfig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "SlotCore/SDK/OrvelSdk.h"
#include "platform/testing/Harness.h"
#include "sdk_bridge/SimulatedSdk.h"

namespace {

class RemoteConfigTest : public ::testing::Test {
 protected:
  void SetUp() override { OrvelSdk::Instance().Init(); }
  // The remote document with `value` as "v" of the sub-object "s".
  void Remote(const std::string& value) {
    // The value is pasted in as raw JSON, so a row that wants a string has to bring its own
    // quotes, while 2.7 or null stays bare.
    h.sdk()->SetOrvelRemoteString("InterAdJson", R"({"s": {"v": )" + value + "}}");
  }

  testkit::Harness h;
};

TEST_F(RemoteConfigTest, NumbersAreReadFromTheValueText) {
  struct Case {
    const char* value;
    int asInt;
    float asFloat;
    uint64_t asUlong;
  };
  // The reads pass 7 as default, so a 7 marks text that was not taken as a number, such as hex,
  // inf or a decimal comma. Integers drop the fraction toward zero, -2.7 giving -2, and stop at
  // the limits of their type: 1e30 gives the largest int, and -39 read as uint64_t gives 0.
  const Case cases[] = {
      {"2.7", 2, 2.7f, 2},
      {"-2.7", -2, -2.7f, 0},
      {R"("2.7")", 2, 2.7f, 2},
      {R"(" -3.9e1 ")", -39, -39.0f, 0},
      {R"("+12")", 12, 12.0f, 12},
      {"1e30", std::numeric_limits<int>::max(), 1e30f, std::numeric_limits<uint64_t>::max()},
      {R"("0x10")", 7, 7.0f, 7},
      {R"("inf")", 7, 7.0f, 7},
      {R"("1,5")", 7, 7.0f, 7},
      {R"("")", 7, 7.0f, 7},
      {"true", 7, 7.0f, 7},
      {"null", 7, 7.0f, 7},
      {"[1]", 7, 7.0f, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Remote(c.value);
    RemoteConfig view("s");
    EXPECT_EQ(view.Get("v", 7), c.asInt);
    EXPECT_FLOAT_EQ(view.Get("v", 7.0f), c.asFloat);
    EXPECT_EQ(view.Get("v", uint64_t{7}), c.asUlong);
  }
}

TEST_F(RemoteConfigTest, BoolsAndTexts) {
  struct Case {
    const char* value;
    bool asBool;  // default true
    const char* asText;
  };
  // With true as the default, a false proves the text was recognised: FALSE and False are,
  // whatever their case, but 0 is not.
  const Case cases[] = {
      {"true", true, "true"},
      {R"("FALSE")", false, "FALSE"},
      {R"("False")", false, "False"},
      {R"("yes")", true, "yes"},
      {"0", true, "0"},
      {R"("")", true, "def"},

      {R"({"x": "y"})", true, "{x:y}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    Remote(c.value);
    RemoteConfig view("s");
    EXPECT_EQ(view.Get("v", true), c.asBool);
    EXPECT_EQ(view.Get("v", "def"), c.asText);
  }
  // An absent member reads as the text "null", not as the default, unlike the empty string above,
  // which does give "def".
  EXPECT_EQ(RemoteConfig("s").Get("missing", "def"), "null");
}

TEST_F(RemoteConfigTest, AbsentOrBrokenDocumentsGiveDefaults) {
  struct Case {
    const char* what;
    const char* text;  // null: the SDK has no such string
    bool error;
  };
  // The null row has to come first: the harness lives through the whole loop, so a string set by
  // one row would still be there for the next.
  const Case cases[] = {
      {"no remote string", nullptr, false},
      {"empty string", "", false},
      {"no such member", R"({"other": {"new_strategy": 2}})", false},
      {"member is not an object", R"({"game_strategy": 2})", false},
      {"not JSON", R"({"game_strategy": {"new_strategy": )", true},
      {"not JSON either", "game_strategy=2", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.text) h.sdk()->SetOrvelRemoteString("InterAdJson", c.text);
    h.log().Clear();
    RemoteConfig view("game_strategy");
    EXPECT_EQ(view.Get(RemoteKey::AB_TEST, 0), 0);
    EXPECT_FALSE(view.Get("flag", false));
    EXPECT_EQ(view.Get("name", "x"), "null");
    // One error per view, though three values are read from it.
    EXPECT_EQ(h.log().Errors(), c.error ? 1 : 0);
  }
}

TEST_F(RemoteConfigTest, EachViewSeesTheCurrentStringAndLogsIt) {
  h.sdk()->SetOrvelRemoteString("InterAdJson", R"({"game_strategy": {"new_strategy": 1}})");
  EXPECT_EQ(RemoteConfig("game_strategy").Get(RemoteKey::AB_TEST, 0), 1);
  EXPECT_TRUE(h.log().Contains(R"(game_strategy SSSSS {"game_strategy": {"new_strategy": 1}})"));
  EXPECT_TRUE(h.log().Contains(R"(sss game strategy is {"game_strategy": {"new_strategy": 1}})"));
  h.sdk()->SetOrvelRemoteString("InterAdJson", R"({"game_strategy": {"new_strategy": 2}})");
  EXPECT_EQ(RemoteConfig("game_strategy").Get(RemoteKey::AB_TEST, 0), 2);
  // The earlier game_strategy views logged this phrase, so the log is emptied before the check
  // that another name does not.
  h.log().Clear();
  RemoteConfig("event_popup");
  EXPECT_FALSE(h.log().Contains("sss game strategy is"));
}

TEST(RemoteConfig, WithoutTheSdkEveryReadIsItsDefault) {
  testkit::HarnessOptions options;
  options.simulatedSdk = false;
  testkit::Harness h(options);
  OrvelSdk::Instance().Init();
  RemoteConfig view("ads_player_type");
  EXPECT_EQ(view.Get("interstitial_gap", 120), 120);
  EXPECT_FLOAT_EQ(view.Get("double-return-percent", 1.0f), 1.0f);
}

}  // namespace
