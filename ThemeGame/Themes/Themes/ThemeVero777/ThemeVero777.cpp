/*
 * Counts stars per bet from finished free games and, when the meter is full, runs a feature of its
 * own free spins. Control passes from AwardStar through MeterFull and Offer to the start popup and
 * the spins, then from SuperFreeGameEnd to the result popup and FinishFeature, which empties the
 * meter. Two flags, one for waiting and one for running, mark the phase and stop the feature's own
 * free game from earning a star. Deferred steps are tied to the life_ token, and the steps that
 * use popups or animations also have a path for play without a screen.
 */
#include "ThemeGame/Themes/Themes/ThemeVero777/ThemeVero777.h"

// Index: [SECTION] helpers · [SECTION] hooks · [SECTION] stars ·
// [SECTION] feature free game

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <utility>

#include "SlotCore/SDK/ADSDK.h"
#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/GameUILinks.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotQuickFireController.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotGame/ThemeDB.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

namespace {

using View = std::shared_ptr<ui::Component>;

SlotGame* Game() {
  return SlotGame::Inst();
}

using themekit::Bet;

// An index outside the controller's pages is ignored, so the current page stays selected.
void SetFirstController(const View& content, int index) {
  if (!ui::Alive(content) || content->numControllers() == 0) return;
  ui::Ptr<ui::Controller> c = content->ControllerAt(0);
  if (index >= 0 && index < c->pageCount()) c->SetSelectedIndex(index);
}

}  // namespace

// [SECTION] helpers

ThemeVero777::ThemeVero777() : life_(std::make_shared<int>(0)) {}

ThemeVero777::~ThemeVero777() = default;

// Wraps a callback so that it does nothing once the token current at wrapping time is gone. The
// token is held weakly, since a shared copy would keep it alive. OnGameExit drops it and
// OnGameLoad replaces it, so a step left over from one game session cannot run in the next.
SlotGameTheme<>::Action ThemeVero777::Guard(Action a) const {
  std::weak_ptr<int> life = life_;
  return [life, a = std::move(a)] {
    if (life.lock() && a) a();
  };
}

// Without a screen the delay drops to 0, but the call still goes through LaterCall and the guard.
void ThemeVero777::Later(float seconds, Action fn) {
  SlotTools::LaterCall(FeatureTaps::OnScreen() ? seconds : 0.0f, Guard(std::move(fn)));
}

QuickFirePays::Popup ThemeVero777::JackpotLook() const {
  QuickFirePays::Popup p;
  p.package = "theme_vero777";
  p.comp = "popup_jackpot";
  p.countPage = false;
  p.countLoader = "num";
  p.coinText = "Coin";
  p.sound = "popup_collect";
  p.feature = "vero777 quick fire";
  return p;
}

void ThemeVero777::SetUiTouchable(bool yes) {
  if (ui::Alive(gameview)) gameview->SetTouchable(yes);
}

// Bet 5000 gives "Vero777_Collect_Count_5000". AddStateDigest searches the store by the same
// prefix, so the two texts must change together.
std::string ThemeVero777::GetCollectKey(uint64_t bet) {
  return fmt::format("Vero777_Collect_Count_{}", bet);
}

// [SECTION] hooks

void ThemeVero777::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  life_ = std::make_shared<int>(0);
  QuickFirePays::Register(*this, kQuickSymbol);
  // The bet bar tells this theme of every bet change.
  for (auto& row : GameUILinks::Inst().betReactions) {
    // Only the row carrying this class's name is filled in. Its callbacks capture nothing and cast
    // the theme they are given, so they do not depend on this object staying alive.
    if (row.themeClass != "ThemeVero777") continue;
    row.matches = [](GameUILinks::Theme& t) { return dynamic_cast<ThemeVero777*>(&t) != nullptr; };
    row.react = [](GameUILinks::Theme& t, uint64_t bet) {
      if (auto* vero = dynamic_cast<ThemeVero777*>(&t)) vero->OnBetChanged(bet);
    };
  }
  LoadCollectProgress(Bet());
}

void ThemeVero777::OnGameExit() {
  // Saved first, while nowCollect and _currentCollectBet still describe the game being left.
  SaveCollectProgress();
  // The token goes before the offer popup is closed below, so nothing set off by the closing can
  // start the feature: the popup's start callback checks it.
  life_.reset();
  FeatureTaps::WithdrawPopup("popup_featuregame");
  FeatureTaps::WithdrawPopup("popup_jackpot");
  if (auto w = offer_.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
  // A feature left unfinished is not resumed; its exclusions must not outlive it.
  if (_isVero777FeatureFreeGame || _waitingVero777FeatureStart) RmSymFeature();
  isMustWinInFree = false;
  _isVero777FeatureFreeGame = false;
  _waitingVero777FeatureStart = false;
  gameview.reset();
  collect_item.reset();
  jackpot.reset();
  SlotGameTheme<>::OnGameExit();
}

void ThemeVero777::InitSlotGame(View gameView, View effectRoot) {
  // The base gets a copy of the view, because the next line moves it into gameview.
  SlotGameTheme<>::InitSlotGame(gameView, std::move(effectRoot));
  gameview = std::move(gameView);
  collect_item = gameui::Opt<ui::Component>(gameview, "collect_item");
  // Needs collect_item, found just above: without it SetFeatureStar returns early and the restored
  // stars would not be drawn.
  LoadCollectProgress(Bet());
  jackpot = gameui::Opt<ui::Component>(gameview, "jackpot");
  QuickFirePays::FillPayLabels(jackpot);
  BindQuickFire();
}

void ThemeVero777::BindQuickFire() {
  SlotUIMaster& ui = SlotUIMaster::Inst();
  std::weak_ptr<int> life = life_;
  ui.BindUI(SlotUIMSG::UPDATE_QUICKFIRE, [this, life](const std::any&, SlotNextAction) {
    if (life.lock()) QuickFirePays::FillPayLabels(jackpot);
  });
  ui.BindUI(SlotUIMSG::WIN_QUICKFIRE, [this, life](const std::any&, SlotNextAction next) {
    // The continuation must run even when the theme is gone, or the steps behind the win would
    // never follow.
    if (!life.lock()) {
      if (next) next();
      return;
    }
    QuickFirePays::PayThroughPopup(JackpotLook(), SlotQuickFireController::Inst().GetQfCount(), {},
                                   std::move(next));
  });
}

void ThemeVero777::OnLoadDone() {
  SlotGameTheme<>::OnLoadDone();
  // The game screen's windows answer the quick-fire win at once when they
  // are bound after the theme: the theme takes it back once all is loaded.
  if (gameview) BindQuickFire();
  LoadCollectProgress(Bet());
  // A meter left full (the game was left before the feature) offers it again.
  if (nowCollect >= FeatureStarCount && !_isVero777FeatureFreeGame && !_waitingVero777FeatureStart)
    MeterFull();
}

void ThemeVero777::OnBeforeSpin() {
  // Without the bet bar nothing tells of a bet change: the spin's bet is the truth.
  if (Bet() != _currentCollectBet && !_isVero777FeatureFreeGame) OnBetChanged(Bet());
  // The count is kept for the retries below, which place at least one symbol. They stop after 16
  // tries, even if every line is still blocked.
  const int n = QuickFirePays::DrawAndPlace(20);
  // A feature spin must win, and no line pays through quick-fire symbols:
  // when they close every line they are placed again (the count stays).
  for (int tries = 0; _isVero777FeatureFreeGame && tries < 16 && QuickFirePays::BlocksEveryLine(); ++tries)
    QuickFirePays::Place(std::max(n, 1));
  // Raised for each spin and lowered in PreReelDoneHandler, so that the feature statistics and the
  // payment without reels happen once per spin.
  headlessPending_ = true;
}

task::Task<bool> ThemeVero777::PreReelDoneHandler() {
  // Nothing here waits: the chain goes on in place.
  SlotGame* game = Game();
  if (!game) return task::Task<bool>::Ready(false);
  if (headlessPending_ && _isVero777FeatureFreeGame) {
    FeatureStats& stats = FeatureStats::Inst();
    const std::shared_ptr<SlotWin_> record = game->GetSlotWin();
    stats.Count(kFeature, "feature spins");
    // Only a record that exists with no wins counts as a loss; a missing record adds 0.
    stats.Count(kFeature, "losing feature spins", record && record->_wins.empty() ? 1 : 0);
  }
  // Without reels there is no landing to show, so a grid with at least kFirstCount quick-fire
  // symbols is paid from here. With reels this handler only plays the landing effect.
  if (game->GetReels().empty()) {
    if (headlessPending_ && QuickFirePays::GridQuickFireCount() >= QuickFirePays::kFirstCount)
      QuickFirePays::PayThroughPopup(JackpotLook(), SlotQuickFireController::Inst().GetQfCount(), {}, {});
    headlessPending_ = false;
    return task::Task<bool>::Ready(false);
  }
  headlessPending_ = false;
  QuickFirePays::LandingPop(0.5f, 1.0f);
  return task::Task<bool>::Ready(false);
}

void ThemeVero777::OnReelDownStart() {
  SlotAudio::Inst().StopSound("bt_spin");
}

void ThemeVero777::OnSaveGame() {
  SlotGameTheme<>::OnSaveGame();
  SaveCollectProgress();
}

void ThemeVero777::PlayShowFreeSoundStart() {
  SlotAudio::Inst().PlaySound("popup_start");
}

void ThemeVero777::PlayShowFreeSoundEnd() {
  SlotAudio::Inst().PlaySound("popup_collect");
}

bool ThemeVero777::ForceFeature(std::string_view kind, std::string_view type) {
  (void)type;
  // Only "quickfire" can be forced; false tells the caller that nothing was done for any other
  // kind.
  if (kind != "quickfire") return false;
  SlotQuickFireController::Inst().ForceFeature();
  return true;
}

// Gathers the stored counts by key prefix, then filters them by bet; bet 0 lists them all and zero
// counts are left out. The map sorts bets as text, so 1000 comes before 500.
void ThemeVero777::AddStateDigest(std::string& out, uint64_t bet) const {
  out += "vero777 stars:";
  std::map<std::string, int32_t> counts;
  const std::string prefix = ThemeDB::MakeKey(gameId, "Vero777_Collect_Count_");
  for (const auto& [key, value] : ThemeDB::Inst().entries())
    if (key.rfind(prefix, 0) == 0) counts[key.substr(prefix.size())] = value;
  // The live count replaces the stored one for the current bet, as the two can differ until the
  // next save.
  if (_currentCollectBet != 0) counts[std::to_string(_currentCollectBet)] = nowCollect;
  for (const auto& [b, n] : counts)
    if (n != 0 && (bet == 0 || b == std::to_string(bet))) out += fmt::format(" at {} {};", b, n);
  out += "\n";
}

// [SECTION] stars

void ThemeVero777::OnBetChanged(uint64_t newBet) {
  if (newBet == _currentCollectBet) return;
  // The old bet's stars must be saved before loading, which overwrites both the current bet and
  // the count.
  SaveCollectProgress();
  LoadCollectProgress(newBet);
}

void ThemeVero777::LoadCollectProgress(uint64_t bet) {
  _currentCollectBet = bet;
  const int32_t stored = ThemeDB::Inst().GetData(GetCollectKey(bet), 0);
  // Keeps the count between 0 and FeatureStarCount: a stored -3 is read as 0, and anything above
  // the maximum as the maximum.
  nowCollect = std::clamp(stored, 0, FeatureStarCount);
  if (nowCollect != stored)
    core::Log::Warningf("{}: {} stars stored at bet {}; read as {}", gameId, stored, bet, nowCollect);
  RefreshCollectStars();
}

void ThemeVero777::SaveCollectProgress() {
  // A bet of 0 means none has been loaded yet, so the game's bet is adopted. If that is 0 too,
  // nothing is written, which keeps a key for bet 0 out of the store.
  if (_currentCollectBet == 0) _currentCollectBet = Bet();
  if (_currentCollectBet == 0) return;
  ThemeDB::Inst().AddData(GetCollectKey(_currentCollectBet), nowCollect);
}

// Stars are numbered from 1: with nowCollect at 3, stars 1 to 3 are lit and the rest are dark.
// Passing true for isStart keeps the collect sound silent during a redraw.
void ThemeVero777::RefreshCollectStars() {
  for (int i = 1; i <= FeatureStarCount; ++i)
    SetFeatureStar(i, nowCollect >= i ? 1 : 0, true);
}

void ThemeVero777::SetFeatureStar(int index, int selectedIndex, bool isStart) {
  if (!collect_item) return;
  // The child components are named by plain numbers, "1" for the first star, and page 1 of each
  // one's first controller is the lit state.
  SetFirstController(gameui::Opt<ui::Component>(collect_item, std::to_string(index)), selectedIndex);
  if (!isStart) SlotAudio::Inst().PlaySound("collect");
  themekit::PlayOnce(gameui::Opt<ui::SkeletonLoader>(collect_item, "n21"), "777_frame_3");
}

void ThemeVero777::ResetFeatureStars() {
  nowCollect = 0;
  SaveCollectProgress();
  RefreshCollectStars();
}

// Goes in pairs with RmSymFeature: added when the meter fills, removed when the feature completes
// or when the game is left with it waiting or running.
void ThemeVero777::ExcludeFeature() {
  for (int s : kExcluded)
    SlotExcludeFeature::Inst().AddSym(s, SlotGameType::FREE_GAME);
}

void ThemeVero777::RmSymFeature() {
  for (int s : kExcluded)
    SlotExcludeFeature::Inst().RmSym(s);
}

// The engine's free-game window waits on its start and its collect; the feature's own popups offer theirs.
void ThemeVero777::OnEnterFreeGame() {
  if (!_isVero777FeatureFreeGame) FeatureTaps::OfferStart("FreeGame", true);
}

void ThemeVero777::OnLeaveFreeGame() {
  // FinishFeature keeps the flag up while it calls the game's OnLeaveFreeGame, so the engine's
  // collect is not offered on top of the feature's own popup.
  if (_isVero777FeatureFreeGame) return;
  FeatureTaps::WithdrawPopup("FreeGame");
  FeatureTaps::OfferCollect("FreeGame");
}

void ThemeVero777::OnEndFreeGame() {
  FeatureTaps::WithdrawPopup("FreeGame");
  // With a screen the result window's collect goes on to OnEndFreeGame2; without one it ends here.
  if (!FeatureTaps::OnScreen()) AwardStar();
}

void ThemeVero777::OnEndFreeGame2() {
  AwardStar();
}

// Lights one star for a finished free game and starts the feature when it was the last one
// missing. Calls made while the feature waits or runs are ignored, so its own free spins earn
// nothing.
void ThemeVero777::AwardStar() {
  if (_isVero777FeatureFreeGame || _waitingVero777FeatureStart) return;
  // Brings in the right bet's count first; otherwise the star would be added to the previous bet's
  // meter.
  if (Bet() != _currentCollectBet) OnBetChanged(Bet());
  ++nowCollect;
  // Saved before the feature is offered, so a full meter survives leaving the game and OnLoadDone
  // can offer the feature again.
  SaveCollectProgress();
  SetFeatureStar(nowCollect, 1, false);
  FeatureStats& stats = FeatureStats::Inst();
  stats.Histogram(kFeature, "stars lit", nowCollect);
  stats.Histogram(kFeature, fmt::format("stars lit at bet {}", _currentCollectBet), nowCollect);
  if (nowCollect < FeatureStarCount) return;
  MeterFull();
}

// Prepares the feature, then lets Offer open it once two independent conditions hold: the
// collecting spin has reached its held point (spinHeld_) and the star animation has finished
// (animationsDone_).
void ThemeVero777::MeterFull() {
  ExcludeFeature();
  _waitingVero777FeatureStart = true;
  SlotEvent::Trigger("pause-autospin", UniValue::Empty());
  SlotGame* game = Game();
  // The collect that lit the star is still ending its spin, after the free
  // game's own context is gone: that spin ends only when the feature's spins
  // start (with a screen: the bar is busy until then, and idle for them) or
  // when the feature has played (without one).
  holdingSpin_ = game && !game->spinCompleteHandlerStack.empty();
  // With no spin waiting to end there is nothing to hold, so this condition is met from the start.
  spinHeld_ = !holdingSpin_;
  animationsDone_ = false;
  if (holdingSpin_) {
    auto& stack = game->spinCompleteHandlerStack;
    // Inserted just under the last entry: a stack of {a, b} becomes {a, offer, b}. The free game's
    // own entry b is handled first, then the offer, and a stays below to end the spin later. The
    // stack cannot be empty here, since holdingSpin_ requires an entry.
    stack.insert(stack.end() - 1, Guard([this] {
                   spinHeld_ = true;
                   Offer();
                 }));
  }
  if (!FeatureTaps::OnScreen()) {
    // There is no animation to wait for without a screen, so only the held spin can still delay
    // the offer.
    animationsDone_ = true;
    Offer();
    return;
  }
  // Touches stay off during the animation; ShowVero777FeatureStart turns them on again on both of
  // its paths.
  SetUiTouchable(false);
  auto n21 = gameui::Opt<ui::SkeletonLoader>(collect_item, "n21");
  std::weak_ptr<ui::SkeletonLoader> weak = n21;
  SlotAudio::Inst().PlaySound("collect_success");
  // The frame animation plays twice in a row, and only the end of the second run meets the
  // condition. The loader is held weakly because the view may go away in between.
  themekit::PlayOnce(n21, "777_frame_4", Guard([this, weak] {
                       SlotAudio::Inst().PlaySound("collect_success");
                       themekit::PlayOnce(weak.lock(), "777_frame_4", Guard([this] {
                                            animationsDone_ = true;
                                            Offer();
                                          }));
                     }));
}

// Called from both sides, in either order. If the spin is held first, that call returns because
// the animation still runs, and the animation's own call then opens the popup.
void ThemeVero777::Offer() {
  if (!animationsDone_ || !spinHeld_ || !_waitingVero777FeatureStart) return;
  ShowVero777FeatureStart();
}

// [SECTION] feature free game

void ThemeVero777::ShowVero777FeatureStart() {
  // Set before the first feature spin can start and cleared again in ShowVero777FeatureComplete.
  isMustWinInFree = true;
  FeatureStats::Inst().Trigger(kFeature);
  ui::Ptr<ui::Window> win = FeatureTaps::OnScreen()
                                ? SlotTools::CreatePopupWindow(gameId, "popup_featuregame", {}, true, false)
                                : nullptr;
  // Content is null both without a screen and when the popup could not be made. Either way the
  // feature starts directly, so the player does not lose it.
  View content = ui::Alive(win) ? win->content() : nullptr;
  if (!content) {
    if (FeatureTaps::OnScreen())
      core::Log::Errorf("{}: no popup_featuregame; the feature starts at once", gameId);
    SetUiTouchable(true);
    // The headless player answers the window's video offer as the screen's would.
    const bool video = !FeatureTaps::OnScreen() && ADSDK::HasRewardedAd() && HeadlessUiBinding::TakeVideo();
    StartVero777FeatureFreeGame(FeatureFreeSpinCount + (video ? FeatureAdExtraSpinCount : 0));
    return;
  }
  offer_ = win;
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  SlotAudio::Inst().PlaySound("popup_start");
  // The page with the video offer is chosen only when a rewarded ad is ready at this moment.
  SetFirstController(content, ADSDK::HasRewardedAd() ? FeatureStartPageAd : FeatureStartPageNoAd);
  gameui::SetText(gameui::Opt<ui::TextField>(content, "free_count"), std::to_string(FeatureFreeSpinCount));
  SetUiTouchable(true);
  std::weak_ptr<ui::Window> weakWin = win;
  // Every button's callback holds a copy of start, so the flag has to be shared: the first press
  // sets it, and later ones cannot start a second feature.
  auto done = std::make_shared<bool>(false);
  auto start = [this, weakWin, done, life = std::weak_ptr<int>(life_)](int spins) {
    if (*done || !life.lock()) return;
    *done = true;
    FeatureTaps::WithdrawPopup("popup_featuregame");
    if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    StartVero777FeatureFreeGame(spins);
  };
  // Closing the popup counts as starting: both buttons grant the basic number of spins.
  for (const char* name : {"bt_close", "start"}) {
    if (auto b = gameui::Opt<ui::Button>(content, name))
      b->clickAction = [start](const ui::TouchEvent&) { start(FeatureFreeSpinCount); };
  }
  if (auto ad = gameui::Opt<ui::Button>(content, "freespin")) {
    ad->clickAction = [start](const ui::TouchEvent&) {
      SlotTools::ShowRewardAd("freespin_ad", [start](bool rewarded) {
        // An ad that ends without a reward leaves the popup open and the flag unset, so the player
        // can still start with the basic spins or try the ad again.
        if (rewarded) start(FeatureFreeSpinCount + FeatureAdExtraSpinCount);
      });
    };
  }
  FeatureTaps::OfferStart("popup_featuregame", true);
}

// Switches the view to its feature page and starts the spins, through the view's first transition
// if it has one and directly if not. The guard makes a late transition callback harmless after the
// game has been left.
void ThemeVero777::StartVero777FeatureFreeGame(int spinCount) {
  auto begin = Guard([this, spinCount] {
    SlotGame* game = Game();
    if (!game) return;
    // The held spin ends here: the feature's spins start from an idle bar.
    if (FeatureTaps::OnScreen() && std::exchange(holdingSpin_, false)) game->HandNextSpinEndHandler();
    spinCountSuper = spinCount;
    // The flag must be up before the free game is entered, because this theme's OnEnterFreeGame
    // reads it to leave out the engine's start offer.
    _isVero777FeatureFreeGame = true;
    _waitingVero777FeatureStart = false;
    FeatureStats::Inst().Histogram(kFeature, "feature runs by spins", spinCount);
    FeatureStats::Inst().FreeGamesOf(kFeature);
    SpinPipeline::Create(spinCount, 0, true);
    if (game->_controller) game->_controller->OnSuperFreeGameStart();
    game->OnEnterFreeGame();
    OnStartFreeGame();
    // The start goes one way only: through the message if someone listens for it, otherwise
    // straight to the game.
    if (SlotUIMaster::Inst().Heard(SlotUIMSG::START_FREE_GAME)) {
      SlotUIMaster::Inst().Trigger(SlotUIMSG::START_FREE_GAME, std::any(true));
    } else {
      game->OnFreeGameStart(true);
    }
  });
  ui::Ptr<ui::Transition> trans =
      ui::Alive(gameview) && gameview->numTransitions() > 0 ? gameview->TransitionAt(0) : nullptr;
  if (!trans) {
    if (ui::Alive(gameview) && gameview->numControllers() > 0) gameview->ControllerAt(0)->SetSelectedIndex(1);
    begin();
    return;
  }
  std::weak_ptr<ui::Component> weakView = gameview;
  // The page changes at the transition's "trans" hook, so the switch happens within the animation.
  // Page 1 is the feature and page 0 the normal game, which the closing transition selects again.
  trans->SetHook("trans", [weakView] {
    if (auto v = weakView.lock(); ui::Alive(v) && v->numControllers() > 0)
      v->ControllerAt(0)->SetSelectedIndex(1);
  });
  trans->Play(begin);
}

void ThemeVero777::SuperFreeGameEnd() {
  Later(1.0f, [this] { ShowVero777FeatureComplete(); });
}

void ThemeVero777::ShowVero777FeatureComplete() {
  RmSymFeature();
  SlotGame* game = Game();
  ui::Ptr<ui::Window> win = FeatureTaps::OnScreen()
                                ? SlotTools::CreatePopupWindow(gameId, "popup_featuregame", {}, true, false)
                                : nullptr;
  View content = ui::Alive(win) ? win->content() : nullptr;
  isMustWinInFree = false;
  // As at the start, a missing popup must not stop the flow: FinishFeature runs at once and the
  // game leaves the feature.
  if (!content) {
    if (FeatureTaps::OnScreen())
      core::Log::Errorf("{}: no popup_featuregame; the feature ends at once", gameId);
    FinishFeature();
    return;
  }
  SlotTools::ShowPopupWindow(win, "popup_open", true);
  SlotAudio::Inst().PlaySound("popup_collect");
  SetFirstController(content, FeatureCompletePage);
  const uint64_t total = game ? game->GetTotalWin() : 0;
  gameui::Roll(gameui::Opt<ui::TextField>(content, "Coin"), 1, 120, num::BigInt(0), num::BigInt(total));
  gameui::SetText(gameui::Opt<ui::TextField>(content, "free_games_text"), std::to_string(spinCountSuper));
  std::weak_ptr<ui::Window> weakWin = win;
  // Both buttons share this flag, so the feature is finished only once even if both are pressed.
  auto done = std::make_shared<bool>(false);
  auto close = [this, weakWin, done, life = std::weak_ptr<int>(life_)] {
    if (*done || !life.lock()) return;
    *done = true;
    FeatureTaps::WithdrawPopup("popup_featuregame");
    if (auto w = weakWin.lock(); ui::Alive(w)) SlotTools::ClosePopupWindow(w, true);
    ui::Ptr<ui::Transition> trans =
        ui::Alive(gameview) && gameview->numTransitions() > 0 ? gameview->TransitionAt(0) : nullptr;
    if (!trans) {
      if (ui::Alive(gameview) && gameview->numControllers() > 0)
        gameview->ControllerAt(0)->SetSelectedIndex(0);
      // Without a transition the page is set back directly and the feature finishes here;
      // otherwise FinishFeature is handed to the transition.
      FinishFeature();
      return;
    }
    std::weak_ptr<ui::Component> weakView = gameview;
    trans->SetHook("trans", [weakView] {
      if (auto v = weakView.lock(); ui::Alive(v) && v->numControllers() > 0)
        v->ControllerAt(0)->SetSelectedIndex(0);
    });
    trans->Play(Guard([this] { FinishFeature(); }));
  };
  for (const char* name : {"collect", "bt_close"}) {
    if (auto b = gameui::Opt<ui::Button>(content, name))
      b->clickAction = [close](const ui::TouchEvent&) { close(); };
  }
  FeatureTaps::OfferCollect("popup_featuregame");
  PlayShowFreeSoundEnd();
}

// The common end of every path through the result step: leaves the free game, empties the meter,
// reports the total win and, after a short delay, closes the feature's context.
void ThemeVero777::FinishFeature() {
  SlotGame* game = Game();
  if (game) game->OnLeaveFreeGame();
  _isVero777FeatureFreeGame = false;
  // The meter is emptied only now, not when the feature starts. If the game is left halfway, the
  // full count is still stored and the feature is offered again on the next load.
  nowCollect = 0;
  SaveCollectProgress();
  RefreshCollectStars();
  if (game && game->_controller) game->_controller->OnSuperFreeGameEnd();
  SlotAudio::Inst().PlayMusic("bg", false, true);
  const uint64_t total = game ? game->GetTotalWin() : 0;
  SlotUIMaster& ui = SlotUIMaster::Inst();
  ui.TriggerGold(num::BigInt(total));
  SlotEvent::Trigger("get_freegame_reward", UniValue(0));
  ui.Trigger(SlotUIMSG::UPDATE_CLIMB_COIN);
  // The total is captured by value, so the delayed step reports the amount read here even if the
  // game's own total changes in the meantime.
  Later(0.2f, [total] {
    TaskTypeController::EndFreeGameTrigger(total);
    SlotGame* g = Game();
    SlotUIMaster& u = SlotUIMaster::Inst();
    // The feature's context closes through the spin-end stack; whatever lies
    // below it (the spin that collected the tenth star) ends the spin. Only
    // when nothing does is the bar told the spin is over: once, not twice.
    const size_t below =
        g && !g->spinCompleteHandlerStack.empty() ? g->spinCompleteHandlerStack.size() - 1 : 0;
    // The number of entries below was taken before this close, which may change the stack. With
    // two entries it is 1, so the lower one ends the spin and no event is sent; with one entry or
    // none it is 0 and OnRespinEnd is triggered below.
    if (u.Heard(SlotUIMSG::FREE_GAME_CLOSED)) {
      u.Trigger(SlotUIMSG::FREE_GAME_CLOSED);
    } else if (g) {
      SlotEvent::Trigger("stop_free_game", UniValue::Empty());
      g->HandNextSpinEndHandler();
    }
    if (below == 0) NewSlotEvent::Trigger(SlotEventCmd::OnRespinEnd);
  });
}
