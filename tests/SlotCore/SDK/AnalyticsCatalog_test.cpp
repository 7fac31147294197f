/*
 * Calls each kind of analytics event and compares the whole text sent, so a renamed key, a changed
 * key order or a different number format fails. Each table row holds a call and the lines it
 * should produce. SentBy runs the call, checks that both backends got the same event and returns
 * only what that call added. A second test fixes the set of tags that count as sales.
 */
#include "SlotCore/SDK/AnalyticsCatalog.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "SlotCore/SDK/MakeArrangementsDataTheme.h"
#include "SlotCore/SDK/OrvelSdk.h"
#include "platform/testing/Harness.h"
#include "tests/SlotCore/SDK/AnalyticsSent.h"

namespace {

using Lines = std::vector<std::string>;

struct Case {
  const char* name;
  std::function<void()> send;
  // One line for each event in the order sent, as "event json". A call may send more than one.
  Lines sent;
};

// Makes the record of a theme visit that ThemeEnd reports on. The starts used below, 10, 0 and
// 2.5, are exact as floats; otherwise a duration such as 62.5 - 2.5 could fall just under 60 and
// be cut to 59.
MakeArrangementsDataTheme Visit(int spins, float start) {
  MakeArrangementsDataTheme v;
  // Reset comes before the values go in, so the visit holds only the start and spins given here.
  v.ResetData();
  v.SetStartTime(start);
  for (int i = 0; i < spins; ++i)
    v.AddSpinCount();
  return v;
}

}  // namespace

// Win types 0 and 1 have names of their own, while 2 and 5 are both "bigwin". props_use sends the
// amount without its sign, -30 as 30. The smallest int64 has no positive counterpart, so it is
// sent as the largest int64 instead of overflowing. A successful purchase of a sale tag adds a
// sale_purchase event; a click on the same tag, or the success of another tag, does not.
TEST(AnalyticsCatalog, EveryEventCarriesItsExactKeys) {
  testkit::Harness h;
  // Runs before the first send, so that the calls reach the simulated backends.
  OrvelSdk::Instance().Init();
  using A = AnalyticsCatalog;
  // Coin amounts are sent as their number of digits: 12345 gives 5 and a 30-digit balance gives
  // 30, while zero and negative amounts give 1. In theme_end the net win is the coins at the end
  // minus those at the start. 900 - 1000 is a loss and gives 1; 1123456 - 1000000 = 123456 gives
  // 6. The duration is cut to whole seconds, not rounded: 69.9 - 10 = 59.9 gives 59.
  const Case cases[] = {
      {"level_start, coins as digits",
       [] { A::LevelStart("theme_3", num::BigInt(12345), "House"); },
       {R"(level_start {"theme_id":"theme_3","current_coins":5,"enter_source":"House"})"}},
      {"level_start, zero coins",
       [] { A::LevelStart("theme_3", num::BigInt(0), "WorldQuest"); },
       {R"(level_start {"theme_id":"theme_3","current_coins":1,"enter_source":"WorldQuest"})"}},
      {"level_start, negative coins",
       [] { A::LevelStart("theme_3", num::BigInt(-900), "Event"); },
       {R"(level_start {"theme_id":"theme_3","current_coins":1,"enter_source":"Event"})"}},
      {"level_start, past 64 bits",
       [] { A::LevelStart("theme_3", *num::BigInt::Parse("123456789012345678901234567890"), "House"); },
       {R"(level_start {"theme_id":"theme_3","current_coins":30,"enter_source":"House"})"}},
      {"theme_end, a loss and 59.9 s",
       [] { A::ThemeEnd("theme_3", Visit(7, 10.0f), num::BigInt(900), num::BigInt(1000), 69.9); },
       {R"(theme_end {"theme_id":"theme_3","total_spins":7,"net_win":1,"duration":59})"}},
      {"theme_end, even",
       [] { A::ThemeEnd("theme_3", Visit(0, 0.0f), num::BigInt(5), num::BigInt(5), 0.5); },
       {R"(theme_end {"theme_id":"theme_3","total_spins":0,"net_win":1,"duration":0})"}},
      {"theme_end, a gain",
       [] { A::ThemeEnd("theme_3", Visit(3, 2.5f), num::BigInt(1123456), num::BigInt(1000000), 62.5); },
       {R"(theme_end {"theme_id":"theme_3","total_spins":3,"net_win":6,"duration":60})"}},
      {"spin_action",
       [] { A::SpinAction("theme_3", true); },
       {R"(spin_action {"theme_id":"theme_3","spin_type":"Auto"})"}},
      {"spin_action manual",
       [] { A::SpinAction("theme_3", false); },
       {R"(spin_action {"theme_id":"theme_3","spin_type":"Manual"})"}},
      {"out_of_coins",
       [] { A::OutOfCoins("theme_3", int16_t{12}); },
       {R"(out_of_coins {"theme_id":"theme_3","min_bet_required":12})"}},
      {"win_time 0", [] { A::WinTime(0, "t"); }, {R"(win_time {"win_type":"normalwin","theme_id":"t"})"}},
      {"win_time 1", [] { A::WinTime(1, "t"); }, {R"(win_time {"win_type":"nicewin","theme_id":"t"})"}},
      {"win_time 2", [] { A::WinTime(2, "t"); }, {R"(win_time {"win_type":"bigwin","theme_id":"t"})"}},
      {"win_time 5", [] { A::WinTime(5, "t"); }, {R"(win_time {"win_type":"bigwin","theme_id":"t"})"}},
      {"level_up", [] { A::LevelUp(12, "t"); }, {R"(level_up {"new_level":"level_12","theme_id":"t"})"}},
      {"tutorial_step",
       [] { A::TutorialStep(3); },
       {R"(tutorial_step {"guide_name":"newbie","step_id":"3"})"}},
      {"first_trigger",
       [] { A::FirstTrigger("back_to_homepage"); },
       {R"(first_trigger {"action_type":"back_to_homepage"})"}},
      {"event_participate",
       [] { A::EventParticipate("ad gifts"); },
       {R"(event_participate {"event_task_name":"ad gifts"})"}},
      {"purchase click of a sale tag",
       [] { A::Purchase("purchase_click", "sale_super_pack"); },
       {R"(purchase {"purchase_condition":"purchase_click","purchase_mode":"sale_super_pack"})"}},
      {"purchase success of a sale tag",
       [] { A::Purchase("purchase_success", "sale_super_pack"); },
       {R"(purchase {"purchase_condition":"purchase_success","purchase_mode":"sale_super_pack"})",
        R"(sale_purchase {"sale_action ":"sale_super_pack"})"}},
      {"purchase success of another tag",
       [] { A::Purchase("purchase_success", "shop_coin_3"); },
       {R"(purchase {"purchase_condition":"purchase_success","purchase_mode":"shop_coin_3"})"}},
      {"props_use",
       [] { A::PropsUse("diamond", -30); },
       {R"(props_use {"props_use":"diamond","props_num":30})"}},
      {"props_use of the smallest amount",
       [] { A::PropsUse("double", std::numeric_limits<int64_t>::min()); },
       {R"(props_use {"props_use":"double","props_num":9223372036854775807})"}},
      {"ads_video_trigger",
       [] { A::AdsVideoTrigger("click_video", "win-double"); },
       {R"(ads_video_trigger {"video_condition":"click_video","video_mode":"win-double","player_type":"UNKNOWN_PLAYER"})"}},
      {"feature_trigger",
       [] { A::FeatureTrigger("freegame", num::BigInt(999)); },
       {R"(feature_trigger {"feature_name":"freegame","win_amount":3,"player_type":"UNKNOWN_PLAYER"})"}},
  };
  // All rows share one harness. SentBy looks only at events added after its own start, so earlier
  // rows do not show up in later ones.
  for (const auto& c : cases)
    EXPECT_EQ(testkit::SentBy(h, c.send), c.sent) << c.name;
}

TEST(AnalyticsCatalog, SaleTagsAreExactlyTheFour) {
  for (const char* tag :
       {"sale_vegas_promotion", "sale_super_pack", "sale_lucky_treasure", "sale_special_offer"})
    EXPECT_TRUE(AnalyticsCatalog::IsSaleTag(tag)) << tag;
  // Near misses: an empty text, the bare prefix, a trailing space and a capital letter. The whole
  // tag has to match, so testing for the "sale_" prefix would not be enough.
  for (const char* tag : {"", "sale_", "sale_super_pack ", "Sale_super_pack", "shop"})
    EXPECT_FALSE(AnalyticsCatalog::IsSaleTag(tag)) << tag;
}
