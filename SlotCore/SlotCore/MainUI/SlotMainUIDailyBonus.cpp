// The 30-day login calendar: this week's seven days, today's collect, missed
// days of the week bought back by video, and four boxes on the 30-day bar.

#include <fmt/format.h>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SDK/MakeArrangements.h"
#include "SlotCore/SlotCore/MainUI/MainUIKit.h"
#include "SlotCore/SlotCore/MainUI/SlotMainUI.h"
#include "SlotCore/SlotCore/MainUI/SlotMainUIDailyBonus.h"
#include "SlotCore/SlotCore/PopupQueue.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/SlotWorldQuest/SlotWorldQuest.h"
#include "platform/core/CsFormat.h"
#include "platform/core/Log.h"
#include "platform/json/Write.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"

namespace dailybonus {

// Rewards by day of the week, indexed 0 to 6. The coin entry must stay first: DayCoins reads entry
// 0 as coins and Pay handles the extras from entry 1 on.
const std::array<std::vector<Prize>, 7>& Days() {
  static const std::array<std::vector<Prize>, 7> days = {{
      {{"coin", 470000}},
      {{"coin", 560000}},
      {{"coin", 750000}, {"diamond", 5}},
      {{"coin", 940000}},
      {{"coin", 1000000}, {"diamond", 20}},
      {{"coin", 1100000}, {"diamond", 20}},
      {{"coin", 1400000}, {"ticket", 1}, {"diamond", 30}},
  }};
  return days;
}

// The days value is the number of collected days that unlocks a box, in rising order. Coin amounts
// are shown multiplied by the player's HistoryBet, while diamonds and tickets are plain counts.
const std::array<Box, 4>& Boxes() {
  static const std::array<Box, 4> boxes = {{
      {8, {{"coin", 50}}},
      {15, {{"coin", 70}, {"diamond", 50}}},
      {22, {{"coin", 100}, {"diamond", 100}}},
      {30, {{"coin", 200}, {"diamond", 200}, {"ticket", 5}}},
  }};
  return boxes;
}

// Each bound belongs to the higher step: level 29 gives 1, 30 and 70 give 2, 71 and 100 give 3,
// and 101 upwards gives 4.
int Multiplier(int storedLevel) {
  if (storedLevel < 30) return 1;
  if (storedLevel < 71) return 2;
  if (storedLevel < 101) return 3;
  return 4;
}

// The day must be 0 to 6, as it indexes the table unchecked. The last day is flat: day index 2 at
// level 30 pays 750,000 x 2 = 1,500,000, while day index 6 pays 1,400,000 at every level.
uint64_t DayCoins(int day, int storedLevel) {
  const uint64_t coins = Days()[day][0].amount;
  return day == 6 ? coins : coins * Multiplier(storedLevel);
}

}  // namespace dailybonus

namespace {

using dailybonus::Prize;

using mainui::Default;
using mainui::SetIndex;
using mainui::SetText;

// Selects a controller page by name, where SetIndex uses positions. A missing component or
// controller is ignored, so tiles may lack some of their controllers.
void SetPage(const ui::Ptr<ui::Component>& c, const char* ctl, const char* page) {
  if (!c) return;
  if (auto ctrl = c->GetController(ctl)) ctrl->SetSelectedPage(page);
}

void VideoTrigger(const char* condition, bool withPlayer) {
  json::OrderedMap m;
  m.Set("video_condition", condition);
  m.Set("video_mode", "daily-bonus-retro");
  if (withPlayer)
    MakeArrangements::TrackEventWithPlayerInfo("ads_video_trigger", m);
  else
    MakeArrangements::TrackEvent("ads_video_trigger", m);
}

// Without a player the level is 0, which gives the coin multiplier 1.
int StoredLevel() {
  const SlotPlayer* p = SlotPlayer::Inst();
  return p ? p->GetLevel() : 0;
}

// One opening of the calendar.
// Its tiles' handlers hold it; it holds the window's objects only weakly, so
// the window can go with the opening inside it.
struct Opening : std::enable_shared_from_this<Opening> {
  std::weak_ptr<ui::Window> winRef;
  std::weak_ptr<ui::Component> contentRef;
  // Day of the 30-day period, 0 to 29 once the popup has normalised it; it indexes the player's
  // dailyCollects.
  int currentDay = 0;
  // Column of today in the current week, currentDay % 7: day 16 is column 2 of the week that
  // starts at day 14.
  int weekDay = 0;
  // True for days of this week already collected. It mirrors the player's record, so both have to
  // be updated together.
  std::array<bool, 7> weekData{};
  uint64_t coins = 0;
  std::weak_ptr<ui::Button> todayRef;
  std::weak_ptr<ui::Button> closeRef;

  // Tiles are named d1 to d7 for columns 0 to 6. Once the content is gone this gives null, which
  // callers must expect.
  ui::Ptr<ui::Button> Tile(int i) const {
    auto content = contentRef.lock();
    return ui::Alive(content) ? content->Child<ui::Button>(fmt::format("d{}", i + 1)) : nullptr;
  }

  void CollectToday() {
    auto today = todayRef.lock();
    // Both buttons are switched off before anything is paid, because either one can start a
    // collect and the window stays up during the coin flight.
    if (today) today->SetTouchable(false);
    if (auto close = closeRef.lock()) close->SetTouchable(false);
    SlotAudio::Inst().PlaySoundLong("success");
    SlotPlayer* player = SlotPlayer::Inst();
    if (!player) return;
    // Called with zero coins: the day's coins are credited by Pay. The record is marked before
    // paying, so the progress drawn in EndStep already counts today.
    player->CollectTodayBonus(num::BigInt(0));
    player->dailyCollects[currentDay] = true;
    weekData[weekDay] = true;
    Pay(today, true, weekDay);
  }

  void BuyBack(int i) {
    VideoTrigger("click_video", false);
    // Without a video ready the player gets a toast, and the tile keeps its handler for another
    // try.
    if (!ADSDK::HasRewardedAd()) {
      SlotTools::PopupToast(0);
      return;
    }
    auto self = shared_from_this();
    SlotTools::ShowRewardAd("daily-bonus-retro", [self, i](bool rewarded) {
      // The ad can end long after the tap. The captured self keeps the opening alive until then,
      // but a payout also needs the window's content to be there still.
      if (!rewarded || !ui::Alive(self->contentRef.lock())) return;
      SlotPlayer* player = SlotPlayer::Inst();
      if (!player) return;
      // Turns a column into a day of the period: on day 16 (column 2), tile 1 is day 16 - 2 + 1 =
      // 15. The weekData test stops a second video for the same tile from paying again.
      const int index = self->currentDay - self->weekDay + i;
      if (index < 0 || index >= static_cast<int>(player->dailyCollects.size()) || self->weekData[i]) return;
      player->dailyCollects[index] = true;
      self->weekData[i] = true;
      auto tile = self->Tile(i);
      self->Pay(tile, false, i);
      // A day bought back loses its handler, so further taps cannot start another ad.
      if (tile) tile->ClearClick();
    });
  }

  void Pay(const ui::Ptr<ui::Button>& tile, bool isToday, int d) {
    // The flag defaults to true and is cleared before the event goes out, so the event is sent for
    // the first collect only, whether that is today's or one bought back.
    if (Default().GetBool("event_first_daily_reward_collect", true)) {
      Default().SetBool("event_first_daily_reward_collect", false);
      json::OrderedMap m;
      m.Set("action_type", "daily_rewards");
      MakeArrangements::TrackEvent("first_trigger", m);
    }
    auto self = shared_from_this();
    // The callback holds the opening strongly, so the opening outlasts the coin flight even if the
    // window and its handlers go first.
    auto end = [self, isToday] { self->EndStep(isToday); };
    const auto& prizes = dailybonus::Days()[d];
    // The last day hands all its amounts to the common collect popup, which gets EndStep as its
    // callback, and skips the coin flight below. Only today's collect gets here with 6, since a
    // day bought back lies before today and is at most 5.
    if (d == 6) {
      std::map<std::string, uint64_t> map;
      for (const Prize& p : prizes)
        map[p.kind] = p.amount;
      SlotTools::PopupCommonCollect("dailybonus-7", map, end, -1, true);
      SetIndex(todayRef.lock(), 0, 1);
      return;
    }
    SetPage(tile, "c2", "collected");
    // Starts at 1 because entry 0 is the coin prize, which is paid below with the level
    // multiplier.
    for (size_t k = 1; k < prizes.size(); ++k) {
      const Prize& p = prizes[k];
      const auto n = static_cast<int32_t>(p.amount);
      if (p.kind == "ticket") {
        SlotShop::Inst().AddTicketCount(n);
        ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
        SlotTools::CollectTicketUI(tile, game ? game->_sTicketPosition() : nullptr, {}, {}, {}, "item_double",
                                   n, "common", 0.5f, 0);
      } else if (p.kind == "dice") {
        SlotShop::Inst().AddDiceCount(n);
      } else if (p.kind == "shield") {
        SlotShop::Inst().AddShieldCount(n);
      } else if (p.kind == "card") {
        SlotShop::Inst().AddCardCount(n);
        SlotUIMaster::Inst().Trigger(SlotUIMSG::UPDATE_SCRATCH_CARD);
      } else if (p.kind == "diamond") {
        SlotShop::Inst().AddDiamondCount(n);
        SlotUIMaster::Inst().Trigger(SlotUIMSG::DIAMOND, std::any(static_cast<int64_t>(n)));
      }
    }
    // The same function fills the tile's label, so the payout follows the sum shown for the same
    // level.
    const uint64_t pay = dailybonus::DayCoins(d, StoredLevel());
    if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(pay));
    ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
    SlotTools::CollectCoinUI(
        tile, game ? game->_sCoinPosition() : nullptr, pay, {},
        [end](bool done) {
          // EndStep waits until the flight reports that it is done; the gold was credited before
          // it began.
          if (done) end();
        },
        {}, "prop_coins", 10, "common", 1.5f, 0);
  }

  void EndStep(bool isToday) {
    if (Default().GetBool("guide1", false)) Default().SetBool("guide1", false);
    // The bar is redrawn after both kinds of collect. A day bought back stops at the next line and
    // leaves the window open for further days.
    if (ui::Alive(contentRef.lock())) BindProgress();
    if (!isToday) return;
    if (SlotWorldQuest::Instance())
      PopupQueue::Inst().PushFrontWindow([] {
        // The instance is looked up again when the queued step runs, as it may have gone since the
        // step was queued.
        if (SlotWorldQuest* q = SlotWorldQuest::Instance()) q->PopupStart();
      });
    if (auto win = winRef.lock(); ui::Alive(win)) SlotTools::ClosePopupWindow(win, true);
  }

  // Redraws the 30-day bar and rebinds its four boxes from the player's record. It runs at opening
  // and again after each collect, so every step has to be repeatable on the same window.
  void BindProgress() {
    SlotPlayer* player = SlotPlayer::Inst();
    if (!player) return;
    const int collected = player->GetDailyCollectDayCount();
    auto content = contentRef.lock();
    if (!ui::Alive(content)) return;
    SetText(content->Child<ui::Component>("day_progress"), "progress", std::to_string(collected) + "/30");
    auto bar = content->Child<ui::ProgressBar>("progress");
    if (!bar) return;
    bar->SetMax(30);
    bar->TweenValue(collected, 0.2);
    const uint64_t bet = SlotTools::HistoryBet();
    for (int i = 1; i <= 4; ++i) {
      const dailybonus::Box& box = dailybonus::Boxes()[i - 1];
      auto day = bar->Child<ui::Component>("day" + std::to_string(i));
      SetText(day, "day", std::to_string(box.days));
      auto btn = bar->Child<ui::Button>("box" + std::to_string(i));
      if (!btn) continue;
      auto loader = btn->Child<ui::SkeletonLoader>("n3");
      auto loop = [loader](const std::string& anim) {
        if (loader) loader->SetAnimation(anim, true);
      };
      // Animation names are box_N_1 while waiting, box_N_2 when ready and box_N_3 for opening,
      // with box_0 for any box already opened. The waiting state is set first and replaced below
      // where it does not apply.
      loop("box_" + std::to_string(i) + "_1");
      SetIndex(btn, 0, i - 1);
      // Old handlers are dropped before any new one is added; otherwise each redraw would stack
      // another on the box.
      btn->ClearClick();
      if (player->dailyBoxCollects[i - 1]) {
        loop("box_0");
        SetPage(day, "c1", "collected");
        continue;
      }
      SetPage(day, "c1", "normal");
      // A box that is not yet earned keeps its waiting look and gets no handler. With 15 days
      // collected, the boxes for 8 and 15 go on from here and those for 22 and 30 stop.
      if (collected < box.days) continue;
      loop("box_" + std::to_string(i) + "_2");
      SetIndex(btn, 1, 1);
      std::weak_ptr<ui::Button> weakBtn = btn;
      tween::TweenClock::ui()
          .Delay(2.0,
                 [weakBtn] {
                   // Puts the second controller back to page 0 two seconds after it was set to 1.
                   // The button is held weakly, since the window may close within that time.
                   if (auto b = weakBtn.lock(); ui::Alive(b)) SetIndex(b, 1, 0);
                 })
          .SetTarget(btn);
      if (auto n4 = btn->Child<ui::Component>("n4")) {
        // The number of prizes serves as the page index, so n4 needs a page for each count from 1
        // to 3.
        SetIndex(n4, 0, static_cast<int>(box.contents.size()));
        for (size_t k = 0; k < box.contents.size(); ++k) {
          auto child = n4->Child<ui::Component>(std::to_string(k + 1));
          const Prize& p = box.contents[k];
          SetIndex(child, 0, p.kind == "coin" ? 0 : p.kind == "diamond" ? 3 : 2);
          // Coins are shown as amount times bet: 50 with a bet of 1,000 reads as 50,000. Other
          // kinds show their plain count.
          SetText(child, "num",
                  p.kind == "coin" ? SlotTools::FormatGoldUnit(num::BigInt(p.amount * bet))
                                   : std::to_string(p.amount));
        }
      }
      btn->SetVisible(true);
      btn->onClick.Add([weakBtn, i, loader, day](const ui::TouchEvent&) {
        auto b = weakBtn.lock();
        if (!b || !b->touchable()) return;
        // Blocks further taps while the opening animation plays; the box is marked as opened only
        // when that has finished.
        b->SetTouchable(false);
        auto opened = [i, loader, day] {
          SlotPlayer* pl = SlotPlayer::Inst();
          // Checked again because the animation ends later than the tap: by then the player may be
          // gone or the box already recorded as opened.
          if (!pl || pl->dailyBoxCollects[i - 1]) return;
          SetPage(day, "c1", "collected");
          // Recorded before the collect popup is raised, so a redraw from here on shows the box as
          // opened.
          pl->dailyBoxCollects[i - 1] = true;
          if (loader && ui::Alive(loader)) loader->SetAnimation("box_0", true);
          std::map<std::string, uint64_t> map;
          for (const Prize& p : dailybonus::Boxes()[i - 1].contents)
            map[p.kind] = p.amount;
          SlotTools::PopupCommonCollect("dailybonus-box", map, {}, -1, true);
        };
        SkeletonLoaderExtend::SafelyPlayOnce(loader, "box_" + std::to_string(i) + "_3", opened);
      });
    }
  }
};

}  // namespace

// Builds one opening of the calendar: makes the window, settles which day it is, copies this
// week's record, starts the countdown, dresses the seven tiles and draws the bar. The Opening is
// kept alive by the handlers of the tiles, so it needs no other owner once this returns.
void SlotMainUI::PopupDailyBonus() {
  auto o = std::make_shared<Opening>();
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow(
      "dailybonus", "dailybonus", [] {}, true, false, false);
  if (!win || !win->content()) return;
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  ui::Ptr<ui::Component> content = win->content();
  o->winRef = win;
  o->contentRef = content;
  SlotPlayer* player = SlotPlayer::Inst();
  if (!player) {
    core::Log::Error("SlotMainUI: the daily bonus needs a logged-in player");
    return;
  }
  o->currentDay = player->GetDailyBonusLoginDay30();
  // A clock set back gives a day before the period: that starts a new one too.
  if (o->currentDay > 29 || o->currentDay < 0) {
    core::Log::Info("dailybonus reset");
    player->ResetDaily();
    o->currentDay = 0;
  }
  // Must follow the reset above: a negative day would give a negative column and an index outside
  // weekData.
  o->weekDay = o->currentDay % 7;
  for (int i = 0; i < 7; ++i) {
    const int index = o->currentDay - o->weekDay + i;
    // The fifth week is short: on day 29 it starts at 28, so columns 2 to 6 would be days 30 to
    // 34. The bound is tested first, so those read as not collected without touching the record.
    o->weekData[i] = index < 30 && player->dailyCollects[index];
  }

  SlotTimer& timers = SlotTimer::Inst();
  // The old countdown is removed first, so reopening the calendar starts from a fresh remaining
  // time.
  timers.Remove("dailybonus-countdown");
  // 86399 is one second less than 24 hours: when the current time equals Today() the display
  // starts at 23:59:59 and shrinks from there.
  timers.Travel("dailybonus-countdown", SlotTools::Today() - SlotTools::GetNowTime() + 86399);
  std::weak_ptr<ui::Component> weakContent = content;
  // The tick holds the content weakly, so a running countdown neither keeps a closed window alive
  // nor writes to it.
  timers.Tick(content, "dailybonus-countdown", [weakContent](int32_t left) {
    auto c = weakContent.lock();
    if (!ui::Alive(c)) return;
    int32_t d = 0, h = 0, m = 0, s = 0;
    SlotTimer::Parse(left, d, h, m, s);
    SetText(c, "timer", core::CsFormat("{0:00}:{1:00}:{2:00}", {h, m, s}));
  });

  o->coins = dailybonus::DayCoins(o->weekDay, StoredLevel());
  ui::Ptr<ui::Button> close = content->Child<ui::Button>("bt_close");
  o->closeRef = close;
  bool missedShown = false;
  std::weak_ptr<Opening> weak = o;
  for (int i = 0; i < 7; ++i) {
    auto tile = o->Tile(i);
    if (!tile) continue;
    tile->ClearClick();
    SetText(tile, "day", "Day " + std::to_string(i + 1));
    const bool isToday = i == o->weekDay;
    const bool past = i < o->weekDay;
    if (isToday) {
      // Has to be set before the handlers can run: collecting, and the close button, reach today's
      // tile through this reference.
      o->todayRef = tile;
      // The opening lives as long as its tiles' handlers, which go with the window.
      tile->onClick.Add([o](const ui::TouchEvent&) {
        auto today = o->todayRef.lock();
        if (today && today->touchable()) o->CollectToday();
      });
      if (close) {
        close->ClearClick();
        // The close button acts as a collect: it fires today's tile, and the window closes later
        // in EndStep. It holds the opening weakly because the tiles' handlers already own it.
        close->onClick.Add([weak](const ui::TouchEvent&) {
          auto self = weak.lock();
          auto c = self ? self->closeRef.lock() : nullptr;
          auto t = self ? self->todayRef.lock() : nullptr;
          if (!c || !t || !c->touchable() || !t->touchable()) return;
          c->SetTouchable(false);
          t->FireClick(false);
        });
      }
    } else if (past && !o->weekData[i]) {
      // Only remembers that some day was missed, so the offer is reported once per opening however
      // many tiles are missed.
      missedShown = true;
      // The index is captured by value, so each missed tile buys back its own day.
      tile->onClick.Add([o, i](const ui::TouchEvent&) { o->BuyBack(i); });
    }
    // The seventh tile stops here, after its handler is bound: it gets no collected or missed look
    // and no prize labels.
    if (i == 6) {
      SetPage(tile, "c1", "normal");
      continue;
    }
    if (isToday) {
      SetPage(tile, "c1", "today");
    } else if (past && o->weekData[i]) {
      SetPage(tile, "c1", "normal");
      SetPage(tile, "c2", "collected");
    } else if (past) {
      SetPage(tile, "c1", "miss");
      SetPage(tile, "c2", "normal");
    } else {
      SetPage(tile, "c1", "normal");
      SetPage(tile, "c2", "normal");
    }
    const auto& prizes = dailybonus::Days()[i];
    auto item = tile->Child<ui::Component>("item");
    if (!item) continue;
    // The page index is the number of prizes less one: page 0 for coins alone, page 1 for coins
    // and diamonds.
    if (auto c3 = item->GetController("c3")) c3->SetSelectedIndex(static_cast<int>(prizes.size()) - 1);
    SetText(item->Child<ui::Component>("item1"), "num",
            SlotTools::FormatGoldUnit(num::BigInt(dailybonus::DayCoins(i, StoredLevel()))));
    if (prizes.size() > 1)
      SetText(item->Child<ui::Component>("item2"), "num", std::to_string(prizes[1].amount));
  }
  if (missedShown) VideoTrigger("show_button", true);
  // Drawn last, when the opening holds its content reference and the period has been reset if
  // needed, so the bar counts the right days.
  o->BindProgress();
}
