// The lobby's right bar: free coins for a video and their cooldown, the
// shortcuts, the holiday button and the settings' language switch.

#include "SlotCore/SlotCore/MainUI/Components/MainUIRightBar.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/SlotActivity/SlotActivityMaster.h"
#include "SlotCore/SlotCore/SlotActivity/SlotHotMaster.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "platform/core/Prefs.h"
#include "platform/ui/Loader.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextField.h"
#include "tests/SlotCore/MainUI/LobbyWorld.h"

namespace {

using lobbytest::LobbyWorld;

constexpr const char* kFree = "root/mainui/freecoin";

struct Bar {
  LobbyWorld l;
  // Rewarded videos are made available up front; the tests then choose how each one ends.
  Bar() { l.w.h.sdk()->SetRewardedAvailable(true); }
  num::BigInt Coins() { return l.Player().GetGold(); }
  // The filled share of the cooldown bar, from 0 to 1. It gives -1 when the bar is missing or is
  // no ProgressBar, a value no real bar would show here.
  double Fill() {
    auto bar = std::dynamic_pointer_cast<ui::ProgressBar>(ui::Query::TryFind(std::string(kFree) + "/bar"));
    return bar ? bar->value() / bar->max() : -1;
  }
  // Taps the free-coin button with the next video ending as given.
  void Watch(sdk::AdOutcome outcome) {
    // Queued before the tap, because the tap itself starts the video and takes the outcome waiting
    // there.
    l.w.h.sdk()->QueueAd(outcome);
    // A failed ASSERT in a helper leaves only the helper. The test goes on, and its own checks
    // after Watch have to catch the missing payment.
    ASSERT_TRUE(l.Tap(kFree));
    l.h().Advance(3);
  }
};

TEST(MainUIRightBar, BothVideosPayAndTheButtonCoolsForFiveMinutes) {
  Bar b;
  ASSERT_TRUE(b.l.ok);
  const uint64_t amount = MainUIRightBar::FreeCoinAmount();
  // With an amount of 0 all the payment checks below would pass without a coin being paid.
  ASSERT_GT(amount, 0u);
  EXPECT_EQ(b.l.Page(kFree), "ready");
  const num::BigInt start = b.Coins();
  b.Watch(sdk::AdOutcome::Reward);
  // The first video pays at once and opens the offer of a second one. That pays the same again,
  // which makes twice the amount in all.
  EXPECT_EQ(b.Coins() - start, num::BigInt(amount));
  ASSERT_EQ(b.l.Top(), "Popup_ExtraCoin");
  b.l.w.h.sdk()->QueueAd(sdk::AdOutcome::Reward);
  ASSERT_TRUE(b.l.Tap("window:Popup_ExtraCoin/bt_collect"));
  b.l.h().Advance(3);
  EXPECT_EQ(b.Coins() - start, num::BigInt(2 * amount));
  EXPECT_EQ(b.l.Top(), "none");
  EXPECT_EQ(b.l.Page(kFree), "cooling");
  // The count of free plays left: 0 while the button cools and back to 1 when the time is up. The
  // default of -1 tells a saved 0 from a missing key.
  EXPECT_EQ(b.l.Default().GetInt(MainUIRightBar::kFreeCoinCount, -1), 0);
  // While it cools a tap shows the no-video tip and pays nothing.
  b.Watch(sdk::AdOutcome::Reward);
  EXPECT_EQ(b.Coins() - start, num::BigInt(2 * amount));
  // 300 seconds are the full five minutes, counted on top of the few already spent on the videos.
  b.l.h().Advance(300);
  EXPECT_EQ(b.l.Page(kFree), "ready");
  EXPECT_EQ(b.Fill(), 1);
  EXPECT_EQ(b.l.Default().GetInt(MainUIRightBar::kFreeCoinCount, -1), 1);
  b.Watch(sdk::AdOutcome::Reward);
  EXPECT_EQ(b.Coins() - start, num::BigInt(3 * amount));
  EXPECT_EQ(b.l.Top(), "Popup_ExtraCoin");
}

TEST(MainUIRightBar, AVideoClosedEarlyPaysNothingAndStartsNoCooldown) {
  Bar b;
  ASSERT_TRUE(b.l.ok);
  const num::BigInt start = b.Coins();
  b.Watch(sdk::AdOutcome::Close);
  EXPECT_EQ(b.Coins(), start);
  EXPECT_EQ(b.l.Page(kFree), "ready");
  // The timer must not run either, since a lobby built later would take a running one for a
  // cooldown.
  EXPECT_FALSE(SlotTimer::Inst().IsTick(MainUIRightBar::kFreeCoinTimer));
}

TEST(MainUIRightBar, ALobbyRebuiltAHundredSecondsLaterShowsAThirdOfTheCooldown) {
  Bar b;
  ASSERT_TRUE(b.l.ok);
  b.Watch(sdk::AdOutcome::Reward);
  ASSERT_TRUE(b.l.Tap("window:Popup_ExtraCoin/bt_close"));
  // Watch has already used 3 seconds, so 97 more make 100 of the 300 and the bar stands at a
  // third. The tolerance of 0.004 is 1.2 seconds, enough for the frames the tap takes.
  b.l.h().Advance(97);
  b.l.Rebuild();
  EXPECT_EQ(b.l.Page(kFree), "cooling");
  EXPECT_NEAR(b.Fill(), 1.0 / 3, 0.004);
}

TEST(MainUIRightBar, TheLevelShortcutOpensTheChallengeFromLevelFive) {
  struct Case {
    int stored;
    const char* shown;  // the event raised, or ""
    size_t toasts;
  };
  // The stored level is one below the level the player sees: 4 is level five and opens the
  // challenge, while 3 is level four and only gets the toast.
  for (const Case& c : {Case{3, "", 1}, Case{4, "LEVEL CHALLENGE", 0}}) {
    LobbyWorld l;
    ASSERT_TRUE(l.ok);
    l.Player().SetLevel(c.stored);
    std::vector<std::string> shown;
    NewSlotEvent::Register(SlotEventCmd::OnShowEvent,
                           [&shown](const std::any& a) { shown.push_back(std::any_cast<std::string>(a)); });
    // Only toasts added by the tap count, so those from the lobby's start are subtracted.
    const size_t toasts = l.w.h.sdk()->toasts().size();
    ASSERT_TRUE(l.Tap("root/mainui/lv"));
    EXPECT_EQ(l.w.h.sdk()->toasts().size() - toasts, c.toasts) << c.stored;
    if (c.toasts) {
      EXPECT_EQ(l.w.h.sdk()->toasts().back(), "Unlock at level 5");
    }
    EXPECT_EQ(shown, *c.shown ? std::vector<std::string>{c.shown} : std::vector<std::string>{});
    // The events window opened on the challenge covers the bar.
    if (*c.shown) {
      ASSERT_TRUE(l.Tap("window:dailyevents/bt_close"));
    }
    // The treasure shortcut has no such limit at these levels: it raises its event in both cases.
    ASSERT_TRUE(l.Tap("root/mainui/et"));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "ENDLESS TREASURE");
  }
}

// A holiday that is valid and caught at any time and open from level 1, so the player's progress
// cannot hide it. It counts its Show calls, which tells the test which holiday a tap reached.
class Holiday : public SlotHotMaster {
 public:
  Holiday(std::string pkg, std::string title) {
    package = std::move(pkg);
    type = std::move(title);
    unlockLevel = 1;
  }
  bool Valid() override { return true; }
  void CheckCatch() override { isCatch = true; }
  void Show() override { ++shows; }
  int shows = 0;
};

TEST(MainUIRightBar, WithBothHolidaysOnTheSecondOneIsShown) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  auto easter = std::make_shared<Holiday>("pack_eastercarnival", "EASTER");
  auto christmas = std::make_shared<Holiday>("pack_christmas", "CHRISTMAS");
  auto& acts = SlotActivityMaster::Inst().hotMasters;
  // The built-in boards of those packages are not open at a new player's level.
  std::erase_if(acts, [](const auto& a) {
    return a->package == "pack_eastercarnival" || a->package == "pack_christmas";
  });
  acts.push_back(easter);
  acts.push_back(christmas);
  // The holidays were added after the lobby was built, so the bar has to be bound again to pick
  // them up.
  l.UI().rightBar().BindRightBar(l.UI().view());
  EXPECT_TRUE(ui::Query::TryFind("root/mainui/gameplayer")->visible());
  EXPECT_EQ(ui::Query::TryFind("root/mainui/gameplayer/title")->As<ui::TextField>()->text(), "CHRISTMAS");
  EXPECT_EQ(ui::Query::TryFind("root/mainui/gameplayer/icon")->As<ui::Loader>()->url(),
            "ui://common/gameplay_christmas");
  ASSERT_TRUE(l.Tap("root/mainui/gameplayer"));
  // Title, icon and tap must come from the same holiday. A button that looked like one and opened
  // the other would fail here.
  EXPECT_EQ(christmas->shows, 1);
  EXPECT_EQ(easter->shows, 0);
  // Without them the button hides.
  acts.pop_back();
  acts.pop_back();
  l.UI().rightBar().BindRightBar(l.UI().view());
  EXPECT_FALSE(ui::Query::TryFind("root/mainui/gameplayer")->visible());
}

TEST(MainUIRightBar, TheSameLanguageChangesNothingAnotherIsKeptOnlyWhenConfirmed) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  ASSERT_TRUE(l.Tap("root/mainui/bt_setting"));
  l.h().Advance(1);
  ASSERT_EQ(l.Top(), "SettingMenu");
  // Language 0 is the one in use, so no question opens and the settings stay on top.
  ASSERT_TRUE(l.Tap("window:SettingMenu/language/0"));
  l.h().Advance(1);
  EXPECT_EQ(l.Top(), "SettingMenu");
  ASSERT_TRUE(l.Tap("window:SettingMenu/language/2"));
  l.h().Advance(1);
  ASSERT_EQ(l.Top(), "Popup_language_sure");
  EXPECT_NE(ui::Query::TryFind("window:Popup_language_sure/exit_text")
                ->As<ui::TextField>()
                ->displayText()
                .find("Spanish"),
            std::string::npos);
  // In this window bt_exit refuses the change and bt_cancel, tapped further down, confirms it; the
  // names suggest the reverse. After a refusal the list has to jump back to "0", because the tap
  // had already moved it.
  ASSERT_TRUE(l.Tap("window:Popup_language_sure/bt_exit"));
  l.h().Advance(1);
  EXPECT_EQ(l.Top(), "SettingMenu");
  EXPECT_EQ(l.Page("window:SettingMenu/language"), "0");
  EXPECT_EQ(MainUIRightBar::LanguageId(), 0);

  // Kept to show that confirming builds a new lobby view and does not just relabel the old one.
  const auto oldView = l.UI().view();
  ASSERT_TRUE(l.Tap("window:SettingMenu/language/3"));
  l.h().Advance(1);
  ASSERT_TRUE(l.Tap("window:Popup_language_sure/bt_cancel"));
  l.h().Advance(5);
  EXPECT_EQ(core::Prefs::Inst().GetInt(MainUIRightBar::kLanguageKey, -1), 3);
  EXPECT_TRUE(l.w.Noted("restart"));
  EXPECT_NE(l.UI().view(), oldView);
  EXPECT_TRUE(ui::Alive(l.UI().view()));
}

TEST(MainUIRightBar, ALanguageOutsideTheFourReadsEnglish) {
  LobbyWorld l;
  ASSERT_TRUE(l.ok);
  // Valid ids run from 0 to 3, so -1 and 4 lie just outside at either end and 99 far beyond.
  for (int stored : {-1, 4, 99}) {
    core::Prefs::Inst().SetInt(MainUIRightBar::kLanguageKey, stored);
    EXPECT_EQ(MainUIRightBar::LanguageId(), 0) << stored;
  }
  // The first argument is the language to write in and the second the one to name: (2, 0) is
  // English in Spanish, (1, 3) Portuguese in Chinese.
  EXPECT_EQ(MainUIRightBar::LanguageName(2, 0), "Inglés");
  EXPECT_EQ(MainUIRightBar::LanguageName(1, 3), "葡萄牙語");
}

}  // namespace
