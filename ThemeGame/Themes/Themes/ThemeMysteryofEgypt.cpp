/*
 * Runs a scepter meter whose full level opens a tarot pick, and free games in which a landed wild
 * fills its column. A full meter keeps the engine's continuation, binds and resets the cards, and
 * lets picks draw prizes without repeats until no flips are left; the total is then shown, paid
 * and, if spins were won, followed by free spins. FinishFeature hands the continuation back. Free
 * games won on the reels take their own road, with flags that suspend the meter. Missing screen
 * parts and headless runs pass through the same steps with shorter waits, and delayed calls check
 * a token that OnGameExit releases.
 */
#include "ThemeGame/Themes/Themes/ThemeMysteryofEgypt.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <utility>

#include "SlotCore/Helper/GridsHelper.h"
#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameExtend.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/SlotJackpot.h"
#include "ThemeGame/Themes/Themes/FeatureSpinLoop.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

constexpr const char* kPick = "egypt tarot pick";
constexpr const char* kFree = "egypt free games";
constexpr const char* kPickFree = "egypt pick free spins";
constexpr const char* kPrizeNames[] = {"grand", "minor",  "mini",   "free spins", "x2",
                                       "x3",    "coin 1", "coin 2", "coin 3"};

// Answers null both for a missing child and for one of another type, so one check at the caller
// covers the two.
template <class T>
ui::Ptr<T> Find(const ui::Ptr<ui::Component>& parent, const std::string& name) {
  return ui::Alive(parent) ? std::dynamic_pointer_cast<T>(parent->FindChild(name)) : nullptr;
}

using themekit::Show;

void Sound(const std::string& name) {
  SlotAudio::Inst().PlaySound(name);
}

// A missing component or transition counts as finished at once, so the flow after it goes on. In
// that case done runs inside this call, before the caller's next line.
void PlayTransition(const ui::Ptr<ui::Component>& c, const std::string& name,
                    std::function<void()> done = {}) {
  ui::Ptr<ui::Transition> t = ui::Alive(c) ? c->FindTransition(name) : nullptr;
  if (!t) {
    if (done) done();
    return;
  }
  t->Play(std::move(done));
}

void Page(const ui::Ptr<ui::Component>& c, int index) {
  if (!ui::Alive(c)) return;
  if (auto ctl = c->FindController("c1")) ctl->SetSelectedIndex(index);
}

void Page(const ui::Ptr<ui::Component>& c, const std::string& page) {
  if (!ui::Alive(c)) return;
  if (auto ctl = c->FindController("c1")) ctl->SetSelectedPage(page);
}

}  // namespace

// Indexed by the position k of the landed wild: k = 0 plays egypt_wild4_1 and then egypt_wild4_2,
// k = 2 plays egypt_wild2_1 and then egypt_wild2_2.
const std::array<std::pair<const char*, const char*>, 3> ThemeMysteryofEgypt::animLists = {{
    {"egypt_wild4_1", "egypt_wild4_2"},
    {"egypt_wild3_1", "egypt_wild3_2"},
    {"egypt_wild2_1", "egypt_wild2_2"},
}};

ThemeMysteryofEgypt::ThemeMysteryofEgypt() : alive_(std::make_shared<bool>(true)) {
  // Outcome and weight; the weights add up to 1. Entry i has to hold outcome i, because
  // SelectRandomIndex uses the outcome number as the position in this list.
  indexProbabilities = {{0, 0.002}, {1, 0.008}, {2, 0.02}, {3, 0.03}, {4, 0.05},
                        {5, 0.04},  {6, 0.1},   {7, 0.15}, {8, 0.6}};
  for (int i = 0; i < kCards; ++i)
    controllerIndexes.push_back(i);
  InitializeProbabilitySystem();
}

ThemeMysteryofEgypt::~ThemeMysteryofEgypt() = default;

// The scepter is the game's first collect. Null when there is no game or its data has no collect,
// so each caller checks.
std::shared_ptr<SlotCollect> ThemeMysteryofEgypt::Meter() const {
  SlotGame* game = SlotGame::Inst();
  if (!game || game->_collects.empty()) return nullptr;
  return game->_collects.front();
}

// Delayed call that is dropped once OnGameExit has released the token. A headless run waits 0
// seconds, yet the call still goes through LaterCall instead of running in place.
void ThemeMysteryofEgypt::Later(float seconds, Action fn) {
  std::weak_ptr<bool> alive = alive_;
  SlotTools::LaterCall(headless_ ? 0.0f : seconds, [alive, fn = std::move(fn)] {
    if (!alive.expired()) fn();
  });
}

// ---- hooks ----

void ThemeMysteryofEgypt::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  // OnGameExit releases the token, so a game loaded again needs a new one; callbacks from the
  // earlier load hold the old one and stay dead.
  alive_ = std::make_shared<bool>(true);
  if (SlotGame* game = SlotGame::Inst()) {
    // Clamped to 0 before the cast, as a negative value would wrap to a large symbol number in
    // uint16_t.
    wildC = static_cast<uint16_t>(std::max(game->_WILD, 0));
    if (game->_collects.empty())
      core::Log::Errorf("{}: the data has no \"play\" entry; the scepter never fills", gameId);
  }
}

// The token goes first, so that nothing triggered by the closing below can run a theme callback.
// The offers are withdrawn while _tarotBtns still holds the buttons they belong to.
void ThemeMysteryofEgypt::OnGameExit() {
  alive_.reset();
  BotChoices::Inst().WithdrawPrefix("window:FreeGame/");
  BotChoices::Inst().WithdrawPrefix("window:popup_featuregame/");
  for (const auto& b : _tarotBtns)
    FeatureTaps::Withdraw(b);
  if (ui::Alive(popup_)) SlotTools::ClosePopupWindow(popup_, true);
  popup_.reset();
  _tarotBtns.clear();
  tarot_.reset();
  gameView_.reset();
  SlotGameTheme<>::OnGameExit();
}

void ThemeMysteryofEgypt::InitSlotGame(View gameView, View effectRoot) {
  SlotGameTheme<>::InitSlotGame(gameView, std::move(effectRoot));
  SlotEffect::Inst().SetSkeletonScale(1.4f);
}

void ThemeMysteryofEgypt::BindFreeGame(View gameView) {
  if (ui::Alive(gameView) && gameView->FindChild("MainWheel")) {
    SlotGameUI::Inst().BindFreeGameNew(gameView);
  } else {
    SlotGameTheme<>::BindFreeGame(std::move(gameView));
  }
}

void ThemeMysteryofEgypt::BindJackpot(View view) {
  SlotGameUI::Inst().BindClickSpinJackpot(std::move(view), false);
}

void ThemeMysteryofEgypt::InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) {
  SlotGameTheme<>::InitSlotCollect(gameView, config, collect);
  gameView_ = gameView;
  // A game without a view counts as headless; Later, the popups and the error logs all go by this
  // flag.
  headless_ = !gameView_;
  tarot_ = Find<ui::Component>(gameView_, "Tarot");
  config._win = false;
  collect._step = 20;
  collect._baseTargetCount = 60;
  collect._topCount = kTopTarget;
  config._time = 0.2f;
  config._realTime = 0.5f;
  if (auto bar = Find<ui::ProgressBar>(gameView_, "progress_scepter")) {
    config._progress = bar;
    if (auto title = Find<ui::TextField>(bar, "title")) config._progressText = title;
  }
  if (!headless_) {
    std::string missing;
    // Names every absent piece in one log line, for example "effect_light, gc", and the game goes
    // on without them.
    for (const char* name : {"progress_scepter", "effect_light", "effect_scepter", "gc", "Tarot"})
      if (!gameView_->FindChild(name)) missing += missing.empty() ? name : std::string(", ") + name;
    if (!missing.empty()) core::Log::Errorf("{}: the game view lacks {}; they show nothing", gameId, missing);
    popup_ = SlotTools::CreatePopupWindow(gameId, "popup_featuregame", {}, true, false);
  }
  std::weak_ptr<bool> alive = alive_;
  config._collectShow = [this, alive] { Later(0.5f, [] { Sound("collect"); }); };
  // Plays the fill effect once and then loops the resting one, looking the loader up again in case
  // the view has gone meanwhile.
  config._playeffect = [this, alive] {
    if (!Alive(alive)) return;
    std::weak_ptr<ui::Object> fx = gameView_ ? gameView_->FindChild("effect_scepter") : nullptr;
    themekit::PlayOnce(fx.lock(), "egypt_progress_bar2", [fx] {
      if (auto l = std::dynamic_pointer_cast<ui::SkeletonLoader>(fx.lock()); ui::Alive(l))
        SkeletonLoaderExtend::SafelyPlayLoop(l, "egypt_progress_bar3");
    });
    std::shared_ptr<SlotCollect> m = Meter();
    // Notes whether the meter stands at its highest target. OnResultCollect reads it much later to
    // decide whether the levels start over.
    istop_Collect = m && m->GetTargetCount() == kTopTarget;
  };
  // If the theme has gone, the continuation is passed on directly so that the game does not wait
  // for a pick that cannot open.
  config._onCollectedListener = [this, alive](SlotCollectConfig::Action next) {
    if (!Alive(alive)) {
      if (next) next();
      return;
    }
    OnMeterFull(std::move(next));
  };
  if (auto main = SpinPipeline::Main()) {
    main->onFreeGameListener = [this, alive](int count, uint64_t) {
      if (Alive(alive)) OnFreeGamesWon(count);
    };
  }
}

// Writes one entry per bet, such as "scepter: at 100 level 2 count 15;". Bet 0 writes all bets,
// another value just the matching one, and without a meter nothing is added.
void ThemeMysteryofEgypt::AddStateDigest(std::string& out, uint64_t bet) const {
  std::shared_ptr<SlotCollect> meter = Meter();
  if (!meter) return;
  out += "scepter:";
  for (const auto& [b, s] : meter->StateByBet())
    if (bet == 0 || b == bet) out += fmt::format(" at {} level {} count {};", b, s.level, s.count);
  out += "\n";
}

// ---- the draw ----

void ThemeMysteryofEgypt::InitializeProbabilitySystem() {
  availableIndices.clear();
  for (const auto& [outcome, p] : indexProbabilities)
    availableIndices.push_back(outcome);
}

// Weighted draw without putting back: a drawn outcome leaves the pool, and the weights of the rest
// are scaled by their own smaller total. With the pool full the total is 1, and r = 0.02 passes
// the sums 0.002 and 0.010 and stops at 0.030, outcome 2. With outcome 8 gone the total is 0.4,
// and r = 0.3 ends on outcome 7. An empty pool answers 8.
int ThemeMysteryofEgypt::SelectRandomIndex() {
  if (availableIndices.empty()) {
    core::Log::Warningf("没有可用索引，使用默认值");
    return 8;
  }
  double total = 0;
  for (int i : availableIndices)
    total += indexProbabilities[static_cast<size_t>(i)].second;
  const double r = SlotRandom::GetSlotRandom(0.0f, static_cast<float>(total));
  double sum = 0;
  // Starts at the last entry, since r comes from a total rounded to float and could lie just above
  // the sum in double.
  size_t pick = availableIndices.size() - 1;
  for (size_t k = 0; k < availableIndices.size(); ++k) {
    sum += indexProbabilities[static_cast<size_t>(availableIndices[k])].second;
    if (sum >= r) {
      pick = k;
      break;
    }
  }
  const int outcome = availableIndices[pick];
  availableIndices.erase(availableIndices.begin() + static_cast<std::ptrdiff_t>(pick));
  return outcome;
}

// ---- the full meter ----

void ThemeMysteryofEgypt::MeterItems(bool visible) {
  for (const char* name : {"progress_scepter", "effect_light", "effect_scepter"})
    Show(gameView_ ? gameView_->FindChild(name) : nullptr, visible);
}

// Opens the pick: three plays of the glow, the popup for 2 seconds, the board with its shuffle
// sounds, and picking after 8 more seconds. Without a living glow loader, or headless, it begins
// at the popup step directly. The continuation is kept until FinishFeature.
void ThemeMysteryofEgypt::OnMeterFull(Action continuation) {
  continuation_ = std::move(continuation);
  ended_ = false;
  FeatureStats::Inst().Trigger(kPick);
  Reset_Reward();
  auto bar = Find<ui::Component>(gameView_, "progress_scepter");
  // The child's name is looked up with its trailing space; without it the lookup asks for another
  // name.
  ui::Ptr<ui::Object> light = bar ? bar->FindChild("light ") : nullptr;
  Show(light, true);
  Sound("collect_success");
  std::weak_ptr<ui::Object> weakLight = light;
  auto intro = [this, weakLight] {
    Show(weakLight.lock(), false);
    if (ui::Alive(popup_)) {
      Page(popup_->content(), 0);
      SlotTools::ShowPopupWindow(popup_, "", true);
      Sound("opendoor");
    }
    Later(2.0f, [this] {
      if (ui::Alive(popup_)) SlotTools::ClosePopupWindow(popup_, false);
      ui::Ptr<ui::Object> gc = gameView_ ? gameView_->FindChild("gc") : nullptr;
      Show(gc, true);
      themekit::PlayOnce(gc, "Egypt_change");
      Sound("trans");
      // Binding comes before the reset, because ResetTarotCards works on the buttons that
      // BindTarotButton has just collected.
      BindTarotButton();
      ResetTarotCards();
      UpdateFlipCountDisplay();
      Page(gameView_, "feature");
      SlotAudio::Inst().PlayMusic("feature", true, true);
      // Seconds counted from the moment the board appears, not from one sound to the next; the
      // last one falls just before picking starts at 8.
      for (auto [at, name] : {std::pair{4.167f, "shuffle3"},
                              {5.0f, "shuffle2"},
                              {6.667f, "shuffle2"},
                              {7.5f, "shuffle_move"},
                              {7.917f, "shuffle0"}})
        Later(at, [name = std::string(name)] { Sound(name); });
      Later(8.0f, [this] { StartPicking(); });
    });
  };
  auto loader = std::dynamic_pointer_cast<ui::SkeletonLoader>(light);
  if (ui::Alive(loader) && !headless_) {
    std::weak_ptr<ui::SkeletonLoader> weak = loader;
    // Each play starts the next one from its completion, and the third runs the intro. The loader
    // is held weakly in between.
    themekit::PlayOnce(loader, "Egypt_ui3", [weak, intro] {
      themekit::PlayOnce(weak.lock(), "Egypt_ui3",
                         [weak, intro] { themekit::PlayOnce(weak.lock(), "Egypt_ui3", intro); });
    });
  } else {
    intro();
  }
}

// Clears the results of the previous pick. They have to survive until here, as the win and the
// free spins still read them after the board itself was reset.
void ThemeMysteryofEgypt::Reset_Reward() {
  _featuregame_reward = 0;
  _coin_total = 0;
  _featuregame_multiply = 1;
  _featuregame_freespin = 0;
  picks_ = 0;
}

void ThemeMysteryofEgypt::BindTarotButton() {
  _tarotBtns.clear();
  if (!tarot_) return;
  std::weak_ptr<bool> alive = alive_;
  for (int i = 1; i <= kCards; ++i) {
    auto card = Find<ui::Button>(tarot_, "card_" + std::to_string(i));
    // A missing card is kept as an empty entry, so that position i in the list stays card i + 1 on
    // the screen.
    _tarotBtns.push_back(card);
    if (!card) continue;
    card->SetTouchable(false);
    card->clickAction = [this, alive, i](const ui::TouchEvent&) {
      // Cards become touchable in ResetTarotCards, before the shuffle is over; _canClick is what
      // holds taps back until StartPicking.
      if (Alive(alive) && _canClick) OnTarotCardClicked(i - 1);
    };
  }
  if (auto pick = Find<ui::Button>(tarot_, "pick")) {
    pick->clickAction = [this, alive](const ui::TouchEvent&) {
      if (Alive(alive)) OnADButtonClicked();
    };
    pick->SetVisible(false);
  }
  if (auto finish = Find<ui::Button>(tarot_, "finish")) {
    finish->clickAction = [this, alive](const ui::TouchEvent&) {
      if (Alive(alive)) OnEndButtonClicked();
    };
    finish->SetTouchable(true);
    finish->SetVisible(false);
  }
}

// Fixes the prize values for the whole pick, so that every flip pays from the same jackpots and
// history bet. At a history bet of 1,000 the three coin prizes are 50,000, 30,000 and 20,000.
void ThemeMysteryofEgypt::Bind_FeatureGame_Reward() {
  _grand = _minor = _mini = 0;
  if (SlotGame* game = SlotGame::Inst()) {
    for (const auto& [name, jackpot] : game->GetJackpots()) {
      if (!jackpot) continue;
      const uint64_t coins = jackpot->ClickCoins(name, false, false, true);
      if (name == "grand") _grand = coins;
      if (name == "minor") _minor = coins;
      if (name == "mini") _mini = coins;
    }
  }
  const uint64_t hb = SlotTools::HistoryBet();
  _coin1 = hb * 50;
  _coin2 = hb * 30;
  _coin3 = hb * 20;
}

void ThemeMysteryofEgypt::StartPicking() {
  for (const auto& b : _tarotBtns)
    if (ui::Alive(b)) b->SetTouchable(true);
  _canClick = true;
  InitializeProbabilitySystem();
  Bind_FeatureGame_Reward();
  if (std::shared_ptr<SlotCollect> m = Meter()) m->_collectCount = 0;
  if (_tarotBtns.empty() ||
      std::none_of(_tarotBtns.begin(), _tarotBtns.end(), [](const auto& b) { return ui::Alive(b); })) {
    // No cards to tap: the picks are made unseen.
    if (!headless_) core::Log::Errorf("{}: no tarot cards; the picks are made unseen", gameId);
    // Flips cards in order through the same method as a tap. The condition is read anew each
    // round, because a headless video answer can raise _flipCount in the middle of the loop.
    for (int card = 0; _canClick && _flipCount > 0 && card < kCards; ++card)
      OnTarotCardClicked(card);
    // The last flip may have scheduled the end already; that later call then finds ended_ set and
    // does nothing.
    if (!ended_) EndPickGame();
    return;
  }
  OfferCards();
}

// Offers the cards not flipped yet; it is called again after each flip while picks remain, since a
// flip withdraws all card offers first.
void ThemeMysteryofEgypt::OfferCards() {
  std::vector<ui::Ptr<ui::Button>> open;
  for (size_t i = 0; i < _tarotBtns.size(); ++i)
    if (i >= _tarotCardFlipped.size() || !_tarotCardFlipped[i]) open.push_back(_tarotBtns[i]);
  FeatureTaps::OfferChoices(open);
}

// One flip. Taps without flips left, outside the card range or on an open card are turned away
// before anything is drawn, so they cost neither a flip nor an outcome. The prize is drawn at the
// tap, not fixed to a card beforehand, so the choice of card does not affect it.
void ThemeMysteryofEgypt::OnTarotCardClicked(int card) {
  Sound("button_common");
  if (_flipCount <= 0) {
    core::Log::Debugf("没有翻牌次数了");
    return;
  }
  if (card < 0 || card >= kCards) return;
  const auto idx = static_cast<size_t>(card);
  if (idx < _tarotCardFlipped.size() && _tarotCardFlipped[idx]) {
    core::Log::Warningf("卡片 {0} 已翻开，不能再点击", card);
    return;
  }
  for (const auto& b : _tarotBtns)
    FeatureTaps::Withdraw(b);
  const int outcome = SelectRandomIndex();
  ui::Ptr<ui::Button> btn = idx < _tarotBtns.size() ? _tarotBtns[idx] : nullptr;
  if (btn) {
    if (auto c1 = btn->FindController("c1")) {
      c1->SetSelectedIndex(outcome);
    } else {
      core::Log::Errorf("在reward组件上找不到控制器c1");
    }
    Show(btn->FindChild("card"), true);
    Show(btn->FindChild("card1"), true);
  } else if (!headless_) {
    core::Log::Errorf("卡片按钮为空");
  }
  // Remembers the face shown on this card; ResetTarotCards reads it, and ResetFeatureGameState
  // puts the plain order back.
  controllerIndexes[idx] = outcome;
  --_flipCount;
  // Comes after the decrement because it decides by _flipCount whether to show the extra pick and
  // the finish button.
  UpdateFlipCountDisplay();
  if (idx < _tarotCardFlipped.size()) _tarotCardFlipped[idx] = true;
  if (btn) btn->SetTouchable(false);
  BookPrize(card, outcome);
  std::weak_ptr<bool> alive = alive_;
  auto flipped = [this, alive] {
    if (!Alive(alive)) return;
    Sound("collect_card");
    // With the extra pick used or not available, the last flip ends the pick by itself. Otherwise
    // the board waits for a tap on "pick" or "finish".
    if (_flipCount == 0 && _adButtonUsed) Later(1.0f, [this] { EndPickGame(); });
  };
  PlayTransition(btn, "flop_show", flipped);
  if (_canClick && _flipCount > 0 && !ended_) OfferCards();
}

// Books one outcome: 0 to 2 are jackpots paid as they are, 3 adds free spins, 4 and 5 multiply the
// multiplier, and 6 to 8 go into _coin_total. Keeping the coins apart lets a multiplier drawn
// later also count for coins drawn earlier. Only coin prizes write a text on the card.
void ThemeMysteryofEgypt::BookPrize(int card, int outcome) {
  ++picks_;
  FeatureStats& stats = FeatureStats::Inst();
  stats.Histogram(kPick, fmt::format("pick {} prize", picks_), outcome);
  std::string coinText;
  switch (outcome) {
    case 0:
      _featuregame_reward += _grand;
      break;
    case 1:
      _featuregame_reward += _minor;
      break;
    case 2:
      _featuregame_reward += _mini;
      break;
    case 3:
      _featuregame_freespin += _freegameNums;
      break;
    case 4:
      _featuregame_multiply *= _multiply2;
      break;
    case 5:
      _featuregame_multiply *= _multiply3;
      break;
    case 6:
      _coin_total += _coin1;
      coinText = SlotTools::FormatGoldUnit(num::BigInt(_coin1));
      break;
    case 7:
      _coin_total += _coin2;
      coinText = SlotTools::FormatGoldUnit(num::BigInt(_coin2));
      break;
    default:
      _coin_total += _coin3;
      coinText = SlotTools::FormatGoldUnit(num::BigInt(_coin3));
      break;
  }
  (void)kPrizeNames;
  if (coinText.empty()) return;
  ui::Ptr<ui::Button> btn =
      static_cast<size_t>(card) < _tarotBtns.size() ? _tarotBtns[static_cast<size_t>(card)] : nullptr;
  if (!btn) return;
  if (auto t = Find<ui::TextField>(btn, "coin")) {
    t->SetText(coinText);
  } else {
    core::Log::Errorf("找不到名为'coin'的文本组件");
  }
}

// Shows the flips left and decides what follows the last one. With a rewarded ad at hand the extra
// pick is offered once; headless, the answer is taken right here and may add flips; without an ad
// the extra pick counts as used, which lets the last flip end the pick.
void ThemeMysteryofEgypt::UpdateFlipCountDisplay() {
  if (auto picks = Find<ui::TextField>(tarot_, "picks")) picks->SetText(std::to_string(_flipCount));
  auto pick = Find<ui::Button>(tarot_, "pick");
  auto finish = Find<ui::Button>(tarot_, "finish");
  if (ADSDK::HasRewardedAd() && !headless_) {
    Show(pick, _flipCount == 0 && !_adButtonUsed);
  } else if (headless_ && ADSDK::HasRewardedAd()) {
    // The headless player answers the video's extra pick as the screen's would.
    if (_flipCount == 0 && !_adButtonUsed && !ended_) {
      // Set whether the video is taken or declined, so the offer comes up once per pick.
      _adButtonUsed = true;
      FeatureStats::Inst().Count(kPick, "video offers");
      if (HeadlessUiBinding::TakeVideo()) {
        _flipCount += ADD_FLIP_COUNT;
        FeatureStats::Inst().Count(kPick, "video picks");
      }
    }
  } else {
    _adButtonUsed = true;
  }
  Show(finish, _flipCount == 0);
  // _canClick keeps the offers away from the resets before and after picking, which pass through
  // here too.
  if (_flipCount == 0 && !_adButtonUsed && _canClick && !ended_) {
    // The video's extra pick, or its decline.
    FeatureTaps::Offer(pick, BotChoices::Kind::Video);
    FeatureTaps::Offer(finish, BotChoices::Kind::Decline);
  }
}

// The answer arrives after the video, when the game may have been left, the pick ended or the
// extra pick already given; each of these drops it, as does a video without reward.
void ThemeMysteryofEgypt::OnADButtonClicked() {
  Sound("button_common");
  auto pick = Find<ui::Button>(tarot_, "pick");
  std::weak_ptr<bool> alive = alive_;
  SlotTools::ShowRewardAd("spin_ad", [this, alive, pick](bool rewarded) {
    if (!Alive(alive) || !rewarded || _adButtonUsed || ended_) return;
    FeatureTaps::Withdraw(pick);
    FeatureTaps::Withdraw(Find<ui::Button>(tarot_, "finish"));
    // Set before the display is refreshed, so that the refresh hides the "pick" button instead of
    // offering it again.
    _adButtonUsed = true;
    _flipCount += ADD_FLIP_COUNT;
    FeatureStats::Inst().Count(kPick, "video picks");
    UpdateFlipCountDisplay();
    Show(pick, false);
    for (size_t i = 0; i < _tarotBtns.size(); ++i)
      if (ui::Alive(_tarotBtns[i]) && !(i < _tarotCardFlipped.size() && _tarotCardFlipped[i]))
        _tarotBtns[i]->SetTouchable(true);
    OfferCards();
  });
}

void ThemeMysteryofEgypt::OnEndButtonClicked() {
  Sound("button_common");
  EndPickGame();
}

// Closes the board, totals the prizes and waits for collect in the result popup. A popup without
// that button goes on by itself, as does a headless run.
void ThemeMysteryofEgypt::EndPickGame() {
  // A tap on "finish" in the second before the automatic end would end twice.
  if (ended_) return;
  ended_ = true;
  FeatureTaps::Withdraw(Find<ui::Button>(tarot_, "pick"));
  FeatureTaps::Withdraw(Find<ui::Button>(tarot_, "finish"));
  for (const auto& b : _tarotBtns) {
    FeatureTaps::Withdraw(b);
    PlayTransition(b, "flop_hide");
  }
  // Must run before the reward is read below: until then the coin prizes are missing from
  // _featuregame_reward.
  OnEnd_FeatureGame();
  SlotAudio::Inst().PauseSound();
  Sound("popup_win");
  View content = ui::Alive(popup_) ? popup_->content() : nullptr;
  if (content) {
    Page(content, 1);
    SlotTools::ShowPopupWindow(popup_, "", true);
    auto gold = Find<ui::TextField>(content, "free_win_gold");
    Show(gold, true);
    SlotTools::FlipGoldText(gold, 3.0f, 0, _featuregame_reward);
  }
  if (SlotGame* game = SlotGame::Inst()) game->UpdateReward(_featuregame_reward, true);
  FeatureStats& stats = FeatureStats::Inst();
  stats.Book(kPick, "prizes", num::BigInt(_featuregame_reward));
  // At least 1, because the reward is divided by it.
  const uint64_t hb = std::max<uint64_t>(SlotTools::HistoryBet(), 1);
  stats.Histogram(kPick, "payout in history bets", static_cast<int64_t>(_featuregame_reward / hb));
  stats.Histogram(kPick, "picks", picks_);
  _canClick = false;
  auto collect = Find<ui::Button>(content, "collect");
  if (!collect) {
    if (content) core::Log::Errorf("{}: popup_featuregame has no \"collect\"; it goes on at once", gameId);
    Later(0.0f, [this] { OnResultCollect(); });
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  // Shared with the click action, so that a second tap on collect cannot pay the win twice.
  auto done = std::make_shared<bool>(false);
  collect->clickAction = [this, alive, done](const ui::TouchEvent&) {
    if (*done || !Alive(alive)) return;
    *done = true;
    OnResultCollect();
  };
  FeatureTaps::Offer(collect);
}

// Adds the multiplied coins to the jackpots, which stay unmultiplied. With a multiplier of 2,
// 50,000 coins and a jackpot of 300,000 the reward becomes 400,000. It changes its own inputs, so
// it may run once per pick; ended_ in EndPickGame sees to that.
void ThemeMysteryofEgypt::OnEnd_FeatureGame() {
  const uint64_t a = static_cast<uint64_t>(_featuregame_multiply) * _coin_total;
  _featuregame_reward += a;
  _coin_total = a;
}

// Returns the screen to the normal page, then pays. The callback after the win decides the road:
// without free spins the feature finishes, with them their popup opens first and the finish
// follows from there.
void ThemeMysteryofEgypt::OnResultCollect() {
  FeatureTaps::WithdrawPopup("popup_featuregame");
  if (istop_Collect) {
    ResetCollectSystem();
    istop_Collect = false;
  }
  if (ui::Alive(popup_)) SlotTools::ClosePopupWindow(popup_, false);
  // Resets the board but leaves the reward and the won free spins alone, which the win and its
  // callback below still need.
  ResetFeatureGameState();
  if (ui::Alive(popup_) && popup_->content()) Page(popup_->content(), 0);
  Page(gameView_, "normal");
  SlotAudio::Inst().PlayMusic("bg", true, true);
  std::weak_ptr<bool> alive = alive_;
  SlotUIMaster::Inst().TriggerWin(
      _featuregame_reward,
      [this, alive] {
        if (!Alive(alive)) return;
        SlotEffect::Inst().ClearStickSymbols();
        if (_featuregame_freespin == 0) {
          FinishFeature();
        } else {
          Popup_freegame_window(_featuregame_freespin);
        }
      },
      true);
}

void ThemeMysteryofEgypt::FinishFeature() {
  TaskTypeController::EndFeatureTirgger(_featuregame_reward);
  // Moved out and cleared before the call, so the continuation runs once and may itself start a
  // new pick that stores another one. The explicit null is needed because a moved-from
  // std::function has no defined content.
  Action next = std::move(continuation_);
  continuation_ = nullptr;
  if (next) next();
}

// Closes all cards, refills the outcome pool and gives back the starting flips. The faces come
// from controllerIndexes, so a caller that wants the plain order sets that first.
void ThemeMysteryofEgypt::ResetTarotCards() {
  _tarotCardFlipped.clear();
  InitializeProbabilitySystem();
  for (size_t i = 0; i < static_cast<size_t>(kCards); ++i) {
    _tarotCardFlipped.push_back(false);
    ui::Ptr<ui::Button> b = i < _tarotBtns.size() ? _tarotBtns[i] : nullptr;
    if (!b) continue;
    b->SetTouchable(true);
    if (auto c1 = b->FindController("c1")) c1->SetSelectedIndex(controllerIndexes[i]);
  }
  _flipCount = MAX_FLIP_COUNT;
  _adButtonUsed = false;
  UpdateFlipCountDisplay();
}

// Brings the board back to its state before the pick. The plain card order is written first
// because ResetTarotCards shows whatever controllerIndexes holds.
void ThemeMysteryofEgypt::ResetFeatureGameState() {
  for (int i = 0; i < kCards; ++i)
    controllerIndexes[static_cast<size_t>(i)] = i;
  ResetTarotCards();
  for (const char* name : {"pick", "finish"}) {
    auto b = Find<ui::Button>(tarot_, name);
    Show(b, false);
    if (b) b->SetTouchable(true);
  }
  _flipCount = MAX_FLIP_COUNT;
  _adButtonUsed = false;
  UpdateFlipCountDisplay();
  _tarotCardFlipped.assign(static_cast<size_t>(kCards), false);
  for (const auto& b : _tarotBtns) {
    if (!b) continue;
    b->SetTouchable(true);
    Show(b->FindChild("card"), true);
    Show(b->FindChild("card1"), false);
  }
}

// Starts the meter's levels over after the highest target was filled. The base of 60 repeats the
// value in InitSlotCollect and has to change with it; the bar is drawn last, from the target the
// meter reports after the reset.
void ThemeMysteryofEgypt::ResetCollectSystem() {
  std::shared_ptr<SlotCollect> m = Meter();
  if (!m) return;
  m->_baseTargetCount = 60;
  m->_completeCount = 0;
  m->_collectCount = 0;
  m->_realReward = m->GetReward_();
  if (auto bar = Find<ui::ProgressBar>(gameView_, "progress_scepter")) {
    bar->SetMax(m->GetTargetCount());
    bar->SetValue(0);
    if (auto title = Find<ui::TextField>(bar, "title"))
      title->SetText(fmt::format("0/{0}", m->GetTargetCount()));
  }
}

// ---- the pick's free spins ----

void ThemeMysteryofEgypt::Popup_freegame_window(int spins) {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  FeatureStats::Inst().Trigger(kPickFree);
  FeatureStats::Inst().FreeGamesOf(kPickFree);
  FeatureStats::Inst().Histogram(kPickFree, "spins", spins);
  // Stops the meter during the free spins; OnFreeGameEnd switches it on again and shows its items.
  game->_collectable = false;
  MeterItems(false);
  ui::Ptr<ui::Window> win =
      headless_ ? nullptr : SlotTools::CreatePopupWindow(gameId, "FreeGame", {}, true, false);
  View content = ui::Alive(win) ? win->content() : nullptr;
  std::weak_ptr<bool> alive = alive_;
  // Shared by the start button and the road without a popup. It queues the free spins first and
  // finishes the feature second, since the continuation lets the filling spin reach the end at
  // which the queued handler is due.
  auto start = [this, alive, spins] {
    FeatureTaps::WithdrawPopup("FreeGame");
    if (!Alive(alive)) return;
    _isSecond_collect = true;
    SlotGame* g = SlotGame::Inst();
    if (!g) return;
    // The free spins wait for the filling spin's end: its wins are still to be paid.
    g->PushSpinEndHandler([this, alive, spins] {
      SpinPipeline::Create(spins, 0, true);
      if (!headless_ && Alive(alive)) {
        SlotUIMaster::Inst().Trigger(SlotUIMSG::START_FREE_GAME);
      } else if (SlotGame* gg = SlotGame::Inst()) {
        gg->OnFreeGameStart(false);
      }
    });
    FinishFeature();
  };
  if (!content) {
    if (!headless_) core::Log::Errorf("{}: no popup FreeGame; the free spins start at once", gameId);
    start();
    return;
  }
  for (const char* name : {"free_count", "free_games_text"})
    if (auto t = Find<ui::TextField>(content, name)) t->SetText(std::to_string(spins));
  game->UpdateFreeSpin(int32_t{spins});
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  Page(content, 3);
  std::weak_ptr<ui::Window> weakWin = win;
  // One flag for both buttons, so whichever is tapped first settles the popup and the other does
  // nothing.
  auto done = std::make_shared<bool>(false);
  if (auto b = Find<ui::Button>(content, "start")) {
    b->clickAction = [weakWin, done, start](const ui::TouchEvent&) {
      if (*done) return;
      *done = true;
      if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, false);
      start();
    };
  }
  if (auto b = Find<ui::Button>(content, "collect")) {
    b->clickAction = [this, alive, weakWin, done](const ui::TouchEvent&) {
      if (*done || !Alive(alive)) return;
      *done = true;
      FeatureTaps::WithdrawPopup("FreeGame");
      if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, false);
      TransToMainGame();
      FinishFeature();
    };
  }
  FeatureTaps::Offer(Find<ui::Button>(content, "start"));
}

void ThemeMysteryofEgypt::TransToMainGame() {
  if (!_isSecond_collect) return;
  SlotGame* game = SlotGame::Inst();
  const uint64_t total = game ? game->GetTotalWin() : 0;
  SlotUIMaster::Inst().TriggerGold(num::BigInt(total));
  if (game) SlotGameExtend::TriggerBigWin(*game, total, {});
  Later(0.2f, [] { SlotUIMaster::Inst().Trigger(SlotUIMSG::FREE_GAME_CLOSED); });
  SlotUIMaster::Inst().Trigger(SlotUIMSG::UPDATE_CLIMB_COIN);
  _isSecond_collect = false;
}

// Undoes what Popup_freegame_window and start switched: the meter collects again, its items
// return, and _isSecond_collect is cleared for the next pick.
void ThemeMysteryofEgypt::OnFreeGameEnd() {
  if (SlotGame* game = SlotGame::Inst()) game->_collectable = true;
  MeterItems(true);
  // Free games won again inside the pick's spins set it; nothing else clears it on this road.
  IsStopSpinInEnd = false;
  _isSecond_collect = false;
}

// The engine's result window of the pick's free spins waits on its collect.
void ThemeMysteryofEgypt::OnLeaveFreeGame() {
  FeatureTaps::OfferCollect("FreeGame");
}

void ThemeMysteryofEgypt::OnEndFreeGame() {
  FeatureTaps::WithdrawPopup("FreeGame");
}

// ---- free games won on the reels ----

void ThemeMysteryofEgypt::OnFreeGamesWon(int count) {
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  MeterItems(false);
  IsStopSpinInEnd = true;
  game->_collectable = false;
  std::shared_ptr<SpinPipeline> current = SpinPipeline::Current();
  if (current && current->additionalWin) {
    game->PopupWinFreeGame(
        count, 0,
        [] {
          FeatureTaps::WithdrawPopup("FreeGame");
          // The popup marked the next tap as its own; the engine's free spins
          // of the pick tap on without a loop of ours to clear it.
          SlotEvent::Trigger("end-specialSpin", UniValue::Empty());
          if (SlotGame* g = SlotGame::Inst()) g->HandNextSpinEndHandler();
        },
        nullptr, "FreeGame", true);
    FeatureTaps::OfferStart("FreeGame", false);
    return;
  }
  FeatureStats::Inst().Trigger(kFree);
  FeatureStats::Inst().FreeGamesOf(kFree);
  std::weak_ptr<bool> alive = alive_;
  if (current) {
    // Hung on the pipeline that is current at the win, before the popup opens, so the grids it
    // delivers afterwards get their wild columns filled.
    current->afterSpinListener = [this, alive](std::vector<uint16_t>& grid) {
      if (Alive(alive)) ExpandWilds(grid);
    };
  }
  game->PopupWinFreeGame(
      count, 5,
      [this, alive] {
        FeatureTaps::WithdrawPopup("FreeGame");
        FeatureSpinLoop::Options loop;
        loop.popup = "FreeGame";
        loop.collected = [this, alive] {
          // The flag belongs to the game, not to the theme, so it is switched on again before the
          // token check; the theme's own members wait until after it.
          if (SlotGame* g = SlotGame::Inst()) g->_collectable = true;
          if (!Alive(alive)) return;
          MeterItems(true);
          IsStopSpinInEnd = false;
        };
        FeatureSpinLoop::Run(std::move(loop));
      },
      nullptr, "FreeGame", true);
  FeatureTaps::OfferStart("FreeGame", true);
}

// Fills every column that holds a wild with wilds. Cells are numbered c + r * cols: on a board of
// 5 by 3 a wild in cell 7 lies in column 2, row 1, and cells 2, 7 and 12 become wild.
void ThemeMysteryofEgypt::ExpandWilds(std::vector<uint16_t>& grid) {
  // Copied before the columns are filled, because GetWildPos needs the place where each wild
  // landed; in the filled grid the whole column would match.
  gridsss = grid;
  SlotGame* game = SlotGame::Inst();
  const int cols = game ? game->_col : 5;
  const int rows = game ? game->_row : 3;
  for (int c = 0; c < cols; ++c) {
    for (int r = 0; r < rows; ++r) {
      const auto k = static_cast<size_t>(c + r * cols);
      if (k >= grid.size() || grid[k] != wildC) continue;
      for (int rr = 0; rr < rows; ++rr)
        if (const auto j = static_cast<size_t>(c + rr * cols); j < grid.size()) grid[j] = wildC;
      break;
    }
  }
}

// One anchor per column that has a wild: the column and the position of the first wild in it. A
// stored grid that is not 15 cells, such as an empty one before the first expansion, gives no
// anchors.
std::vector<std::pair<int, int>> ThemeMysteryofEgypt::GetWildPos() const {
  std::vector<std::pair<int, int>> anchors;
  if (gridsss.size() != 15) return anchors;
  std::optional<GridsHelper::Columns> columns = GridsHelper::SplitGridToColumns(&gridsss, 3, 5);
  if (!columns) return anchors;
  for (size_t c = 0; c < columns->size(); ++c) {
    const auto& col = (*columns)[c];
    for (size_t k = 0; k < col.size(); ++k) {
      if (col[k] != wildC) continue;
      anchors.emplace_back(static_cast<int>(c), static_cast<int>(k));
      break;
    }
  }
  return anchors;
}

// Plays the filling animation in all wild columns at once and continues when the one in the last
// anchor's column is done. Without wilds it continues right away.
void ThemeMysteryofEgypt::StopSpinInEnd(Grid& grid, Action continuation) {
  (void)grid;
  std::vector<std::pair<int, int>> anchors = GetWildPos();
  if (anchors.empty()) {
    if (continuation) continuation();
    return;
  }
  SlotEffect& fx = SlotEffect::Inst();
  // Emptied first, so that after the loop it holds just the columns with a wild in this spin.
  fx.NoPlayEffect.clear();
  const auto& nodes = fx.GetEffectNodes();
  auto next = std::make_shared<Action>(std::move(continuation));
  for (size_t i = 0; i < anchors.size(); ++i) {
    const auto [c, k] = anchors[i];
    fx.NoPlayEffect.insert(c);
    // The effect nodes count the other way from the anchors: k = 0 is node row 2, k = 2 is node
    // row 0.
    const int row = 2 - k;
    ui::Ptr<ui::Component> cell;
    if (c < static_cast<int>(nodes.size()) && row < static_cast<int>(nodes[static_cast<size_t>(c)].size()))
      cell = nodes[static_cast<size_t>(c)][static_cast<size_t>(row)];
    const bool last = i + 1 == anchors.size();
    PlayWildAnim(cell, k, [next, last] {
      if (!last || !*next) return;
      // Taken out and emptied before the call, so a repeated completion finds nothing to run and
      // the spin continues once.
      Action n = std::move(*next);
      *next = nullptr;
      n();
    });
  }
}

// Plays the two animations of the pair one after the other on the cell. A cell that is missing or
// disappears in between reports done at once, because the continuation of the spin may hang on it.
void ThemeMysteryofEgypt::PlayWildAnim(const ui::Ptr<ui::Component>& cell, int k, Action done) {
  const auto& anims = animLists[static_cast<size_t>(std::clamp(k, 0, 2))];
  if (!ui::Alive(cell)) {
    if (done) done();
    return;
  }
  SlotEffect& fx = SlotEffect::Inst();
  fx.SetSkeleton(wildC, cell, true);
  auto loader = std::dynamic_pointer_cast<ui::SkeletonLoader>(cell->FindChild("skeleton1"));
  if (fx.IsParticleExist(cell)) fx.SetSkeletonRotate(wildC, cell, false);
  // The second phase runs later, so it holds the cell weakly and takes copies of the wild symbol
  // and the animation name instead of reading them from the theme.
  std::weak_ptr<ui::Component> weak = cell;
  const uint16_t wild = wildC;
  const std::string second = anims.second;
  auto phase2 = [weak, wild, second, done] {
    auto c = weak.lock();
    if (!ui::Alive(c)) {
      if (done) done();
      return;
    }
    SlotEffect& f = SlotEffect::Inst();
    f.SetSkeleton(wild, c, true);
    if (f.IsParticleExist(c)) f.SetSkeletonRotate(wild, c, false);
    themekit::PlayOnce(c->FindChild("skeleton1"), second, done);
  };
  themekit::PlayOnce(loader, anims.first, phase2);
}
