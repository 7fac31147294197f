// The mini-game hub of the bottom bar: the coin tube, the treasure box and
// the prize card, each a free collect on a cooldown or a run of plays a
// reward chain asks for.

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "SlotCore/SlotCore/MainUI/Components/MainUIDownBar.h"
#include "SlotCore/SlotCore/MainUI/MainUIKit.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotShop/SlotBetPrice.h"
#include "SlotCore/SlotCore/SlotTimer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"

namespace {

using mainui::Default;
using mainui::SetIndex;
using mainui::SetText;

std::string Gold(uint64_t v) {
  return SlotTools::FormatGoldUnit(num::BigInt(v), 0, 11);
}

// The count a bonus-game message carries; 0 when it carries none.
int32_t PlaysOf(const std::any& data) {
  // The pointer form of any_cast gives null on a type mismatch instead of throwing, and it matches
  // the exact type, so both integer widths are tried. An empty payload or any other type falls
  // through to 0, which Bind refuses.
  if (const auto* v = std::any_cast<int32_t>(&data)) return *v;
  if (const auto* v = std::any_cast<int64_t>(&data)) return static_cast<int32_t>(*v);
  return 0;
}

}  // namespace

// The treasure box or the prize card: a free collect every `duration`
// seconds, or `count` openings in a row for a message.
struct MainUIDownBar::Reward : std::enable_shared_from_this<MainUIDownBar::Reward> {
  MainUIDownBar* bar = nullptr;
  bool isCard = false;
  ui::Ptr<ui::Component> root;
  ui::Ptr<ui::Button> btn;
  std::string key;
  int32_t duration = 0;
  int32_t bonusCoins = 0;
  // Time of the last free collect, also saved under key. 0 means never collected, so the reward is
  // ready at once.
  int32_t lastGetTime = 0;
  // Openings still owed to a message. -1 marks a free collect; GetPrize and AfterStep both pick
  // their path by this sign.
  int32_t count = -1;
  std::function<void()> nextListener;

  // The prize scales with the coin amount listed for $0.99. The division comes first and drops the
  // remainder: 1,000,050 coins give a unit of 10,000, and a draw of 25 pays 250,000.
  uint64_t Draw(int lo, int hi) const {
    const uint64_t unit = SlotBetPrice::Inst().GetCoin("$0.99") / 100;
    return unit * static_cast<uint64_t>(SlotRandom::GetSlotRandom(lo, hi));
  }

  // Picks the waiting or the ready look from lastGetTime, and rewires the button to match. Call it
  // again after lastGetTime changes; the countdown calls it by itself when it runs out.
  void Update() {
    if (!ui::Alive(root)) return;
    const int32_t now = SlotTools::GetNowTime();
    // The subtraction is done in 64 bits so that no pair of stamps can overflow. With a duration
    // of 3600, a collect at 1000 and now at 1600, 600 seconds have passed and 3000 are left.
    if (lastGetTime != 0 && int64_t{now} - lastGetTime < duration) {
      SetIndex(root, 1, 1);
      if (btn) {
        btn->ClearClick();
        SetIndex(btn, 1, 1);
      }
      SlotTimer& timers = SlotTimer::Inst();
      // Any countdown already under this key is dropped first, so a repeated Update counts from
      // the remainder worked out just now.
      timers.Remove(key);
      timers.Travel(key, static_cast<int32_t>(int64_t{duration} + lastGetTime - now));
      std::weak_ptr<Reward> weak = weak_from_this();
      timers.Tick(root, key, [weak](int32_t s) {
        auto self = weak.lock();
        if (!self || !ui::Alive(self->root)) return;
        if (self->btn) SetText(self->btn, "timer", SlotTimer::Format(s, SlotTimerField::HMS));
        if (s <= 0) self->Update();
      });
      return;
    }
    SetIndex(root, 1, 0);
    if (!btn) return;
    SetIndex(btn, 1, 0);
    btn->ClearClick();
    std::weak_ptr<Reward> weak = weak_from_this();
    // The reward holds the button and the button holds this handler, so a strong capture would
    // keep both alive for good.
    btn->onClick.Add([weak](const ui::TouchEvent&) {
      auto self = weak.lock();
      if (!self || !self->btn->touchable()) return;
      // One free collect per ready look: the waiting look comes at once.
      self->btn->ClearClick();
      self->GetPrize();
    });
  }

  // Opens one window and pays one prize. A run uses up one opening here: with count at 3, three
  // calls take it to 2, 1 and 0, and AfterStep starts each following one until 0 ends the run.
  void GetPrize() {
    if (count < 0)
      SetIndex(root, 1, 1);
    else
      --count;
    ui::Ptr<ui::Window> win =
        SlotTools::CreatePopupWindow("dailygame", isCard ? "Card" : "Box", {}, true, false, false);
    if (!win || !win->content()) {
      AfterStep();
      return;
    }
    SlotTools::ShowPopupWindow(win, "popup_open", true);
    // The strong capture keeps the reward alive until the animation and the win popup have called
    // back, even if the bar replaces it meanwhile.
    auto self = shared_from_this();
    // The window's own animation holds this step: the window only weakly, so it can go.
    std::weak_ptr<ui::Window> weakWin = win;
    // Shared end of both animations: shows the win, closes the prize window and, for a free
    // collect, starts the cooldown. AfterStep waits for the win popup's callback, so the next
    // opening or the bonus coins follow that popup.
    auto opened = [self, weakWin](uint64_t amount) {
      SlotTools::PopupDailyGameWin(amount, [self] { self->AfterStep(); });
      if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
      if (self->count < 0) {
        self->lastGetTime = SlotTools::GetNowTime();
        // The stamp is saved before Update, so the cooldown also holds after a restart, when the
        // bind functions read it back.
        Default().SetInt(self->key, self->lastGetTime);
        self->Update();
      }
    };
    if (isCard) {
      // The card prints its amount while the reveal plays, so it is drawn beforehand and handed to
      // opened. The box shows no amount and draws in its animation's callback.
      const uint64_t amount = Draw(30, 50);
      SetText(win->content(), "coin", fmt::format("${}", Gold(amount)));
      tween::TweenClock::ui().Delay(0.9, [] { SlotAudio::Inst().PlaySoundLong("dailygame_card_open"); });
      // A card without a transition pays at once; otherwise nothing would ever call opened and the
      // step would hang.
      if (auto t = win->content()->numTransitions() > 0 ? win->content()->GetTransition(0) : nullptr)
        t->Play([opened, amount] { opened(amount); });
      else
        opened(amount);
      return;
    }
    tween::TweenClock::ui().Delay(0.3, [] { SlotAudio::Inst().PlaySoundLong("box_open"); });
    SkeletonLoaderExtend::SafelyPlayOnce(win->content()->Child<ui::SkeletonLoader>("box"),
                                         "big_Treasure Chest2",
                                         [self, opened] { opened(self->Draw(20, 30)); });
  }

  // Runs after each opening. A free collect adds bonus coins to the tube, a run with openings left
  // starts the next one, and a finished run goes back to -1 and hands control to the message's
  // chain.
  void AfterStep() {
    if (count < 0) {
      // Only the coins that still fit are animated: with three places left, a bonus of 5 sends 3.
      const int32_t add = std::min(MainUIDownBar::kTubeMax - bar->dailyGameCoin, bonusCoins);
      // The full new total is saved right away, while dailyGameCoin itself rises one coin at a
      // time in Tube::AddOne. Both sums must therefore be taken before AddDailyGameCoin is called.
      Default().SetInt(MainUIDownBar::DAILY_GAME_COIN,
                       std::min(bar->dailyGameCoin + bonusCoins, MainUIDownBar::kTubeMax));
      if (bar->AddDailyGameCoin) bar->AddDailyGameCoin(add);
      return;
    }
    if (count > 0) {
      GetPrize();
      return;
    }
    count = -1;
    // The listener is taken out and cleared before it is called, so a chain that starts another
    // run from inside it can set a new listener without losing it.
    std::function<void()> next = std::move(nextListener);
    nextListener = nullptr;
    if (next) next();
  }

  // Lets a message ask for a run of openings. The handler holds the reward weakly, since the UI
  // master may keep it longer than the bar keeps the reward.
  void Bind(SlotUIMSG msg) {
    std::weak_ptr<Reward> weak = weak_from_this();
    SlotUIMaster::Inst().BindUI(msg, [weak, msg](const std::any& data, SlotNextAction next) {
      auto self = weak.lock();
      const int32_t n = PlaysOf(data);
      // A run of no plays would be a free collect that drops the caller's chain.
      if (!self || n < 1) {
        core::Log::Errorf("MainUIDownBar: {} asks for {} plays; nothing to open", SlotUIMSGName(msg), n);
        if (next) next();
        return;
      }
      // Must be set before GetPrize, which would otherwise see -1 and treat the opening as a free
      // collect.
      self->count = n;
      self->GetPrize();
      self->nextListener = [next] {
        if (next) next();
      };
    });
  }
};

namespace {

// The coin tube: one image per bonus coin, stacked upwards from "n22".
struct Tube {
  MainUIDownBar* bar = nullptr;
  std::weak_ptr<ui::Component> content;
  // upPos is the place of the first coin in the stack; downPos is where a flying coin starts.
  ui::Vec2 upPos, downPos;
  // Height one coin adds to the stack. It stays 1 when the layout has no "jinbi" to measure.
  float lengthH = 1;

  // Shows page 1 on the slot and the wheel while the tube holds fewer coins than each costs, and
  // page 0 from the exact cost upwards.
  void RefreshLock() const {
    auto c = content.lock();
    if (!ui::Alive(c)) return;
    SetIndex(c->Child<ui::Component>("slot"), 1, bar->dailyGameCoin < MainUIDownBar::kSlotCost ? 1 : 0);
    SetIndex(c->Child<ui::Component>("wheel"), 1, bar->dailyGameCoin < MainUIDownBar::kWheelCost ? 1 : 0);
  }

  void RefreshTip() const {
    auto c = content.lock();
    if (!ui::Alive(c)) return;
    auto tip = c->Child<ui::Component>("tip");
    if (!tip) return;
    SetText(tip, "n1", std::to_string(bar->dailyGameCoin));
    // Puts the tip's bottom edge at the top of the stack. With upPos.y 500, a step of 4, 10 coins
    // and a tip 30 high, y is 500 - 40 - 30 = 430.
    tip->SetY(upPos.y - lengthH * static_cast<float>(bar->dailyGameCoin) - tip->height());
  }

  // With move set, a new coin flies in and is counted. Without it, the image stands for a coin
  // already in dailyGameCoin, so it is placed directly and the count stays.
  void AddOne(bool move, ui::Vec2 target) {
    auto c = content.lock();
    if (!ui::Alive(c)) return;
    auto img = ui::PackageRegistry::Inst().CreateObject("dailygame", "coin_bonus");
    if (img && (bar->dailyGameCoin < MainUIDownBar::kTubeMax || !move)) {
      img->SetPivot(0.5f, 0.5f, true);
      // Inserted at the pipe's own index, the coin comes before the pipe in child order and so is
      // drawn behind it.
      auto pipe = c->GetChild("guandao2");
      if (pipe)
        c->AddChildAt(img, c->GetChildIndex(*pipe));
      else
        c->AddChild(img);
      // The newest coin is at the back; ReduceDailyGameCoin relies on this to take coins from the
      // top of the stack.
      bar->images().push_back(img);
      core::Log::Info("ccccc images count " + std::to_string(bar->images().size()));
      if (move) {
        // The time depends on the whole tube, not the target, so each coin flies equally long. For
        // a distance of 400 and a step of 4 it is 0.5 seconds; the coin turns 150 degrees, rest is
        // 210, and the landing adds 210 + 360 to end upright at 720.
        const float duration = std::fabs(downPos.y - upPos.y) / (lengthH * 200);
        const float spin = duration * 300;
        const float rest = 360 - std::fmod(spin, 360.0f);
        img->SetPosition(downPos);
        std::weak_ptr<ui::Object> weak = img;
        const ui::Vec2 from = downPos;
        tween::TweenClock& clock = tween::TweenClock::ui();
        clock
            .To<float>(0.0f, 1.0f, duration,
                       [weak, from, target](float t) {
                         if (auto o = weak.lock()) o->SetPosition(from + (target - from) * t);
                       })
            .SetEase(tween::Ease::InQuad)
            .SetTarget(img);
        clock
            .To<float>(0.0f, spin, duration,
                       [weak](float r) {
                         if (auto o = weak.lock()) o->SetRotation(r);
                       })
            .SetEase(tween::Ease::InQuad)
            .SetTarget(img)
            .OnComplete([weak, rest] {
              auto o = weak.lock();
              if (!ui::Alive(o)) return;
              tween::TweenClock& k = tween::TweenClock::ui();
              const float r0 = o->rotation();
              k.To<float>(r0, r0 + rest + 360, 0.3, [weak](float r) {
                 if (auto x = weak.lock()) x->SetRotation(r);
               }).SetTarget(o);
              const float y0 = o->y();
              // The hop goes 100 up and back in two halves of 0.15 seconds, matching the 0.3
              // seconds of the last turn.
              tween::Sequence hop = k.NewSequence();
              hop.Append(k.To<float>(y0, y0 - 100, 0.15, [weak](float y) {
                if (auto x = weak.lock()) x->SetY(y);
              }));
              hop.Append(k.To<float>(y0 - 100, y0, 0.15, [weak](float y) {
                if (auto x = weak.lock()) x->SetY(y);
              }));
              hop.SetTarget(o);
            });
        // Counted at launch, not at landing, so the next coin's target is already one step higher
        // while this one is in the air.
        ++bar->dailyGameCoin;
      } else {
        img->SetPosition(target);
      }
    }
    RefreshTip();
    RefreshLock();
  }
};

}  // namespace

void MainUIDownBar::BindBonus(const ui::Ptr<ui::Component>& content) {
  BindBonusBox(content->Child<ui::Component>("box"));
  BindBonusCard(content->Child<ui::Component>("card"));
  BindBonusWheel(content->Child<ui::Component>("wheel"));
  BindBonusSlot(content->Child<ui::Component>("slot"));

  auto tube = std::make_shared<Tube>();
  tube->bar = this;
  tube->content = content;
  if (auto up = content->GetChild("n22")) tube->upPos = up->position();
  if (auto down = content->GetChild("n23")) tube->downPos = down->position();
  if (auto jinbi = content->GetChild("jinbi")) tube->lengthH = jinbi->height() / 100.0f;
  tube->RefreshLock();

  // With images already present, stacking them again would double the coins, so only the tip and
  // the locks are brought up to date.
  if (dailyGameCoin <= 0 || !images().empty()) {
    tube->RefreshTip();
    tube->RefreshLock();
  } else {
    for (int i = 0; i < dailyGameCoin && dailyGameCoin <= kTubeMax; ++i)
      tube->AddOne(false, {tube->upPos.x, tube->upPos.y - tube->lengthH * static_cast<float>(i)});
  }

  std::weak_ptr<ui::Component> weakContent = content;
  AddDailyGameCoin = [this, tube, weakContent](int32_t count) {
    auto c = weakContent.lock();
    if (count <= 0 || !ui::Alive(c)) return;
    // Touches stay off until the last coin is launched. Five coins start at 0, 0.15, 0.3, 0.45 and
    // 0.6 seconds.
    c->SetTouchable(false);
    for (int32_t i = 0; i < count; ++i) {
      tween::TweenClock::ui()
          .Delay(i * 0.15,
                 [this, tube, weakContent, i, count] {
                   auto cc = weakContent.lock();
                   if (i == count - 1 && cc) cc->SetTouchable(true);
                   // The target is worked out when the delay fires, not when it is queued, so it
                   // includes the coins launched before this one.
                   tube->AddOne(true, {tube->upPos.x,
                                       tube->upPos.y - tube->lengthH * static_cast<float>(dailyGameCoin)});
                 })
          .SetTarget(c);
    }
  };
  // Removes images only. The tip and the locks are redrawn from dailyGameCoin as it stands, so the
  // caller has to lower that count first for them to follow.
  ReduceDailyGameCoin = [this, tube](int32_t count, std::function<void()>) {
    auto& list = images();
    for (int32_t i = 0; i < count && !list.empty(); ++i) {
      ui::Ptr<ui::Object> img = list.back();
      list.pop_back();
      if (!img) continue;
      img->SetVisible(false);
      img->RemoveFromParent();
      img->Dispose();
    }
    tube->RefreshTip();
    tube->RefreshLock();
  };
}

void MainUIDownBar::BindBonusBox(const ui::Ptr<ui::Component>& root) {
  if (!root) return;
  // The box and the card pick their look by page name on their first controller; a layout without
  // controllers is left as it is.
  if (root->numControllers() > 0) root->GetController(0)->SetSelectedPage("box");
  SetText(root, "coin", Gold(SlotTools::HistoryBet() * 5000));
  SetText(root, "num", "+5");
  auto r = std::make_shared<Reward>();
  r->bar = this;
  r->root = root;
  r->btn = root->Child<ui::Button>("bt_collect");
  r->key = keyDGbox;
  r->duration = durationDGbox;
  r->bonusCoins = 5;
  r->lastGetTime = Default().GetInt(keyDGbox, 0);
  // Bind and Update call weak_from_this, so the reward must already be owned by a shared_ptr and
  // have its fields filled in.
  r->Bind(SlotUIMSG::POPUP_DAILY_BOX);
  r->Update();
  // The handlers hold the reward only weakly; this member is what keeps it alive after the
  // function returns.
  _box = r;
}

void MainUIDownBar::BindBonusCard(const ui::Ptr<ui::Component>& root) {
  if (!root) return;
  if (root->numControllers() > 0) root->GetController(0)->SetSelectedPage("card");
  SetText(root, "coin", Gold(SlotTools::HistoryBet() * 8000));
  SetText(root, "num", "+20");
  auto r = std::make_shared<Reward>();
  r->bar = this;
  // Makes GetPrize open the card window and draw from the 30 to 50 range instead of the box's 20
  // to 30.
  r->isCard = true;
  r->root = root;
  r->btn = root->Child<ui::Button>("bt_collect");
  r->key = keyDGcard;
  r->duration = durationDGcard;
  r->bonusCoins = 20;
  r->lastGetTime = Default().GetInt(keyDGcard, 0);
  r->Bind(SlotUIMSG::POPUP_DAILY_CARD);
  r->Update();
  _card = r;
}
