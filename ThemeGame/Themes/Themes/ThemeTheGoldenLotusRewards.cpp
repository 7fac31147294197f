// The lotus map's rewards, each run as a spin-end handler: multiplier spins,
// the coin respin, the coin wheel and the wild-reel wheel with its reel sets.
//
// Index: [SECTION] multiplier spins · [SECTION] coin respin ·
// [SECTION] coin wheel · [SECTION] wild-reel wheel

#include <memory>
#include <utility>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/Wheel.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotReel/SlotSimpleReel.h"
#include "ThemeGame/SlotRespin/SlotRespinPipeline.h"
#include "ThemeGame/Themes/Themes/ExtraReelSetSpins.h"
#include "ThemeGame/Themes/Themes/FeatureSpinLoop.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/MultiplierSpins.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "ThemeGame/Themes/Themes/ThemeTheGoldenLotus.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"

namespace {

// These names go to FeatureStats as the feature argument of Trigger, Histogram and Book. Sharing
// one constant per reward keeps its trigger, its draws and its paid coins under the same name.
constexpr const char* kMultiplier = "lotus multiplier spins";
constexpr const char* kRespin = "lotus coin respin";
constexpr const char* kCoinWheel = "lotus coin wheel";
constexpr const char* kWildReels = "lotus wild-reel wheel";

// A credit of the theme's own: to the player, to the win events, to the book.
void Credit(const char* feature, const char* kind, uint64_t coins) {
  // The player and the game are each checked on their own, so a missing one skips just its own
  // step. The booking is unconditional and still happens without either. Nothing here guards
  // against a second call, so callers must reach this once per reward.
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(coins), true);
  if (SlotGame* game = SlotGame::Inst()) game->TriggerWinEvent(coins);
  FeatureStats::Inst().Book(feature, kind, num::BigInt(coins));
}

// Takes a plain Object because the respin, wheel and reel callbacks hand over their cells in that
// form. A null input, an input that is not a Component, a missing child and a child of another
// type all end as null. Unlike Item, a miss is not recorded.
template <class T>
ui::Ptr<T> Child(const ui::Ptr<ui::Object>& in, std::string_view name) {
  auto c = std::dynamic_pointer_cast<ui::Component>(in);
  return c ? std::dynamic_pointer_cast<T>(c->FindChild(name)) : nullptr;
}

void ShowChild(const ui::Ptr<ui::Object>& in, std::string_view name, bool show) {
  if (auto o = Child<ui::Object>(in, name)) o->SetVisible(show);
}

}  // namespace

// [SECTION] multiplier spins

void ThemeTheGoldenLotus::MultiplierSpinsStart() {
  // Sets up the spins before the popup: the pipeline for 5 spins is created first because the
  // multiplier is attached to it. The popup's callback then runs the loop, and the loop's
  // collected callback takes the multiplier off again.
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  SlotAudio::Inst().PlaySound("ring");
  FeatureStats::Inst().Trigger(kMultiplier);
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Create(5, 0, true);
  MultiplierSpins::Settings s;
  s.strip = Comp(gameView_, "multiple_reel");
  s.text = "multiple";
  s.values = {2, 3, 4, 5};
  // Weights pair with values by position and add up to 100: 60 for x2, 30 for x3, 8 for x4 and 2
  // for x5. A value added to one list needs a weight at the same place in the other.
  s.weights = {60, 30, 8, 2};
  s.rollSeconds = 1.5f;
  s.sound = "multiple";
  s.feature = kMultiplier;
  multiplier_ = MultiplierSpins::Attach(context, std::move(s));
  const std::string popup = "popup_featuregame";
  game->PopupWinFreeGame(5, 3, Guard([this, popup] {
                           FeatureTaps::WithdrawPopup(popup);
                           // Collecting is switched off for as long as the loop runs. The
                           // collected callback below switches it back on, so both ends must stay
                           // paired.
                           if (SlotGame* g = SlotGame::Inst()) g->_collectable = false;
                           SetPage(gameView_, "feature_1");
                           FeatureSpinLoop::Options loop;
                           loop.popup = popup;
                           // Runs after the loop: it returns the view to index 0, records the last
                           // multiplier, drops the attachment and turns collecting back on. The
                           // coefficient has to be read before Drop and reset, since the pointer
                           // is gone afterwards.
                           loop.collected = Guard([this] {
                             SetIndex(gameView_, 0, 0);
                             if (multiplier_) {
                               FeatureStats::Inst().Histogram(kMultiplier, "last multiplier",
                                                              multiplier_->coef());
                               multiplier_->Drop();
                             }
                             multiplier_.reset();
                             if (SlotGame* g = SlotGame::Inst()) g->_collectable = true;
                           });
                           FeatureSpinLoop::Run(std::move(loop));
                         }),
                         nullptr, popup, false);
  // The offer is made under the popup's name, and the popup's callback starts by withdrawing it
  // under that same name. The two strings must match.
  FeatureTaps::OfferStart(popup, true);
}

// [SECTION] coin respin

void ThemeTheGoldenLotus::CoinRespinStart() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  // The pipeline is created on first use and kept in respin_ until the collect popup of
  // CoinRespinEnd destroys it. The popup callback below checks respin_ again because it runs
  // later.
  if (!respin_) respin_ = SlotRespinPipeline::Create(0);
  SlotEffect::Inst().OnSpin(true);
  SlotAudio::Inst().PlaySound("ring");
  FeatureStats::Inst().Trigger(kRespin);
  const std::string popup = "popup_featuregame_2";
  game->PopupWinFreeGame(
      0, 0, Guard([this, popup] {
        FeatureTaps::WithdrawPopup(popup);
        SlotGame* g = SlotGame::Inst();
        if (!g || !respin_) return;
        SetPage(gameView_, "feature_2");
        ui::Ptr<ui::SkeletonLoader> loader;
        if (View mode = Comp(gameView_, "GameMode")) {
          mode->SetVisible(true);
          loader = Item<ui::SkeletonLoader>(mode, "GameMode");
        }
        themekit::PlayOnce(loader, "spins_1a", nullptr);
        // The history bet is read once here, so the coins shown, the coin unit and the final win
        // are based on the same amount even if the bet history changes during the respin.
        const uint64_t hb = SlotTools::HistoryBet();
        // Puts a cell back to its neutral look: first controller page, no coin text, no mask.
        // Without it a cell could keep the look that stickSymbolListener gave it earlier.
        respin_->resetSymbolListener = [](std::shared_ptr<ui::Object> cell) {
          if (auto c = std::dynamic_pointer_cast<ui::Component>(cell); c && c->numControllers() > 0)
            c->GetController(0)->SetSelectedIndex(0);
          ShowChild(cell, "coin", false);
          ShowChild(cell, "mask", false);
        };
        // Draws a landed cell. The value decides the look, not the symbol: any non-zero value gets
        // the coin frame and its amount, while zero gets the plain symbol under the mask. With a
        // history bet of 0 the made-up coin value is 0 too, so that coin takes the plain branch.
        respin_->stickSymbolListener = [hb](std::shared_ptr<ui::Object> cell, int32_t symbol,
                                            uint64_t value) {
          auto c = std::dynamic_pointer_cast<ui::Component>(cell);
          if (!c) return;
          // A coin outside this respin's plan shows a value of its own.
          if (symbol == kCoinSymbol && value == 0)
            value = hb * static_cast<uint64_t>(SlotRandom::GetSlotRandom(1, 50));
          auto clip = Child<ui::MovieClip>(cell, "sym");
          auto coin = Child<ui::TextField>(cell, "coin");
          if (value != 0) {
            if (c->numControllers() > 0) c->GetController(0)->SetSelectedIndex(1);
            // Frames count from 0 and symbols from 1, so coin symbol 9 is frame 8. The plain
            // branch below applies the same shift.
            if (clip) clip->SetFrame(kCoinSymbol - 1);
            if (coin) {
              coin->SetVisible(true);
              coin->SetText(SlotTools::FormatGoldUnit(num::BigInt(value), 2));
            }
            ShowChild(cell, "mask", false);
          } else {
            if (c->numControllers() > 0) c->GetController(0)->SetSelectedIndex(0);
            if (coin) coin->SetVisible(false);
            if (clip) clip->SetFrame(symbol - 1);
            ShowChild(cell, "mask", true);
          }
        };
        // Chooses the counter animation by the spins left: 1 plays spins_1c, 2 plays spins_1b and
        // any other number spins_1a. The respin's own continuation is passed along with the
        // animation, so dropping it would leave the respin without its next step.
        respin_->afterSpinListener = [loader](int32_t left, SlotRespinPipeline::Action next) {
          const char* anim = left == 1 ? "spins_1c" : left == 2 ? "spins_1b" : "spins_1a";
          themekit::PlayOnce(loader, anim, std::move(next));
        };
        // The main reels' own layer holds the landed coins over their cells;
        // not owned: the shared presenter outlives the respin.
        respin_->SetReels(std::shared_ptr<SlotEffect>(std::shared_ptr<SlotEffect>(), &SlotEffect::Inst()),
                          g->GetReels(), g->_col, g->_row);
        respin_->SetSymbol(kCoinSymbol, kMaxRespinSymbol);
        // The whole win is drawn before the first respin, and the pipeline is then given that
        // total and a unit to plan coins with. With a history bet of 1000 and r = 12, the win is
        // 12000 and the unit 500, which makes 24 units.
        const int r = SlotRandom::GetSlotRandom(3, 50);
        const uint64_t win = CoinRespinWin(hb, r);
        FeatureStats::Inst().Histogram(kRespin, "times the history bet", r);
        respin_->StartRespin(CoinRespinUnit(hb), win, Guard([this, win] { CoinRespinEnd(win); }));
      }),
      nullptr, popup, false);
  FeatureTaps::OfferStart(popup, false);
}

// Called by the respin with the win fixed at its start. The coins are credited first, then a
// pipeline with no spins but carrying the win is created, and then the collect popup opens.
void ThemeTheGoldenLotus::CoinRespinEnd(uint64_t win) {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  // The total drawn is paid, whatever the coins on the grid add up to.
  Credit(kRespin, "coin respin", win);
  SpinPipeline::Create(0, win, true);
  const std::string popup = "popup_featuregame_2";
  game->PopupCollectFreeGame(0, Guard([this, popup] {
                               FeatureTaps::WithdrawPopup(popup);
                               SetIndex(gameView_, 0, 0);
                               // The respin is torn down only when the popup's callback runs, not
                               // when the win is credited. Clearing respin_ makes the next
                               // CoinRespinStart create a fresh pipeline instead of reusing a
                               // destroyed one.
                               if (respin_) SlotRespinPipeline::Destroy(*respin_);
                               respin_.reset();
                             }),
                             popup, false);
  FeatureTaps::OfferCollect(popup);
}

// [SECTION] coin wheel

void ThemeTheGoldenLotus::CoinWheelStart() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  SlotAudio::Inst().PlaySound("ring");
  FeatureStats::Inst().Trigger(kCoinWheel);
  // The pipeline starts with a win of 0 because the number is not known yet. CoinWheelStop reports
  // the pay to the current pipeline once the last digit is in.
  SpinPipeline::Create(1, 0, true);
  View panel = Comp(gameView_, "wheel");
  if (auto light = Item<ui::Object>(panel, "reward_light")) light->SetVisible(false);
  ui::Ptr<ui::Button> spin = Item<ui::Button>(panel, "spin");
  // CoinWheelSpin makes this button untouchable, so it has to be enabled again for each new wheel,
  // just as wheelSpun_ has to be cleared.
  if (spin) spin->SetTouchable(true);
  wheelSpun_ = false;
  const std::string popup = "popup_featuregame_3";
  game->PopupWinFreeGame(1, 0, Guard([this, popup, spin] {
                           FeatureTaps::WithdrawPopup(popup);
                           SetPage(gameView_, "feature_3");
                           // The button was looked up before the popup and may be missing or gone
                           // by now. The wheel then spins without a tap, so the reward does not
                           // wait for a button nobody can press.
                           if (!ui::Alive(spin)) {
                             CoinWheelSpin();
                             return;
                           }
                           // The button belongs to the view and outlives one reward. Clearing
                           // first keeps handlers from piling up over repeated visits, and the
                           // life check stops a tap from reaching a theme that is no longer
                           // loaded.
                           spin->onClick.Clear();
                           std::weak_ptr<int> life = life_;
                           spin->onClick.Add([this, life](const ui::TouchEvent&) {
                             if (life.lock()) CoinWheelSpin();
                           });
                           FeatureTaps::Offer(spin);
                         }),
                         nullptr, popup, false);
  FeatureTaps::OfferStart(popup, false);
}

void ThemeTheGoldenLotus::CoinWheelSpin() {
  // Lets one spin through per CoinWheelStart. A second call would clear the turning wheels and
  // could lead to a second payment.
  if (wheelSpun_) return;
  wheelSpun_ = true;
  View panel = Comp(gameView_, "wheel");
  if (auto spin = Item<ui::Button>(panel, "spin")) {
    spin->SetTouchable(false);
    FeatureTaps::Withdraw(spin);
  }
  View inner = Comp(panel, "wheel");
  coef_ = 0;
  wheels_.clear();
  const auto& tables = CoinWheels();
  for (int i = 0; i < 4; ++i) {
    const DigitWheel& table = tables[static_cast<size_t>(i)];
    View root = Comp(inner, Named("Wheel_", i + 1));
    if (!root) {
      // Without its view a digit is drawn directly and reported at once. If all four views are
      // missing, the calls come in order from units to thousands and the reward is paid before
      // this loop ends.
      CoinWheelStop(i, DrawDigit(table));
      continue;
    }
    const std::vector<int32_t> pairs = table.pairs;
    auto wheel =
        std::make_unique<Wheel>(root, [pairs](Wheel&, const ui::Ptr<ui::Object>& item, int32_t sector) {
          // The table is a flat list of value and weight, so a sector's value is at twice its
          // index: sector 3 reads pairs[6], and pairs[7] is its weight.
          const size_t at = static_cast<size_t>(sector) * 2;
          auto text = std::dynamic_pointer_cast<ui::TextField>(item);
          if (!text) text = Child<ui::TextField>(item, "text");
          if (text && at < pairs.size()) text->SetText(std::to_string(pairs[at]));
        });
    wheel->SetWeights(table.pairs, 10000, table.firstItem, 2, 1);
    // The figure 3 + i gives 3, 4, 5 and 6 from units to thousands. CoinWheelStop depends on that
    // order, because the units start the number and the thousands trigger the payment.
    wheel->Start(true, GuardArgs([this, i, pairs](uint16_t sector) {
                   const size_t at = static_cast<size_t>(sector) * 2;
                   CoinWheelStop(i, at < pairs.size() ? pairs[at] : pairs[0]);
                 }),
                 0, static_cast<float>(3 + i), true);
    wheels_.push_back(std::move(wheel));
  }
}

// Builds the number digit by digit. Stops of 5, 2, 0 and 1 take coef_ through 5, 25, 25 and 1025,
// and a history bet of 1000 then pays 1000 x 1025 / 100 = 10250.
void ThemeTheGoldenLotus::CoinWheelStop(int wheel, int32_t value) {
  switch (wheel) {
    case 0:
      // The units assign while the other digits add, so this stop must come before the rest or it
      // would wipe out what they added.
      coef_ = value;
      return;
    case 1:
      coef_ += 10 * value;
      return;
    case 2:
      coef_ += 100 * value;
      return;
    default:
      break;
  }
  coef_ += 1000 * value;
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  // The thousands stop last: the number is whole, and only now paid.
  const uint64_t pay = CoinWheelPay(SlotTools::HistoryBet(), coef_);
  FeatureStats& stats = FeatureStats::Inst();
  stats.Histogram(kCoinWheel, "thousands", value);
  // Numbers below 200 pay less than twice the history bet, for example 150 pays 1.5 times. They
  // are recorded in full, while other numbers show up only through their thousands digit.
  if (coef_ < 200) stats.Histogram(kCoinWheel, "numbers below 200", coef_);
  Credit(kCoinWheel, "coin wheel", pay);
  if (std::shared_ptr<SpinPipeline> context = SpinPipeline::Current()) context->OnWin(pay, true);
  View panel = Comp(gameView_, "wheel");
  ui::Ptr<ui::SkeletonLoader> light = Item<ui::SkeletonLoader>(panel, "reward_light");
  // Handed to the second light animation, so the collect popup comes after both. The payment is
  // already made by then and does not depend on the animations or the popup.
  auto end = Guard([this] {
    SlotGame* g = SlotGame::Inst();
    if (!g) return;
    const std::string popup = "popup_featuregame_3";
    g->PopupCollectFreeGame(1, Guard([this, popup] {
                              FeatureTaps::WithdrawPopup(popup);
                              SetIndex(gameView_, 0, 0);
                              if (auto l = Item<ui::Object>(Comp(gameView_, "wheel"), "reward_light"))
                                l->SetVisible(false);
                              // The wheels are released here and not in CoinWheelStop, which is
                              // itself called from a wheel's stop callback and could destroy that
                              // wheel while it is still running.
                              wheels_.clear();
                            }),
                            popup, false);
    FeatureTaps::OfferCollect(popup);
  });
  themekit::PlayOnce(light, "roller2", [light, end] { themekit::PlayOnce(light, "roller3", end); });
}

// [SECTION] wild-reel wheel

void ThemeTheGoldenLotus::WildReelWheelStart() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  SlotAudio::Inst().PlaySound("ring");
  FeatureStats& stats = FeatureStats::Inst();
  stats.Trigger(kWildReels);
  // Unlike the other rewards, this one shows its page straight away. Its popup comes after the
  // wheel has stopped, because the text needs the drawn results.
  SetPage(gameView_, "feature_finally");
  View panel = Comp(gameView_, "wildreel");
  if (auto light = Item<ui::Object>(panel, "reward_light")) light->SetVisible(false);
  SetText(panel, "free_count", "5");
  SpinPipeline::Create(5, 0, true);
  // Decoys around the drawn middle: the count reel never draws 1, it only shows it.
  auto decoy = [] { return SlotRandom::GetSlotRandom(1, 4); };
  countStops_ = {decoy(), decoy(), ExtraReelSetSpins::DrawPair(ReelSetCounts(), 100), decoy(), decoy()};
  layoutStops_.clear();
  for (int i = 0; i < 5; ++i)
    layoutStops_.push_back(ExtraReelSetSpins::DrawPair(WildLayouts(), 100));
  // Index 2 is the middle of the five stops and holds the result. Both results are settled before
  // any reel turns, so the animation only displays them and a missing strip does not change them.
  reelCount_ = countStops_[2];
  wildCount_ = layoutStops_[2];
  stats.Histogram(kWildReels, "reel sets", reelCount_);
  stats.Histogram(kWildReels, "layouts", wildCount_);
  View wheel = Comp(panel, "wheel");
  countReel_.reset();
  layoutReel_.reset();
  if (View strip = Comp(wheel, "wildreel_reel")) {
    std::vector<int32_t> stops = countStops_;
    // The callback fills one reel node. While rolling it shows random numbers, and with end set it
    // shows the stop of that index. The stops are captured by copy, so the callback does not
    // depend on the member list.
    countReel_ = std::make_unique<SlotSimpleReel>(
        strip, 4, false, [stops](const ui::Ptr<ui::Component>& node, uint16_t i, bool end) {
          auto t = Child<ui::TextField>(node, "reel_num");
          if (!t) return;
          const int v = end && i < stops.size() ? stops[i] : SlotRandom::GetSlotRandom(1, 4);
          t->SetText(std::to_string(v));
        });
  }
  if (View strip = Comp(wheel, "wildreel_wild")) {
    std::vector<int32_t> stops = layoutStops_;
    layoutReel_ = std::make_unique<SlotSimpleReel>(
        strip, 4, false, [stops](const ui::Ptr<ui::Component>& node, uint16_t i, bool end) {
          const int layout =
              end && i < stops.size() ? stops[i] : ExtraReelSetSpins::DrawPair(WildLayouts(), 100);
          // The five marks are hidden before the chosen ones are shown, otherwise a redrawn node
          // would keep marks of its former layout. Columns count from 0 and marks from 1, so
          // column 0 shows "n1".
          for (int k = 1; k <= 5; ++k)
            ShowChild(node, Named("n", k), false);
          for (int c : ExtraReelSetSpins::ColumnsOfCode(layout))
            ShowChild(node, Named("n", c + 1), true);
        });
  }
  ui::Ptr<ui::Button> spin = Item<ui::Button>(panel, "spin");
  if (!spin) {
    WildReelWheelSpin();
    return;
  }
  // Visibility doubles as the once-only flag: WildReelWheelSpin returns when the button is hidden
  // and hides it on the first tap. Showing it here arms the wheel again.
  spin->SetVisible(true);
  spin->onClick.Clear();
  std::weak_ptr<int> life = life_;
  spin->onClick.Add([this, life](const ui::TouchEvent&) {
    if (life.lock()) WildReelWheelSpin();
  });
  FeatureTaps::Offer(spin);
}

void ThemeTheGoldenLotus::WildReelWheelSpin() {
  View panel = Comp(gameView_, "wildreel");
  if (auto spin = Item<ui::Button>(panel, "spin")) {
    if (!spin->visible()) return;
    spin->SetVisible(false);
    FeatureTaps::Withdraw(spin);
  }
  SlotAudio::Inst().PlaySound("wheel_wildreel");
  // The count reel gets no callback and the figure 4, the layout reel gets 6 and carries the flow
  // on. If these figures change, the layout reel must still be the later one, or the popup
  // sequence would start while the count reel turns.
  if (countReel_) countReel_->Start(nullptr, 4.0f);
  auto stopped = Guard([this] { WildReelWheelStopped(); });
  if (layoutReel_) {
    layoutReel_->Start(stopped, 6.0f);
  } else {
    stopped();
  }
}

void ThemeTheGoldenLotus::WildReelWheelStopped() {
  SlotAudio::Inst().PlaySound("wheel_get");
  ui::Ptr<ui::SkeletonLoader> light = Item<ui::SkeletonLoader>(Comp(gameView_, "wildreel"), "reward_light");
  auto popupStart = Guard([this] {
    SlotGame* game = SlotGame::Inst();
    if (!game) return;
    const std::string popup = "popup_featuregame_final";
    // Copied into locals for the popup's content callback, which then needs no access to the
    // theme. Layouts 1 and 5 show 1 wild reel, any other layout shows 2.
    const int shown = WildReelsShown(wildCount_);
    const int sets = reelCount_;
    game->PopupWinFreeGame(
        5, 3, Guard([this, popup] {
          FeatureTaps::WithdrawPopup(popup);
          WildReelSetsStart();
        }),
        [shown, sets](std::shared_ptr<ui::Component> content) {
          SetText(content, "wildreels", std::to_string(shown));
          SetText(content, "reelarrays", std::to_string(sets));
        },
        popup, false);
    FeatureTaps::OfferStart(popup, true);
  });
  themekit::PlayOnce(light, "reel2", [light, popupStart] { themekit::PlayOnce(light, "reel", popupStart); });
}

void ThemeTheGoldenLotus::WildReelSetsStart() {
  static constexpr const char* kPages[] = {"default", "2reels", "3reels", "4reels"};
  // A count outside 1..4 falls back to 2, which keeps the page index inside the array. A count of
  // 3 selects "3reels" and the roots "reel1" to "reel3". A root that is not found still goes in as
  // null, so positions stay aligned.
  const int sets = reelCount_ >= 1 && reelCount_ <= 4 ? reelCount_ : 2;
  SetPage(gameView_, kPages[sets - 1]);
  ExtraReelSetSpins::Setup setup;
  for (int i = 1; i <= sets; ++i)
    setup.roots.push_back(Comp(gameView_, Named("reel", i)));
  setup.rows = 3;
  setup.cols = 5;
  setup.wildColumns = ExtraReelSetSpins::ColumnsOfCode(wildCount_);
  setup.skeletonScale = 1.5f;
  // Without a screen there is no win display to pause after.
  setup.pauseAfterWin = FeatureTaps::OnScreen() ? 2.5f : 0.0f;
  setup.feature = kWildReels;
  setup.kind = "wild reels";
  setup.onEnd = Guard([this] { WildReelSetsEnd(); });
  reelSets_ = ExtraReelSetSpins::Create(std::move(setup));
  // Runs on the pipeline that is current now. WildReelWheelStart created one for 5 spins before
  // the wheel turned, so creating another in between would change what these sets play on.
  reelSets_->Start(SpinPipeline::Current());
}

void ThemeTheGoldenLotus::WildReelSetsEnd() {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Current();
  const int total = context ? context->totalSpinTime : 0;
  const std::string popup = "popup_featuregame_final";
  game->PopupCollectFreeGame(total, Guard([this, popup] {
                               FeatureTaps::WithdrawPopup(popup);
                               // Dispose comes before the pointer is released, and the wheel's two
                               // reels go with it. This waits for the popup's callback, so the
                               // sets are kept while the total is shown.
                               if (reelSets_) reelSets_->Dispose();
                               reelSets_.reset();
                               countReel_.reset();
                               layoutReel_.reset();
                               std::shared_ptr<SlotCollect> meter = meter_.lock();
                               // The meter is held weakly and may be gone, in which case the view
                               // simply returns to index 0. At the final level this function
                               // leaves the view as it is and opens the map instead.
                               if (meter && meter->CurrentLevel() == FINAL_LEVEL) {
                                 // The map's end: the meter's own tap reopens it there, and
                                 // the spin ends only once it has closed, so no spin can
                                 // move the meter while the map still ends it.
                                 TapMeter();
                                 if (SlotGame* g = SlotGame::Inst()) {
                                   std::weak_ptr<int> life = life_;
                                   // The handler always either stores the continuation in heldEnd_
                                   // or hands on at once, so the chain cannot stall here. It
                                   // checks life itself instead of using Guard, because a guarded
                                   // handler would do nothing after the theme is unloaded and the
                                   // next handler would not be called.
                                   g->PushSpinEndHandler([this, life] {
                                     if (life.lock() && mapsOpen_ > 0) {
                                       heldEnd_ = [] {
                                         if (SlotGame* game = SlotGame::Inst())
                                           game->HandNextSpinEndHandler();
                                       };
                                     } else if (SlotGame* game = SlotGame::Inst()) {
                                       game->HandNextSpinEndHandler();
                                     }
                                   });
                                 }
                               } else {
                                 SetIndex(gameView_, 0, 0);
                               }
                             }),
                             popup, false);
  FeatureTaps::OfferCollect(popup);
}
