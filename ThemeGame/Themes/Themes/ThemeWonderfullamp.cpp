/*
 * Drives a meter feature from the symbol count to the payout, with the engine calling in through
 * the bindings set in InitSlotCollect. A full meter leads through the gift pick to DrawReward,
 * which awards free games at once or pushes a handler that runs the coin prize or the wheel when
 * the spin ends. The wheel keeps its remaining turns and its winnings in the current SpinPipeline,
 * so WheelStart must create that before WheelSpin runs. Delayed callbacks hold a weak copy of
 * life_ to learn whether the theme is still loaded. Without a screen the same steps run with no
 * popups, and results are drawn directly.
 */
#include "ThemeGame/Themes/Themes/ThemeWonderfullamp.h"

#include <fmt/format.h>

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
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Root.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

// Keys under which FeatureStats keeps the figures: the gift pick with its draws, the coin prize
// and the wheel are counted separately.
constexpr const char* kLamp = "lamp gift";
constexpr const char* kCoinPrize = "lamp coin prize";
constexpr const char* kPrizeWheel = "lamp prize wheel";

using View = std::shared_ptr<ui::Component>;

void SetText(const View& in, std::string_view name, const std::string& text) {
  if (auto t = gameui::Opt<ui::TextField>(in, name)) t->SetText(text);
}

std::string Dollars(const num::BigInt& coins) {
  std::string text(1, '$');
  text += SlotTools::FormatGoldUnit(coins, 0, 11);
  return text;
}

// A transition played; done after its length (at once without it).
void Play(const View& in, std::string_view name, std::function<void()> done) {
  ui::Ptr<ui::Transition> t = ui::Alive(in) ? in->GetTransition(name) : nullptr;
  if (!ui::Alive(t)) {
    if (done) done();
    return;
  }
  t->Play();
  // The end is timed from the transition's length, not taken from an event of the transition, so
  // done runs even if the view has gone by then. Callers that touch the theme wrap done in Guard.
  SlotTools::LaterCall(static_cast<float>(t->totalDuration()), std::move(done));
}

// Takes the member itself by reference and empties it even when the window is already dead, so a
// second Close does nothing.
void Close(ui::Ptr<ui::Window>& w) {
  if (ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
  w.reset();
}

}  // namespace

// The token exists from construction, so callbacks wrapped before the first OnGameLoad are not
// dropped. Only its lifetime matters, not the number in it.
ThemeWonderfullamp::ThemeWonderfullamp() : life_(std::make_shared<int>(0)) {}

ThemeWonderfullamp::~ThemeWonderfullamp() = default;

// Wraps a callback so that it does nothing once the token it was made with is gone, which keeps a
// raw `this` from being used after exit or destruction. The call is dropped silently, so a
// callback that must hand control back to the engine has to test the token itself and pass control
// on, as the handlers in DrawReward do.
std::function<void()> ThemeWonderfullamp::Guard(std::function<void()> a) const {
  std::weak_ptr<int> life = life_;
  return [life, a = std::move(a)] {
    if (life.lock()) a();
  };
}

// Off screen the delay becomes 0, as there is nothing to watch; the call still goes through
// LaterCall and Guard.
void ThemeWonderfullamp::Later(float seconds, std::function<void()> fn) const {
  SlotTools::LaterCall(FeatureTaps::OnScreen() ? seconds : 0.0f, Guard(std::move(fn)));
}

void ThemeWonderfullamp::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  // A new token replaces the old one, so callbacks left from an earlier load stay dead even though
  // the theme object is the same.
  life_ = std::make_shared<int>(0);
}

void ThemeWonderfullamp::OnGameExit() {
  // The token goes first: from here on guarded callbacks do nothing, while the wheel, the offers
  // and the views are taken down.
  life_.reset();
  wheel_.reset();
  for (const char* popup : {"SelectCard", "Wheel", "FreeGame"})
    FeatureTaps::WithdrawPopup(popup);
  gameView_.reset();
  meterComp_.reset();
  lamp_.reset();
  SlotGameTheme<>::OnGameExit();
}

// Ties the engine's meter to this theme: target, reward, lamp and the three callbacks. meter_ and
// meterComp_ must be set before ShowCount, which returns without drawing when either is missing.
void ThemeWonderfullamp::InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) {
  // The engine has registered the binding with the bet-following registry already.
  gameView_ = gameView;
  collect._step = 0;
  collect._baseTargetCount = kTarget;
  collect._rewardType = "coin";
  collect._realReward = collect.GetReward_();
  // Symbols of winning lines, the binding's documented default (the engine's own is the whole board).
  config._win = true;
  config._winCount = true;
  config._time = 0.8f;
  // collect comes as a plain reference, so its owning pointer is looked up in the game's list to
  // get a weak one. With no match meter_ is not set here; while it is empty, ShowCount and Step
  // draw nothing and the coin prize comes to 0.
  SlotGame* game = SlotGame::Inst();
  if (game)
    for (const auto& m : game->_collects)
      if (m.get() == &collect) meter_ = m;
  meterComp_ = std::dynamic_pointer_cast<ui::Component>(config._target);
  View wheelBg = gameui::Opt<ui::Component>(gameui::Opt<ui::Component>(gameView, "MainWheel"), "Wheel_Bg");
  lamp_ = wheelBg ? wheelBg->FindChild("WonderfulLamp") : nullptr;
  if (gameView && !lamp_)
    core::Log::Errorf("{}: the game view has no MainWheel/Wheel_Bg/WonderfulLamp", gameId);
  themekit::PlayLoop(lamp_, "aladdin_stand0");
  ShowCount();
  config._playeffect = Guard([this] { Step(); });
  config._onBetChangedUI = Guard([this] { ShowCount(); });
  // Not wrapped in Guard, because next has to be called even when the theme has gone, or the
  // engine's sequence would stop here. Otherwise next travels through the lamp animation and the
  // pick, and is called after the reward is drawn.
  config._onCollectedListener = [this, life = std::weak_ptr<int>(life_)](SlotCollectConfig::Action next) {
    if (!life.lock()) {
      if (next) next();
      return;
    }
    themekit::PlayOnce(lamp_, "aladdin_switch", Guard([this, next = std::move(next)] { GiftPick(next); }));
  };
}

// The layout decides: a game view with a "MainWheel" gets the newer binding, any other the base
// theme's.
void ThemeWonderfullamp::BindFreeGame(View gameView) {
  if (gameui::Opt<ui::Component>(gameView, "MainWheel")) {
    SlotGameUI::Inst().BindFreeGameNew(gameView);
  } else {
    SlotGameTheme<>::BindFreeGame(std::move(gameView));
  }
}

// The count is used directly as the page index of the meter's first controller, so a count of 3
// selects page 3. The pages must therefore stay in counting order from 0.
void ThemeWonderfullamp::ShowCount() {
  std::shared_ptr<SlotCollect> meter = meter_.lock();
  if (!meter || !ui::Alive(meterComp_) || meterComp_->numControllers() == 0) return;
  meterComp_->ControllerAt(0)->SetSelectedIndex(meter->_collectCount);
}

// Plays the progress animation for the count as it stands now, for example "aladdin_progress3" at
// 3. The meter is switched to its "Skeleton" page for that, and ShowCount turns it back to the
// count's page afterwards. The sound plays even when there is nothing to animate.
void ThemeWonderfullamp::Step() {
  SlotAudio::Inst().PlaySound("collect");
  std::shared_ptr<SlotCollect> meter = meter_.lock();
  if (!meter || meter->_collectCount > meter->GetTargetCount()) return;
  if (!ui::Alive(meterComp_) || meterComp_->numControllers() == 0) return;
  meterComp_->ControllerAt(0)->SetSelectedPage("Skeleton");
  themekit::PlayOnce(meterComp_->FindChild("Skeleton"),
                     fmt::format("aladdin_progress{}", meter->_collectCount), Guard([this] { ShowCount(); }));
}

// ---- gift pick ----

void ThemeWonderfullamp::GiftPick(std::function<void()> next) {
  FeatureStats::Inst().Trigger(kLamp);
  // The first gift's click does not set choose, so it has to start at 0 for that gift to be
  // recorded correctly.
  choose = 0;
  picked_ = false;
  gifts_.clear();
  pick_ = FeatureTaps::OnScreen()
              ? SlotTools::CreatePopupWindow(kPackage, "SelectCard", {}, true, false, false)
              : nullptr;
  View content = gameui::Content(pick_);
  for (int i = 1; i <= 3; ++i)
    if (auto g = gameui::Opt<ui::Button>(content, fmt::format("Gift_{}", i))) gifts_.push_back(g);
  // Also reached off screen, where there is no content and nothing is logged. The reward does not
  // depend on the gift, so it can be drawn without a pick; next must still be called.
  if (gifts_.size() != 3) {
    if (content)
      core::Log::Errorf("{}: SelectCard lacks its three gifts; the reward is drawn unpicked", gameId);
    Close(pick_);
    DrawReward();
    if (next) next();
    ShowCount();
    return;
  }
  SlotTools::ShowPopupWindow(pick_, "", true);
  for (auto& g : gifts_)
    g->SetTouchable(true);
  // The first gift's click is the pick; the others name themselves and click it.
  gifts_[0]->onClick.Clear();
  gifts_[0]->onClick.Add([this, next, life = std::weak_ptr<int>(life_)](const ui::TouchEvent&) {
    if (life.lock()) Pick(next);
  });
  for (int i = 1; i < 3; ++i) {
    gifts_[static_cast<size_t>(i)]->onClick.Clear();
    gifts_[static_cast<size_t>(i)]->onClick.Add(
        [this, i, life = std::weak_ptr<int>(life_)](const ui::TouchEvent&) {
          if (!life.lock() || picked_) return;
          // choose is set before the first gift's click is fired, because Pick reads it. A click
          // on Gift_3 gives 2, which Pick turns into transition "Card3" and the histogram value 3.
          choose = i;
          gifts_[0]->FireClick(false);
        });
  }
  // The gifts are offered as choices only after the "Card" transition has had its time to play.
  Play(content, "Card", Guard([this] {
         for (auto& g : gifts_)
           themekit::PlayLoop(g->FindChild("Card"), "aladdin_lampstand2");
         FeatureTaps::OfferChoices(gifts_);
       }));
}

// Takes the first click only, then locks the gifts and runs the chosen card's transition and lamp
// animation before Picked. choose affects the show and the statistics, not the reward.
void ThemeWonderfullamp::Pick(std::function<void()> next) {
  if (picked_) return;
  picked_ = true;
  FeatureTaps::WithdrawPopup("SelectCard");
  for (auto& g : gifts_)
    g->SetTouchable(false);
  FeatureStats::Inst().Histogram(kLamp, "gift picked", choose + 1);
  Play(gameui::Content(pick_), fmt::format("Card{}", choose + 1), Guard([this, next = std::move(next)] {
         for (size_t k = 0; k < gifts_.size(); ++k)
           if (static_cast<int>(k) != choose) gifts_[k]->SetVisible(false);
         SlotAudio::Inst().PlaySound("collect_down");
         themekit::PlayOnce(gifts_[static_cast<size_t>(choose)]->FindChild("Card"), "aladdin_lampselect",
                            Guard([this, next] { Picked(next); }));
       }));
}

// The reward is drawn before next, so that its free games or spin-end handler are in place when
// the engine goes on. The count is shown last, so that a change made by next is visible.
void ThemeWonderfullamp::Picked(std::function<void()> next) {
  DrawReward();
  if (next) next();
  Close(pick_);
  gifts_.clear();
  themekit::PlayLoop(lamp_, "aladdin_stand0");
  ShowCount();
}

void ThemeWonderfullamp::DrawReward() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  // The number is cast straight to Reward, so the bounds here and the enum's values must be
  // changed together.
  const auto r = static_cast<Reward>(SlotRandom::GetSlotRandom(0, 2));
  FeatureStats& stats = FeatureStats::Inst();
  switch (r) {
    case Reward::FreeGames:
      stats.Count(kLamp, "free games");
      game->OnWinFreeGame(kFreeGames, 0);
      break;
    case Reward::Wheel:
      stats.Count(kLamp, "prize wheel");
      // The wheel is built now but shown only by WheelStart, when its spin-end handler runs.
      BuildWheel();
      // If the theme has gone, the handler passes the turn to the next one; otherwise the handlers
      // still waiting would never run.
      game->PushSpinEndHandler([this, life = std::weak_ptr<int>(life_)] {
        if (life.lock()) {
          WheelStart();
        } else if (SlotGame* g = SlotGame::Inst()) {
          g->HandNextSpinEndHandler();
        }
      });
      break;
    case Reward::CoinPrize:
      stats.Count(kLamp, "coin prize");
      game->PushSpinEndHandler([this, life = std::weak_ptr<int>(life_)] {
        if (life.lock()) {
          CoinPrize();
        } else if (SlotGame* g = SlotGame::Inst()) {
          g->HandNextSpinEndHandler();
        }
      });
      break;
  }
}

// ---- coin prize ----

void ThemeWonderfullamp::CoinPrize() {
  SlotEffect::Inst().OnSpin(true);
  std::shared_ptr<SlotCollect> meter = meter_.lock();
  // The meter's reward is a multiple of the bet: a reward of 10 at a bet of 500 makes 5000 coins.
  // The amount is fixed here, and pay copies it and uses no member of the theme.
  const uint64_t coins = (meter ? meter->_reward : 0) * SlotTools::HistoryBet();
  auto pay = [coins] {
    SlotAudio::Inst().PlayMusic("bg", true, true);
    TaskTypeController::EndFeatureTirgger(coins);
    if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(coins), true);
    FeatureStats::Inst().Trigger(kCoinPrize);
    FeatureStats::Inst().Book(kCoinPrize, "coins", num::BigInt(coins));
    SlotUIMaster::Inst().TriggerGold(num::BigInt(coins));
  };
  ui::Ptr<ui::Window> win = FeatureTaps::OnScreen()
                                ? SlotTools::CreatePopupWindow(kPackage, "FreeGame", {}, true, false, false)
                                : nullptr;
  View content = gameui::Content(win);
  auto button = gameui::Opt<ui::Button>(content, "Button");
  // Off screen there is no popup and so no button: the prize is paid without a click, and the next
  // spin-end handler is called just as after a click.
  if (!button) {
    if (content) core::Log::Errorf("{}: FreeGame has no \"Button\"; the coin prize is paid at once", gameId);
    if (ui::Alive(win)) SlotTools::ClosePopupWindow(win, true);
    pay();
    if (SlotGame* g = SlotGame::Inst()) g->HandNextSpinEndHandler();
    return;
  }
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  SlotAudio::Inst().PlaySoundIsolate("ring");
  // The popup named "FreeGame" serves here too, turned to its "WheelCollect" page. Its close
  // button is hidden, so that the player leaves by the button that pays.
  if (auto c = content->FindController("FreeGame")) c->SetSelectedPage("WheelCollect");
  if (auto close = content->FindChild("bt_close")) close->SetVisible(false);
  SetText(content, "Coin", Dollars(num::BigInt(coins)));
  if (auto ad = button->FindController("AD")) ad->SetSelectedPage("collect");
  // The flag is shared between the handler and its copies, so a second click cannot pay again. A
  // plain bool captured by value could not be changed in this lambda.
  auto done = std::make_shared<bool>(false);
  button->onClick.Clear();
  button->onClick.Add([done, pay, win, life = std::weak_ptr<int>(life_)](const ui::TouchEvent&) {
    if (*done) return;
    *done = true;
    FeatureTaps::WithdrawPopup("FreeGame");
    pay();
    if (ui::Alive(win)) SlotTools::ClosePopupWindow(win, true);
    if (SlotGame* g = SlotGame::Inst()) g->HandNextSpinEndHandler();
  });
  FeatureTaps::Offer(button);
}

// ---- prize wheel ----

uint64_t ThemeWonderfullamp::wheelTotal() const {
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
  return context ? context->totalWin() : 0;
}

void ThemeWonderfullamp::BuildWheel() {
  wheel_.reset();
  wheelWin_ = FeatureTaps::OnScreen()
                  ? SlotTools::CreatePopupWindow(kPackage, "Wheel", {}, true, false, false)
                  : nullptr;
  View content = gameui::Content(wheelWin_);
  View main = gameui::Opt<ui::Component>(content, "Wheel_Main");
  if (main) {
    main->SetRotation(0);
    wheel_ = std::make_unique<Wheel>(main);
    wheel_->SetWeights(std::vector<int32_t>(kWheel.begin(), kWheel.end()), 100, 10, 2, 1);
  }
  if (auto light = content ? content->FindChild("reward_light") : nullptr) light->SetVisible(false);
  if (auto tips = gameui::Opt<ui::TextField>(content, "Tips"))
    tips->SetVar("count", std::to_string(kWheelSpins));
  SetText(content, "Coin", "$0");
  const uint64_t bet = SlotGame::Inst() ? SlotGame::Inst()->GetBet() : 0;
  // The text fields sit five places round from the labels: label 2 (k = 1, multiplier 20) is
  // written to "Coin7", which at a bet of 100 shows 2000 coins.
  static constexpr int kText[] = {6, 7, 8, 9, 10, 1, 2, 3, 4, 5};
  for (size_t k = 0; k < kMul.size(); ++k)
    SetText(main, fmt::format("Coin{}", kText[k]),
            SlotTools::FormatGoldUnit(num::BigInt(bet * static_cast<uint64_t>(kMul[k])), 2, 11));
  // Labels 6 and 1 pay tickets, so the coin amounts the loop wrote in their fields are replaced by
  // the ticket counts 2 and 1. These must match kMul.
  SetText(main, "Coin1", "2");
  SetText(main, "Coin6", "1");
}

void ThemeWonderfullamp::WheelStart() {
  SlotEffect::Inst().OnSpin(true);
  FeatureStats::Inst().Trigger(kPrizeWheel);
  if (ui::Alive(wheelWin_) && wheelWin_->content()) SlotTools::ShowPopupWindow(wheelWin_, "", true);
  // The pipeline holds the turns left and the total won; WheelSpin returns at once if no turns are
  // left there.
  SpinPipeline::Create(kWheelSpins, 0, true);
  spin_ = gameui::Opt<ui::Button>(gameui::Content(wheelWin_), "Button_Spin");
  if (!spin_ || !wheel_) {
    if (gameui::Content(wheelWin_))
      core::Log::Errorf("{}: Wheel lacks its wheel or \"Button_Spin\"; it turns unseen", gameId);
    // An empty spin_ marks the unseen wheel from here on: WheelSpin then draws the sector itself,
    // and WheelSpinDone starts the next turn without waiting for a click.
    spin_.reset();
    WheelSpin();
    return;
  }
  spin_->SetTouchable(true);
  spin_->onClick.Clear();
  spin_->onClick.Add([this, life = std::weak_ptr<int>(life_)](const ui::TouchEvent&) {
    if (life.lock()) WheelSpin();
  });
  FeatureTaps::Offer(spin_);
}

void ThemeWonderfullamp::WheelSpin() {
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
  // wheelBusy_ stays set from here until WheelSpinDone, so a click during a turn cannot use up
  // another one.
  if (!context || context->spinTime <= 0 || wheelBusy_) return;
  wheelBusy_ = true;
  View content = gameui::Content(wheelWin_);
  if (spin_) {
    spin_->SetTouchable(false);
    FeatureTaps::Withdraw(spin_);
    if (auto icon = spin_->FindChild("aladdin_spin")) icon->SetVisible(false);
  }
  // The turn is taken off before the wheel moves: during the first of 5 turns the text shows 4,
  // and after the last WheelSpinDone finds 0 and ends the feature.
  --context->spinTime;
  if (auto tips = gameui::Opt<ui::TextField>(content, "Tips"))
    tips->SetVar("count", std::to_string(context->spinTime));
  if (auto light = content ? content->FindChild("reward_light") : nullptr) light->SetVisible(false);
  if (wheel_ && spin_) {
    wheel_->Start(
        true,
        [this, life = std::weak_ptr<int>(life_)](uint16_t k) {
          if (life.lock()) WheelStop(k);
        },
        0, 6, true, true);
    return;
  }
  WheelStop(SlotTools::RandomSelect(std::vector<int32_t>(kWheel.begin(), kWheel.end()), 100, 2, 1));
}

void ThemeWonderfullamp::WheelStop(int sector) {
  View content = gameui::Content(wheelWin_);
  View main = gameui::Opt<ui::Component>(content, "Wheel_Main");
  if (auto light = content ? content->FindChild("reward_light") : nullptr) light->SetVisible(true);
  // Sector k is pair k of kWheel and its label is the pair's first number. Sector 3 gives index 6
  // and label 4, whose multiplier is 15, so a bet of 100 wins 1500. The remainder keeps the index
  // inside the table.
  const size_t at = static_cast<size_t>(sector) * 2 % kWheel.size();
  const int label = kWheel[at];
  FeatureStats& stats = FeatureStats::Inst();
  stats.Histogram(kPrizeWheel, "sectors", sector);
  if (TicketSector(label)) {
    const int32_t tickets = Tickets(label);
    // Tickets are counted apart: no coin of the wheel's total.
    stats.Count(kPrizeWheel, fmt::format("tickets from sector {}", sector), static_cast<uint64_t>(tickets));
    SlotShop::Inst().AddTicketCount(tickets);
    auto after = Guard([this] { Later(0.5f, [this] { WheelSpinDone(); }); });
    // The same shift by five as in BuildWheel's texts: label 1 starts its tickets from "n6", label
    // 6 from "n1".
    ui::Ptr<ui::Object> from = main ? main->FindChild(label == 1 ? "n6" : "n1") : nullptr;
    if (FeatureTaps::OnScreen() && from) {
      SlotTools::CreateTicketAction(from, tickets, [after](bool last) {
        // Only the call marked as last goes on, so one turn does not end several times.
        if (last) after();
      });
    } else {
      after();
    }
    return;
  }
  const uint64_t bet = SlotGame::Inst() ? SlotGame::Inst()->GetBet() : 0;
  const uint64_t win = SectorCoins(label, bet);
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
  // Read before OnWin adds this win, so that the text counts up from the old total to before +
  // win.
  const uint64_t before = context ? context->totalWin() : 0;
  // The coins are credited as soon as the wheel stops; the counting text only delays the next
  // turn.
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(win), true);
  if (context) context->OnWin(win, true);
  stats.Book(kPrizeWheel, "coins", num::BigInt(win));
  auto after = Guard([this, win] {
    Later(0.5f, [this, win] {
      WheelSpinDone();
      TaskTypeController::EndFeatureTirgger(win);
    });
  });
  auto text = gameui::Opt<ui::TextField>(content, "Coin");
  if (!FeatureTaps::OnScreen() || !text) {
    after();
    return;
  }
  // The counting may outlast the popup, so it holds the text weakly and skips the update once the
  // text is gone.
  std::weak_ptr<ui::TextField> weak = text;
  SlotTools::CreateFlipNumberAction(
      1, 60, num::BigInt(before), num::BigInt(before + win),
      [weak](const num::BigInt& v) {
        if (auto t = weak.lock(); ui::Alive(t)) t->SetText(Dollars(v));
      },
      after);
}

void ThemeWonderfullamp::WheelSpinDone() {
  // Cleared first, because the unseen wheel calls WheelSpin from here, and that returns while the
  // flag is set.
  wheelBusy_ = false;
  if (spin_) {
    spin_->SetTouchable(true);
    if (auto icon = spin_->FindChild("aladdin_spin")) icon->SetVisible(true);
  }
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
  if (context && context->spinTime > 0) {
    if (spin_) {
      FeatureTaps::Offer(spin_);
    } else {
      WheelSpin();
    }
    return;
  }
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  // The total in whole bets: 3500 won at a bet of 100 is recorded as 35. A bet of 0 records 0
  // instead of dividing by it.
  FeatureStats::Inst().Histogram(
      kPrizeWheel, "coin total in bets",
      game->GetBet() > 0 ? static_cast<int64_t>(wheelTotal() / game->GetBet()) : 0);
  // The wheel's window, model and button are kept until the collect popup runs this callback, so
  // the wheel is not torn down before then.
  game->PopupCollectFreeGameNew(kWheelSpins, Guard([this] {
                                  Close(wheelWin_);
                                  wheel_.reset();
                                  spin_.reset();
                                }),
                                "FreeGame");
  TapWhenHeadless("FreeGame");
}

// Stands in for the player's click off screen. The window is looked up by name in a later call,
// after the caller has finished, and nothing happens if it or its "Button" is absent.
void ThemeWonderfullamp::TapWhenHeadless(const std::string& comp) {
  if (FeatureTaps::OnScreen()) return;
  SlotTools::LaterCall(0.0f, [comp] {
    ui::Window* w = ui::Root::Inst().FindWindow(comp);
    View content = w ? w->content() : nullptr;
    if (auto button = gameui::Opt<ui::Button>(content, "Button")) button->FireClick(false);
  });
}
