/*
 * Drives the analytics calls of MakeArrangements against a simulated SDK and checks both what is
 * sent and what is logged. The Analytics fixture starts the bridge and adds a log sink that stamps
 * each line with the number of events sent so far; Sent() flattens the recorded events to text so
 * that whole sequences can be compared at once. The stamps show that TrackEvent with a map logs
 * before sending, while TrackEventWithPlayerInfo sends first. The remaining tests cover a refused
 * map, the type names and the comma-separated text form.
 */
#include "SlotCore/SDK/MakeArrangements.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "platform/core/Log.h"
#include "platform/testing/Harness.h"
#include "sdk_bridge/SimulatedSdk.h"

namespace {

// Each log line with the number of analytics events the SDK had received when
// it was written, so a test can tell lines written before the send from after.
class OrderSink : public core::LogSink {
 public:
  explicit OrderSink(const sdk::SimulatedSdk& sim) : sim_(sim) {}
  void Write(core::LogLevel, std::string_view text) override {
    // The count is taken at the moment of the write. One tracked event raises it by two, one for
    // each backend, so a line written before the first send carries 0 and one written after it
    // carries 2.
    lines.push_back({std::string(text), sim_.analytics().size()});
  }
  struct Line {
    std::string text;
    size_t sentBefore;
  };
  std::vector<Line> lines;

 private:
  // Held by reference, so the sink must not be written to once the harness that owns the simulated
  // SDK is gone.
  const sdk::SimulatedSdk& sim_;
};

struct Analytics {
  testkit::Harness h;
  std::shared_ptr<OrderSink> sink;
  // Returned by AddSink and needed again to remove the same sink.
  int token = 0;

  // The harness is declared ahead of the sink because this initializer already asks it for the
  // SDK. The sink is added after Init, so lines logged during startup do not appear in the counts
  // the tests check.
  Analytics() : sink(std::make_shared<OrderSink>(*h.sdk())) {
    OrvelSdk::Instance().Init();
    token = core::Log::AddSink(sink);
  }
  // Runs before the members are destroyed, so no log line can reach the sink while the harness is
  // being torn down.
  ~Analytics() { core::Log::RemoveSink(token); }

  // (backend, event, json) of every event sent from `from` on.
  std::vector<std::string> Sent(size_t from = 0) {
    std::vector<std::string> out;
    const auto& all = h.sdk()->analytics();
    for (size_t i = from; i < all.size(); ++i)
      out.push_back(all[i].backend + " " + all[i].event + " " + all[i].json);
    return out;
  }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST(MakeArrangements, TrackEventLogsEachPairThenSendsToAppsflyerThenFirebase) {
  Analytics a;
  json::OrderedMap data;
  data.Set("theme_id", "theme_3");
  data.Set("current_coins", 7);
  MakeArrangements::TrackEvent("level_start", data);
  EXPECT_EQ(a.Sent(), (Lines{R"(appsflyer level_start {"theme_id":"theme_3","current_coins":7})",
                             R"(firebase level_start {"theme_id":"theme_3","current_coins":7})"}));
  ASSERT_EQ(a.sink->lines.size(), 2u);
  EXPECT_EQ(a.sink->lines[0].text, "category : level_start,key : theme_id,value : theme_3");
  EXPECT_EQ(a.sink->lines[1].text, "category : level_start,key : current_coins,value : 7");
  // The last pair was logged with nothing sent yet, so every pair came before both sends.
  EXPECT_EQ(a.sink->lines[1].sentBefore, 0u);
}

TEST(MakeArrangements, AnEmptyMapLogsNothingAndSendsAnEmptyObject) {
  Analytics a;
  MakeArrangements::TrackEvent("ping", json::OrderedMap());
  EXPECT_EQ(a.Sent(), (Lines{"appsflyer ping {}", "firebase ping {}"}));
  EXPECT_TRUE(a.sink->lines.empty());
}

TEST(MakeArrangements, PlayerInfoAddsTheSegmentNameAndLogsAfterTheSend) {
  Analytics a;
  json::OrderedMap data;
  data.Set("video_condition", "show_button");
  MakeArrangements::TrackEventWithPlayerInfo("ads_video_trigger", data);
  // Before login there is no player: the segment goes out as unclassified.
  EXPECT_EQ(
      a.Sent(),
      (Lines{
          R"(appsflyer ads_video_trigger {"video_condition":"show_button","player_type":"UNKNOWN_PLAYER"})",
          R"(firebase ads_video_trigger {"video_condition":"show_button","player_type":"UNKNOWN_PLAYER"})"}));
  ASSERT_EQ(a.sink->lines.size(), 2u);
  EXPECT_EQ(a.sink->lines[1].text, "category : ads_video_trigger,key : player_type,value : UNKNOWN_PLAYER");
  // Here the first line already sees two events: both backends were served before any logging
  // began.
  EXPECT_EQ(a.sink->lines[0].sentBefore, 2u);
  EXPECT_FALSE(data.Has("player_type")) << "the caller's map is left as it was";

  // From here on a player exists, and the segment comes from its type instead of the fallback
  // name.
  SlotPlayer* player = SlotPlayer::Create("player-1");
  ASSERT_NE(player, nullptr);
  struct Case {
    SlotPlayerType type;
    const char* name;
  };
  const Case cases[] = {
      {SlotPlayerType::NEW_PLAYER, "NEW_PLAYER"},   {SlotPlayerType::NORMAL_PLAYER, "NORMAL_PLAYER"},
      {SlotPlayerType::GAME_PLAYER, "GAME_PLAYER"}, {SlotPlayerType::LOYAL_PLAYER, "LOYAL_PLAYER"},
      {SlotPlayerType::PAY1_PLAYER, "PAY1_PLAYER"}, {SlotPlayerType::PAY2_PLAYER, "PAY2_PLAYER"},
      {SlotPlayerType::PAY3_PLAYER, "PAY3_PLAYER"}, {SlotPlayerType::PAY4_PLAYER, "PAY4_PLAYER"},
      {SlotPlayerType::LOST_PLAYER, "LOST_PLAYER"}, {SlotPlayerType::UNKNOWN_PLAYER, "UNKNOWN_PLAYER"}};
  for (const auto& c : cases) {
    player->SetType(c.type);
    // Events pile up over the loop, so the count before the call marks where this case's two
    // events start.
    const size_t from = a.h.sdk()->analytics().size();
    MakeArrangements::TrackEventWithPlayerInfo("e", json::OrderedMap());
    const std::string json = std::string(R"({"player_type":")") + c.name + "\"}";
    EXPECT_EQ(a.Sent(from), (Lines{"appsflyer e " + json, "firebase e " + json})) << c.name;
  }
}

TEST(MakeArrangements, AMapAlreadyHoldingPlayerTypeIsRefused) {
  Analytics a;
  json::OrderedMap data;
  data.Set("player_type", "mine");
  // The call refuses the whole event: neither backend receives it, and the value "mine" is neither
  // overwritten nor sent.
  MakeArrangements::TrackEventWithPlayerInfo("e", data);
  EXPECT_TRUE(a.Sent().empty());
  EXPECT_TRUE(
      a.h.log().ContainsAt(core::LogLevel::Error, "track event e: the parameters already hold player_type"));
}

TEST(MakeArrangements, PlayerTypeNamesCoverTheEnumerationAndNothingElse) {
  // The named values run from -1 to 8. The tests at 9 and -2 step just outside both ends, where
  // the answer is the same fallback as for -1 and not a null pointer.
  EXPECT_STREQ(MakeArrangements::PlayerTypeName(-1), "UNKNOWN_PLAYER");
  EXPECT_STREQ(MakeArrangements::PlayerTypeName(0), "NEW_PLAYER");
  EXPECT_STREQ(MakeArrangements::PlayerTypeName(8), "LOST_PLAYER");
  EXPECT_STREQ(MakeArrangements::PlayerTypeName(9), "UNKNOWN_PLAYER");
  EXPECT_STREQ(MakeArrangements::PlayerTypeName(-2), "UNKNOWN_PLAYER");
}

TEST(MakeArrangements, TheTextFormsGoThroughTheOlderWrapper) {
  Analytics a;
  MakeArrangements::TrackEvent("legacy", std::string("a,1,b,two"));
  MakeArrangements::TrackEvent("bare");
  // Three parts make one pair and a leftover: a becomes "1", while dangling has no partner and is
  // dropped with a warning. The event itself still goes out. Values from the text form stay
  // strings, so 1 is sent in quotes.
  MakeArrangements::TrackEvent("odd", std::string("a,1,dangling"));
  EXPECT_EQ(a.Sent(), (Lines{R"(appsflyer legacy {"a":"1","b":"two"})",
                             R"(firebase legacy {"a":"1","b":"two"})", "appsflyer bare {}",
                             "firebase bare {}", R"(appsflyer odd {"a":"1"})", R"(firebase odd {"a":"1"})"}));
  EXPECT_TRUE(a.h.log().ContainsAt(core::LogLevel::Warning, "key 'dangling' has no value"));
  EXPECT_FALSE(a.h.log().Contains("[TVSDK]")) << "the wrapper logs only in debug builds";

  // The debug flag is changed after Init and still takes effect, so the wrapper does not rely on a
  // value read at startup.
  a.h.sdk()->SetDebug(true);
  MakeArrangements::TrackEvent("legacy", std::string("a,1"));
  MakeArrangements::TrackEvent("bare");
  EXPECT_TRUE(a.h.log().ContainsAt(core::LogLevel::Info, "[TVSDK] [TrackEvent] legacy a,1"));
  EXPECT_TRUE(a.h.log().ContainsAt(core::LogLevel::Info, "[TVSDK] [TrackEvent] bare"));
}
