/*
 * Turns a full meter into a prize and holds the game's continuation until that prize is paid.
 * InitSlotCollect hooks a lamp to each meter; when the lamp's full animation ends, Open sends
 * control to Prize or to the wheel chain of WheelOpen, WheelSpin, WheelStopped, WheelEnd and
 * WheelCollect. The wheel's bet, multiples, spin context and continuation live in members between
 * these calls. Asynchronous steps test the alive_ token, which OnGameExit drops, before they touch
 * the theme. Without a popup the prize is paid straight away.
 */
#include "ThemeGame/Themes/Themes/ThemeMayanLegend.h"

#include <fmt/format.h>

#include <limits>
#include <utility>

#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotShop/SlotShop.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/Wheel.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "ThemeGame/Themes/Themes/ThemeMagicunicornLamp.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kDiamond = "mayan diamond prize";
constexpr const char* kCoin = "mayan coin prize";
constexpr const char* kWheel = "mayan coin wheel";

using View = std::shared_ptr<ui::Component>;

// Does nothing when the component is gone or lacks the controller, so callers may pass the null
// content of a popup that was not created.
void Page(const View& c, const std::string& controller, const std::string& page) {
  if (!ui::Alive(c)) return;
  if (auto ctl = c->FindController(controller)) ctl->SetSelectedPage(page);
}

std::string Gold(const num::BigInt& coins) {
  return SlotTools::FormatGoldUnit(coins, 0, 11);
}

void Loop(const View& parent, const std::string& name, const std::string& anim) {
  if (auto l = gameui::Opt<ui::SkeletonLoader>(parent, name)) SkeletonLoaderExtend::SafelyPlayLoop(l, anim);
}

// Ties a meter type to the child of the game view that holds its lamp and to the stem of its
// animation names.
struct LampNames {
  const char* type;
  const char* loader;
  const char* stem;
};
constexpr std::array<LampNames, 3> kLamps = {{
    {"diamond", "1", "maya_gold1"},
    {"coin", "2", "maya_gold2"},
    {"wheel", "3", "maya_gold3"},
}};

}  // namespace

ThemeMayanLegend::ThemeMayanLegend() : alive_(std::make_shared<bool>(true)) {}

ThemeMayanLegend::~ThemeMayanLegend() = default;

// The list is flat: 1, 1000, 2, 1000 and so on up to 10, 1000. The weights add up to the 10000
// that WheelOpen passes along with it, so a change to kSectors or to the weight must keep the two
// in step.
std::vector<int32_t> ThemeMayanLegend::WheelWeights() {
  std::vector<int32_t> ws;
  for (int i = 1; i <= kSectors; ++i) {
    ws.push_back(i);
    ws.push_back(1000);
  }
  return ws;
}

// A reward of 3000000000 comes back as 2147483647 and is logged; a plain cast could turn it into a
// negative count.
int32_t ThemeMayanLegend::DiamondCount(uint64_t reward) {
  constexpr uint64_t kMax = static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
  if (reward <= kMax) return static_cast<int32_t>(reward);
  core::Log::Errorf("theme_mayanlegend: a diamond reward of {} is beyond 32 bits; {} paid", reward, kMax);
  return std::numeric_limits<int32_t>::max();
}

void ThemeMayanLegend::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  // A fresh token for each load: callbacks left from an earlier load hold a weak reference to the
  // old one and find it expired.
  alive_ = std::make_shared<bool>(true);
  lamps_.clear();
}

void ThemeMayanLegend::OnGameExit() {
  // Dropped before the rest, so that a callback arriving during the teardown already sees the
  // theme as gone. A stored wheel continuation is discarded without being called.
  alive_.reset();
  lamps_.clear();
  wheel_.reset();
  wheelWin_.reset();
  wheelContext_.reset();
  wheelNext_ = nullptr;
  multiples_.clear();
  FeatureTaps::WithdrawPopup("Pop_itemget");
  FeatureTaps::WithdrawPopup("WheelGame");
  gameView_.reset();
  SlotGameTheme<>::OnGameExit();
}

void ThemeMayanLegend::InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) {
  gameView_ = std::move(gameView);
  const LampNames* names = nullptr;
  for (const auto& l : kLamps)
    if (collect._type == l.type) names = &l;
  ui::Ptr<ui::Object> loader = names && gameView_ ? gameView_->FindChild(names->loader) : nullptr;
  if (names && gameView_ && !loader)
    core::Log::Errorf("{}: no lamp \"{}\"; it shows nothing", gameId, names->loader);
  const std::string stem = names ? names->stem : "";
  // The lamp is made even without a loader, because the meter's callbacks run through it: it then
  // plays sounds and opens the feature without animation. For "coin" the names are maya_gold2_1 on
  // arrival, maya_gold2 when idle and maya_gold2_2 when full.
  auto lamp = std::make_shared<MeterLamp>(loader, MeterLamp::Names{stem + "_1", stem, stem + "_2"});
  lamps_.push_back(lamp);
  std::weak_ptr<bool> alive = alive_;
  std::weak_ptr<MeterLamp> weakLamp = lamp;
  config._playeffect = [weakLamp] {
    if (auto l = weakLamp.lock()) l->Arrive();
  };
  // Kept as a raw pointer and followed once the lamp's animation has ended, so the meter has to
  // stay at this address for as long as the theme is loaded.
  SlotCollect* meter = &collect;
  config._onCollectedListener = [this, alive, weakLamp, meter](SlotCollectConfig::Action next) {
    auto l = weakLamp.lock();
    // With the theme or lamp gone there is nothing to open, yet the continuation must still run or
    // the filling spin would never go on.
    if (alive.expired() || !l) {
      if (next) next();
      return;
    }
    l->Full([this, alive, meter, next = std::move(next)]() mutable {
      if (alive.expired()) {
        if (next) next();
        return;
      }
      Open(*meter, std::move(next));
    });
  };
}

// Null means that there is no screen or that the window could not be built. Callers then carry on
// without a button and collect directly, so null is an ordinary result for them.
ui::Ptr<ui::Window> ThemeMayanLegend::NewPopup(const std::string& comp) {
  if (!FeatureTaps::OnScreen()) return nullptr;
  ui::Ptr<ui::Window> win = SlotTools::CreatePopupWindow(gameId, comp, {}, true, false);
  if (!ui::Alive(win) || !win->content()) {
    core::Log::Errorf("{}: no popup \"{}\"; its prize is paid at once", gameId, comp);
    return nullptr;
  }
  return win;
}

void ThemeMayanLegend::Open(const SlotCollect& meter, Next next) {
  // The engine has already moved the meter to its next level: that level's reward is paid.
  if (meter._type == "diamond" || meter._type == "coin") {
    Prize(meter._type, meter.GetReward(), std::move(next));
  } else if (meter._type == "wheel") {
    WheelOpen(std::move(next));
  } else {
    core::Log::Errorf("{}: a meter of type \"{}\" opens nothing; the spin goes on", gameId, meter._type);
    if (next) next();
  }
}

// Shows the amount, then builds two steps: collect pays and books the prize, and closed shuts the
// popup and lets the spin go on. They hold the window and button weakly and the reward by value,
// so neither depends on the popup still being there.
void ThemeMayanLegend::Prize(const std::string& type, uint64_t reward, Next next) {
  FeatureStats& stats = FeatureStats::Inst();
  const bool coin = type == "coin";
  stats.Trigger(coin ? kCoin : kDiamond);
  ui::Ptr<ui::Window> win = NewPopup("Pop_itemget");
  View content = win ? win->content() : nullptr;
  if (win) {
    SlotTools::ShowPopupWindow(win, "popup_open", true);
    if (auto t = gameui::Opt<ui::TextField>(content, "count"))
      t->SetVar("count", Gold(num::BigInt(reward))).ApplyVars();
    Page(content, "c1", type);
  }
  auto button = gameui::Opt<ui::Button>(content, "collect");
  if (win && !button)
    core::Log::Errorf("{}: Pop_itemget has no \"collect\"; it is collected at once", gameId);
  std::weak_ptr<ui::Window> weakWin = win;
  std::weak_ptr<ui::Button> weakButton = button;
  auto closed = [weakWin, weakButton, next] {
    // Undoes the lock that collect put on the button, so that the window is not left with a dead
    // button if it is shown again.
    if (auto b = weakButton.lock()) b->SetTouchable(true);
    if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    if (next) next();
  };
  auto collect = [coin, reward, weakButton, closed] {
    // Locked and withdrawn before anything is paid, so that a second tap during the closing or the
    // coin flight does not pay again.
    if (auto b = weakButton.lock()) {
      b->SetTouchable(false);
      FeatureTaps::Withdraw(b);
    }
    // Diamonds go to the shop and close the popup at once; coins go to the player's balance and
    // may first fly to the coin display.
    if (!coin) {
      const int32_t diamonds = DiamondCount(reward);
      SlotShop::Inst().AddDiamondCount(diamonds);
      FeatureStats::Inst().Histogram(kDiamond, "diamonds", diamonds);
      TaskTypeController::EndFeatureTirgger(0);
      closed();
      return;
    }
    // The balance changes before the coins fly, so the payment does not depend on the animation
    // reaching its end.
    if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(reward), true);
    FeatureStats::Inst().Book(kCoin, "coin prize", num::BigInt(reward));
    TaskTypeController::EndFeatureTirgger(reward);
    SlotUIMaster::Inst().TriggerGold(num::BigInt(reward));
    SlotGame* game = SlotGame::Inst();
    auto b = weakButton.lock();
    if (!b || !game || !FeatureTaps::OnScreen()) {
      closed();
      return;
    }
    // Shared by the copies of the callback: the first call with end set closes the popup, and
    // later ones are ignored, so the continuation is not run twice.
    auto once = std::make_shared<bool>(false);
    SlotTools::CollectCoinUI(
        b, game->_sCoinPosition(), reward, {0, 0},
        [once, closed](bool end) {
          if (!end || *once) return;
          *once = true;
          closed();
        },
        {}, "prop_coins", 10, "common", 1.5f, 0);
  };
  if (!button) {
    collect();
    return;
  }
  button->SetTouchable(true);
  themekit::OfferOnce(button, collect);
}

// ---- the coin wheel ----

void ThemeMayanLegend::WheelOpen(Next next) {
  SlotGame* game = SlotGame::Inst();
  FeatureStats::Inst().Trigger(kWheel);
  wheelNext_ = std::move(next);
  // The bet is fixed here for the whole wheel, so the sector labels and both wins use the same
  // amount even if the game's bet changes later.
  wheelBet_ = game ? game->GetBet() : 0;
  collected_ = num::BigInt();
  // Each sector gets its own multiple of the bet, drawn anew for each wheel. With a bet of 500, a
  // multiple of 40 makes that sector read and pay 20000.
  multiples_.assign(kSectors, 0);
  for (int& m : multiples_)
    m = SlotRandom::GetSlotRandom(kLowest, kHighest);
  wheelWin_ = NewPopup("WheelGame");
  View content = wheelWin_ ? wheelWin_->content() : nullptr;
  if (auto t = gameui::Opt<ui::TextField>(content, "coin")) t->SetText("");
  View wheel = gameui::Opt<ui::Component>(content, "wheel");
  // The old widget goes first. If the new popup has no wheel component, wheel_ stays null and
  // WheelSpin draws the sector itself.
  wheel_.reset();
  if (wheel) {
    wheel->SetRotation(0);
    wheel_ = std::make_unique<Wheel>(wheel);
    wheel_->SetWeights(WheelWeights(), 10000, 10, 2, 1);
    for (int i = 0; i < kSectors; ++i) {
      View sector = gameui::Opt<ui::Component>(wheel, std::to_string(i + 1));
      if (auto t = gameui::Opt<ui::TextField>(sector, "coin"))
        t->SetText(
            SlotTools::FormatGoldUnit(num::BigInt(static_cast<uint64_t>(multiples_[i]) * wheelBet_), 2, 0));
    }
  } else if (content) {
    core::Log::Errorf("{}: WheelGame has no \"wheel\"; its sectors are drawn unseen", gameId);
  }
  std::weak_ptr<bool> alive = alive_;
  // Showing the popup is put off: with a game, it is pushed as a spin-end handler and the game is
  // asked to hand on the next one; without a game it runs directly. The drawn multiples are ready
  // by then.
  auto start = [this, alive] {
    if (alive.expired()) return;
    // The wheel has its own spin context, which counts down its two spins and adds up their wins.
    // WheelEnd has to take it down again.
    wheelContext_ = SpinPipeline::Create(kWheelSpins, 0, true);
    wheelTurning_ = false;
    SlotAudio::Inst().PlaySoundLong("switch");
    if (wheelWin_) SlotTools::ShowPopupWindow(wheelWin_, "popup_open", true);
    auto spin = gameui::Opt<ui::Button>(wheelWin_ ? wheelWin_->content() : nullptr, "bt_spin");
    if (!spin) {
      if (wheelWin_) core::Log::Errorf("{}: WheelGame has no \"bt_spin\"; it spins by itself", gameId);
      while (wheelContext_ && wheelContext_->spinTime > 0 && !alive.expired())
        WheelSpin();
      return;
    }
    spin->SetTouchable(true);
    spin->clickAction = [this, alive](const ui::TouchEvent&) {
      if (!alive.expired()) WheelSpin();
    };
    FeatureTaps::Offer(spin);
  };
  if (game) {
    game->PushSpinEndHandler(start);
    game->HandNextSpinEndHandler();
  } else {
    start();
  }
}

void ThemeMayanLegend::WheelSpin() {
  // Refuses a tap while the wheel turns, after the last spin, or once the context is gone.
  if (wheelTurning_ || !wheelContext_ || wheelContext_->spinTime <= 0) return;
  wheelTurning_ = true;
  // The spin is spent at the start, so when the wheel stops spinTime already tells what remains: 1
  // after the first spin offers the button again, 0 after the second ends the wheel.
  --wheelContext_->spinTime;
  View content = wheelWin_ ? wheelWin_->content() : nullptr;
  auto spin = gameui::Opt<ui::Button>(content, "bt_spin");
  if (spin) {
    spin->SetTouchable(false);
    FeatureTaps::Withdraw(spin);
  }
  Loop(content, "wheel_light", "maya_zp1");
  Loop(content, "light", "maya_zp3");
  if (!wheel_) {
    WheelStopped(SlotRandom::GetSlotRandom(kSectors));
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  wheel_->Start(
      false,
      [this, alive](uint16_t sector) {
        if (!alive.expired()) WheelStopped(sector);
      },
      0, 7.8f, true, true);
}

// The sector is a zero-based index into multiples_, and one outside the range counts as 0. A
// multiple of 45 at a bet of 200 wins 9000. The statistics record the sector from 1, as the
// wheel's children are named.
void ThemeMayanLegend::WheelStopped(int sector) {
  View content = wheelWin_ ? wheelWin_->content() : nullptr;
  Loop(content, "wheel_light", "maya_zp2");
  Loop(content, "light", "maya_zp4");
  const int at = sector >= 0 && sector < kSectors ? sector : 0;
  const uint64_t win = static_cast<uint64_t>(multiples_[static_cast<size_t>(at)]) * wheelBet_;
  FeatureStats::Inst().Histogram(kWheel, "sector", at + 1);
  wheelContext_->OnWin(win, true);
  const num::BigInt to(wheelContext_->totalWin());
  // The roll starts from the total before this win: a win of 6000 that brings the total to 15000
  // rolls the text from 9000 to 15000.
  const num::BigInt from = to - num::BigInt(win);
  std::weak_ptr<bool> alive = alive_;
  auto rolled = [this, alive, to] {
    if (alive.expired()) return;
    // The rolling text writes its passing values into collected_, so the exact total is set again
    // here before WheelEnd and WheelCollect use it as the prize.
    collected_ = to;
    wheelTurning_ = false;
    if (wheelContext_ && wheelContext_->spinTime > 0) {
      auto spin = gameui::Opt<ui::Button>(wheelWin_ ? wheelWin_->content() : nullptr, "bt_spin");
      if (spin) {
        spin->SetTouchable(true);
        FeatureTaps::Offer(spin);
      }
      return;
    }
    WheelEnd();
  };
  auto text = gameui::Opt<ui::TextField>(content, "coin");
  // Without a text or a screen there is nothing to roll, and the end step runs directly.
  if (!text || !FeatureTaps::OnScreen()) {
    rolled();
    return;
  }
  SlotAudio::Inst().PlaySoundLong("num_scroll");
  std::weak_ptr<ui::TextField> weakText = text;
  SlotTools::CreateFlipNumberAction(
      1, 60, from, to,
      [this, alive, weakText](const num::BigInt& v) {
        if (alive.expired()) return;
        collected_ = v;
        if (auto t = weakText.lock(); ui::Alive(t)) t->SetText(Gold(v));
      },
      rolled)
      .Play();
}

void ThemeMayanLegend::WheelEnd() {
  if (wheelWin_ && ui::Alive(wheelWin_)) SlotTools::ClosePopupWindow(wheelWin_, true);
  wheelWin_.reset();
  wheel_.reset();
  // Ours is the current context: the wheel's two spins.
  if (wheelContext_ && SpinPipeline::Current() == wheelContext_) SpinPipeline::DestroyCurrent();
  wheelContext_.reset();
  FeatureStats& stats = FeatureStats::Inst();
  // Guards the division, since the bet is 0 when there was no game at the start. A total of 15000
  // at a bet of 200 is recorded as 75.
  if (wheelBet_ > 0) {
    const num::BigInt bets = collected_ / num::BigInt(wheelBet_);
    stats.Histogram(kWheel, "total in bets", bets.ToInt64());
  }
  // Taken out of the member first, because WheelCollect may run it before returning, and what it
  // starts could open another wheel that stores its own continuation.
  Next next = std::move(wheelNext_);
  wheelNext_ = nullptr;
  WheelCollect(std::move(next));
}

// Pays both spins together through the popup that Prize also uses. The amount is copied, so later
// changes to collected_ do not alter what is paid.
void ThemeMayanLegend::WheelCollect(Next next) {
  ui::Ptr<ui::Window> win = NewPopup("Pop_itemget");
  View content = win ? win->content() : nullptr;
  const num::BigInt amount = collected_;
  if (win) {
    SlotTools::ShowPopupWindow(win, "popup_open", true);
    Page(content, "c1", "coin");
    if (auto t = gameui::Opt<ui::TextField>(content, "count")) t->SetVar("count", Gold(amount)).ApplyVars();
  }
  auto button = gameui::Opt<ui::Button>(content, "collect");
  std::weak_ptr<ui::Window> weakWin = win;
  std::weak_ptr<ui::Button> weakButton = button;
  auto collect = [this, amount, weakWin, weakButton, next] {
    if (auto b = weakButton.lock()) {
      b->SetTouchable(false);
      FeatureTaps::Withdraw(b);
    }
    if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(amount, true);
    FeatureStats::Inst().Book(kWheel, "coin wheel", amount);
    SlotUIMaster::Inst().TriggerGold(amount);
    TaskTypeController::EndFeatureTirgger(amount.ToUInt64());
    if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    // Emptied before the continuation runs, so that whatever follows already sees multiples()
    // report no running wheel.
    multiples_.clear();
    if (next) next();
  };
  // The collect step runs in place, whether the popup or just its button is absent, so the prize
  // is still paid and the spin goes on.
  if (!button) {
    if (win) core::Log::Errorf("{}: Pop_itemget has no \"collect\"; it is collected at once", gameId);
    collect();
    return;
  }
  button->SetTouchable(true);
  themekit::OfferOnce(button, collect);
}
