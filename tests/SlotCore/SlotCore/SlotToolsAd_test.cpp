/*
 * Checks how a request for a rewarded video turns into answers to its listener, a toast, an event
 * and analytics. ShowRewardAd passes the request to the simulated SDK, which plays a queued
 * outcome, or by default a reward and then a close, on the next w.h.Step(). The outcome comes back
 * through OrvelSdkListener to SlotTools, which answers the listener last given. Without a ready
 * video the answer comes inside the call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "SlotCore/SDK/OrvelSdk.h"
#include "SlotCore/SDK/OrvelSdkListener.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/ui/Controller.h"
#include "sdk_bridge/SimulatedSdk.h"
#include "tests/SlotCore/SlotCore/PopupTestWorld.h"

namespace {

using Lines = std::vector<std::string>;

// A logged-in SDK bridge against the simulated SDK; every listener answer,
// "watch-reward-video" and "ads_video_trigger" land in one log.
class RewardAdTest : public ::testing::Test {
 protected:
  // The bridge must be up before the first request, since the SDK's answers travel through it.
  void SetUp() override {
    OrvelSdk::Instance().Init();
    SlotEvent::RegisterEvent("watch-reward-video", [this](const UniValue& v) {
      log.push_back("watch-reward-video " + v.ToString());
    });
  }
  std::function<void(bool)> Listener(const std::string& who) {
    return [this, who](bool rewarded) { log.push_back(who + (rewarded ? " true" : " false")); };
  }
  // The "video_condition" of each "ads_video_trigger" sent since the last call.
  Lines Triggers() {
    // The position in `seen` outlives the call, so each call returns only new entries; a call
    // whose result is ignored discards what came before. Entries for other backends are passed
    // over.
    Lines out;
    const auto& all = w.h.sdk()->analytics();
    for (; seen < all.size(); ++seen) {
      const auto& e = all[seen];
      if (e.backend == "firebase" && e.event == "ads_video_trigger")
        out.push_back(e.params.value("video_condition", "") + " " + e.params.value("video_mode", ""));
    }
    return out;
  }
  bool ToastShown() { return ui::Root::Inst().FindWindow("Popup_Tip") != nullptr; }
  int Shows() { return w.h.sdk()->calls().Count("showRewardedAd"); }

  popuptest::PopupWorld w;
  Lines log;
  size_t seen = 0;
};

// No Step is needed here: the false answer and the toast on page 0 come from the call itself, and
// neither a show nor a trigger reaches the SDK.
TEST_F(RewardAdTest, NoVideoReadyAnswersFalseAtOnceWithTheToast) {
  w.h.sdk()->SetRewardedAvailable(false);
  SlotTools::ShowRewardAd("free_coins", Listener("a"));
  EXPECT_EQ(log, (Lines{"a false"}));
  EXPECT_TRUE(ToastShown());
  EXPECT_EQ(ui::Root::Inst().FindWindow("Popup_Tip")->content()->GetController(0)->selectedIndex(), 0);
  EXPECT_TRUE(Triggers().empty());
  EXPECT_EQ(Shows(), 0);
}

// A rewarded video answers twice, true for the reward and false for the close, so a listener must
// not take the later false as a loss of the reward. The event goes out before the listener hears
// true. Closing early is silent; only a failed show brings the toast.
TEST_F(RewardAdTest, OutcomesOfOneVideo) {
  struct Case {
    const char* name;
    std::optional<sdk::AdOutcome> outcome;  // none: reward, then close
    Lines log;
    Lines triggers;
    bool toast;
  };
  const Case cases[] = {
      {"reward then close",
       std::nullopt,
       {"watch-reward-video 0", "a true", "a false"},
       {"show_video double", "success_video double"},
       false},
      {"closed early", sdk::AdOutcome::Close, {"a false"}, {"show_video double"}, false},
      {"show failure", sdk::AdOutcome::ShowFail, {"a false"}, {"show_video double"}, true},
  };
  for (const Case& c : cases) {
    log.clear();
    // Discards the triggers of the row before.
    Triggers();
    if (c.outcome) w.h.sdk()->QueueAd(*c.outcome);
    SlotTools::ShowRewardAd("double", Listener("a"));
    EXPECT_TRUE(log.empty()) << c.name << ": answers come from the SDK";
    w.h.Step();
    EXPECT_EQ(log, c.log) << c.name;
    EXPECT_EQ(Triggers(), c.triggers) << c.name;
    EXPECT_EQ(ToastShown(), c.toast) << c.name;
    if (c.toast) {
      EXPECT_TRUE(w.h.log().Contains("show reward ad failed"));
    }
    // Hidden again so that the next ToastShown() sees only a toast of its own row.
    if (ui::Window* toast = ui::Root::Inst().FindWindow("Popup_Tip")) toast->Hide();
  }
  EXPECT_TRUE(w.h.log().Contains("show reward ad: result - AD_REWARD_USER, tag - default, name - double"));
}

TEST_F(RewardAdTest, OtherTagsAndUnknownKindsAreIgnored) {
  w.h.sdk()->QueueAd(sdk::AdOutcome::Close);
  SlotTools::ShowRewardAd("double", Listener("a"));
  w.h.Step();
  // The close has been answered, but the listener stays in place. That is why the reward with the
  // tag "default" at the end still reaches it, while the tag "other", kind 9 and a click leave the
  // log empty.
  log.clear();
  OrvelSdkListener::Receive("onAdRewardUser", "1|x|other");
  SlotTools::adDone(static_cast<AdEvents>(9), "default");
  SlotTools::adDone(AdEvents::AD_CLICKED, "default");
  EXPECT_TRUE(log.empty());
  SlotTools::adDone(AdEvents::AD_REWARD_USER, "default");
  EXPECT_EQ(log, (Lines{"watch-reward-video 0", "a true"}));
}

// Both videos are requested before the SDK answers, so both rewards go to "second" and "first"
// hears nothing of them. The ten later requests pass no listener at all, which is allowed; 2 + 10
// gives the 12 shows, still with one subscription.
TEST_F(RewardAdTest, OnlyTheLatestRequestHearsAndTenVideosSubscribeOnce) {
  SlotTools::ShowRewardAd("first", Listener("first"));
  SlotTools::ShowRewardAd("second", Listener("second"));
  w.h.Step();
  EXPECT_EQ(std::count(log.begin(), log.end(), "first true"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "second true"), 2) << "both videos' answers reach the second";

  for (int i = 0; i < 10; ++i) {
    SlotTools::ShowRewardAd("again", nullptr);
    w.h.Step();
  }
  EXPECT_EQ(OrvelSdkListener::OnRewardedAdEvent().size(), 1u);
  EXPECT_EQ(Shows(), 12);
}

}  // namespace
