/*
 * Plays a respin feature on a taller board, followed by a pick game and a ladder prize.
 * EnterRespin sticks the trigger's diamonds and DoRespin draws each result; a finished roll
 * returns through PreReelDoneHandler until the respins run out and StartPick takes over. Picked
 * coins are paid in OnPickComplete and the ladder in Collect, then BackToBase restores the main
 * board and runs the continuation kept by PlayFeatureGame. _stickyIdx plus moveupCount is the
 * diamond count for the ladder, and payoutPending_ lets the payout run once. Off screen the
 * results are decided the same way, without the animation.
 */
#include "ThemeGame/Themes/Themes/ThemeShiningDiamond/ThemeShiningDiamond.h"

// Index: [SECTION] helpers · [SECTION] load, meter and board · [SECTION] trigger
// and entry · [SECTION] respins · [SECTION] ladder and shimmer · [SECTION] picks ·
// [SECTION] payout

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <utility>

#include "SlotCore/SDK/TaskTypeController.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/BotChoices.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SlotSymbolController.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "ThemeGame/Themes/Themes/ThemeKit.h"
#include "platform/anim/SkeletonState.h"
#include "platform/core/EngineRandom.h"
#include "platform/core/Log.h"
#include "platform/task/Awaitables.h"
#include "platform/ui/Button.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Query.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

using View = SlotGameTheme<>::View;

// [SECTION] helpers

namespace {

SlotGame* Game() {
  return SlotGame::Inst();
}

using themekit::Bet;

View AsComponent(const ui::Ptr<ui::Object>& o) {
  return std::dynamic_pointer_cast<ui::Component>(o);
}

ui::Ptr<ui::SkeletonLoader> Loader(const View& c, std::string_view name) {
  return gameui::Need<ui::SkeletonLoader>(c, name);
}

void StopLoader(const ui::Ptr<ui::SkeletonLoader>& loader) {
  if (!ui::Alive(loader)) return;
  loader->SetAnimation("", false);
  if (anim::SkeletonState* s = loader->statePtr()) s->ClearTracks();
}

void SelectFirst(const View& c, int index) {
  if (ui::Alive(c) && c->numControllers() > 0) c->ControllerAt(0)->SetSelectedIndex(index);
}

}  // namespace

ThemeShiningDiamond::ThemeShiningDiamond() : alive_(std::make_shared<int>(0)) {}

ThemeShiningDiamond::~ThemeShiningDiamond() {
  // A handle below 0 means that nothing is registered.
  if (debugHandle_ >= 0) NewSlotEvent::Remove("ttttt", debugHandle_);
  WithdrawPicks();
  FeatureTaps::WithdrawPopup(kPopup);
}

// The callback runs only while the token it was made with lives. OnGameExit swaps the token for a
// new one, so callbacks from the game just left are dropped even though the theme object still
// exists and may be loaded again.
std::function<void()> ThemeShiningDiamond::Guard(std::function<void(ThemeShiningDiamond&)> fn) {
  std::weak_ptr<int> alive = alive_;
  return [this, alive, fn = std::move(fn)] {
    if (alive.lock() && fn) fn(*this);
  };
}

void ThemeShiningDiamond::Later(float seconds, std::function<void(ThemeShiningDiamond&)> fn) {
  // Off screen each wait becomes 0, but the call still goes through LaterCall, so the steps keep
  // their order and do not nest.
  SlotTools::LaterCall(FeatureTaps::OnScreen() ? seconds : 0.0f, Guard(std::move(fn)));
}

std::shared_ptr<SlotEffect> ThemeShiningDiamond::FeatureEffect() const {
  // Null means no screen or no feature effect. StartPick and PickCell take it as the sign to
  // settle the picks without showing them.
  const SlotGame* game = Game();
  return game && FeatureTaps::OnScreen() ? game->_featureEffect : nullptr;
}

View ThemeShiningDiamond::NodeOf(uint16_t cell) const {
  auto it = _allStickNodes.find(cell);
  return it == _allStickNodes.end() ? nullptr : it->second;
}

void ThemeShiningDiamond::SetCoin(const View& node, const SlotPigIcon& icon, bool grey) const {
  if (!ui::Alive(node)) return;
  gameui::SelectPage(node, "c1", grey ? "coingrey" : "coin");
  gameui::SetText(gameui::Need<ui::TextField>(node, "coin"),
                  SlotTools::FormatGoldUnit(num::BigInt(icon.coin), 2));
}

uint64_t ThemeShiningDiamond::LadderPrize(int diamonds, uint64_t bet) const {
  // The rung is the count minus kTrigger, held at the last entry: kTrigger + 2 diamonds take
  // jackPotsBet[2], and a count past the table takes its last multiplier. Fewer than kTrigger
  // diamonds win nothing.
  if (diamonds < kTrigger || jackPotsBet.empty()) return 0;
  const size_t rung = std::min<size_t>(static_cast<size_t>(diamonds - kTrigger), jackPotsBet.size() - 1);
  // A negative multiplier would turn into a huge number when cast to unsigned, so it counts as 0.
  return bet * static_cast<uint64_t>(std::max(jackPotsBet[rung], 0));
}

// [SECTION] load, meter and board

void ThemeShiningDiamond::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  IsPlayFeatureGame = true;
  IsChangeRespinCount = true;
  RespinChangeCount = kTrigger;
  // The full meter is completed here, after its coins have flown.
  IsCollectLate = true;
  // Loading twice without an exit would otherwise leave two handlers, whose toggles cancel each
  // other out.
  if (debugHandle_ >= 0) NewSlotEvent::Remove("ttttt", debugHandle_);
  std::weak_ptr<int> alive = alive_;
  debugHandle_ = NewSlotEvent::Register("ttttt", [this, alive](const std::any& payload) {
    if (!alive.lock()) return;
    const auto n = gameui::IntPayload(payload);
    const char* names[] = {"bg1", "people", "jackpot"};
    if (!n || *n < 0 || *n > 2 || !_gameView) return;
    if (auto o = _gameView->FindChild(names[*n])) o->SetVisible(!o->visible());
  });
}

void ThemeShiningDiamond::OnGameExit() {
  if (debugHandle_ >= 0) NewSlotEvent::Remove("ttttt", debugHandle_);
  debugHandle_ = -1;
  WithdrawPicks();
  FeatureTaps::WithdrawPopup(kPopup);
  alive_ = std::make_shared<int>(0);
  _respinFeatureStarted = false;
  payoutPending_ = false;
  featureNext_ = nullptr;
  SlotGameTheme<>::OnGameExit();
}

void ThemeShiningDiamond::InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) {
  SlotGameTheme<>::InitSlotCollect(gameView, config, collect);
  _gameView = gameView;
  collect._rewardType = "coin";
  config._realTime = 0.5f;
  config._playeffect = [] { SlotAudio::Inst().PlaySound("collect"); };
  SlotCollectConfig* cfg = &config;
  std::weak_ptr<int> alive = alive_;
  config._onCollectedListener = [this, alive, cfg](Action next) {
    // next must run even when the token is gone, or whoever waits for it would hang.
    if (!alive.lock()) {
      if (next) next();
      return;
    }
    OnMeterFull(cfg, themekit::RunOnce(std::move(next)));
  };
}

void ThemeShiningDiamond::OnMeterFull(SlotCollectConfig* config, Action next) {
  SlotCollect* meter = config ? config->_collect.get() : nullptr;
  if (!meter) {
    if (next) next();
    return;
  }
  SlotAudio::Inst().PlaySound("collect_success");
  // Copied before finish calls ClearProgress; the label there reads _realReward again, for the
  // amount the meter holds after clearing.
  const uint64_t reward = meter->_realReward;
  // Credited before the coins fly, so an exit that drops finish does not cost the player the
  // reward.
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(reward), true);
  SlotUIMaster::Inst().TriggerGold(num::BigInt(reward));
  FeatureStats& stats = FeatureStats::Inst();
  stats.Book(kMeter, "meter payout", num::BigInt(reward));
  stats.Count(kMeter, "payouts");
  // Runs when the last coin lands, or at once without a flight. config is captured as a plain
  // pointer, so it must still exist by then.
  auto finish = Guard([config, reward, next](ThemeShiningDiamond&) {
    TaskTypeController::EndFeatureTirgger(reward);
    config->ClearProgress();
    if (config->_progress && ui::Alive(config->_progress)) config->_progress->TweenValue(0, 1.0);
    if (config->_reward && ui::Alive(config->_reward) && config->_collect)
      config->_reward->SetText(SlotTools::FormatGoldUnit(num::BigInt(config->_collect->_realReward), 2));
    if (next) next();
  });
  if (!config->_reward || !ui::Alive(config->_reward) || !FeatureTaps::OnScreen()) {
    // Nothing to fly from: the meter completes without the flight.
    finish();
    return;
  }
  SlotTools::CreateCoinAction(config->_reward, reward, [finish](bool last) {
    if (last) finish();
  });
}

void ThemeShiningDiamond::InitSlotGame(View gameView, View effectRoot) {
  SlotGameTheme<>::InitSlotGame(gameView, effectRoot);
  if (gameView) _gameView = gameView;
  SlotGame* game = Game();
  featureGameView = gameui::Need<ui::Component>(gameView, "feature");
  if (game && featureGameView) {
    // Emptied first, so a second call does not add the columns again. A column whose view is
    // missing is left out, which is why RollFeature asks each reel for its index and does not go
    // by its place in the list.
    game->_featureReels.clear();
    for (int c = 0; c < kColumns; ++c) {
      View reel = gameui::Need<ui::Component>(featureGameView, fmt::format("reel_feature{}", c + 1));
      if (!reel) continue;
      game->_featureReels.push_back(std::make_shared<SlotReel>(reel, c, static_cast<uint16_t>(kFeatureRows),
                                                               static_cast<uint16_t>(game->_col), false));
    }
    jackpotCoin.clear();
    jackpotLight.clear();
    for (int k = kTrigger; k <= 14; ++k) {
      if (View d = gameui::Need<ui::Component>(featureGameView, fmt::format("diamond{}", k)))
        if (d->numControllers() > 0) d->ControllerAt(0)->SetSelectedPage(std::to_string(k));
      // An entry is added for each count, even if the view lacks the field, so that index k -
      // kTrigger keeps matching jackPotsBet. The lights follow the same order for LightFor.
      jackpotCoin.push_back(gameui::Need<ui::TextField>(featureGameView, fmt::format("coin{}", k)));
      jackpotLight.push_back(Loader(featureGameView, fmt::format("light{}", k)));
    }
    if (game->_featureEffect) game->_featureEffect->Dispose();
    game->_featureEffect = std::make_shared<SlotEffect>();
    game->_featureEffect->Init(gameui::Need<ui::Component>(featureGameView, "effect"), game->_featureReels,
                               game->_effectDef, kFeatureRows, game->_col);
  }
  if (gameView && !ui::Alive(popup_))
    popup_ = SlotTools::CreatePopupWindow(gameId, kPopup, {}, true, false, false);

  SlotSymbolController& symbols = SlotSymbolController::Inst();
  std::weak_ptr<int> alive = alive_;
  symbols._onStandListener = [this, alive](SymbolNode& n) {
    if (!alive.lock() || !_respinFeatureStarted || n.GetSymbol() != kDiamond || n.GetIdx() > 19) return false;
    // The roll decided its landings; the stand only shows the new ones.
    if (std::find(_stickyIdx.begin(), _stickyIdx.end(), n.GetIdx()) == _stickyIdx.end()) return false;
    std::shared_ptr<SlotEffect> effect = FeatureEffect();
    // A cell already stuck is refused, so a diamond held from an earlier roll does not play its
    // sound or stick again.
    if (!effect || effect->GeteStickSyms().count(n.GetIdx())) return false;
    SlotAudio::Inst().PlaySound("reel_piggy_show");
    effect->stickSym = kDiamond;
    effect->StickSymbol(n.GetIdx(), {});
    return true;
  };
  symbols._onHitListener = [this, alive](SymbolNode& n) {
    if (!alive.lock() || !_respinFeatureStarted || n.GetSymbol() != kDiamond) return;
    View c = AsComponent(n.GetRoot());
    // emplace keeps the first node seen for a cell; a later hit on the same cell does not replace
    // it.
    _allStickNodes.emplace(n.GetIdx(), c);
    SelectFirst(c, 1);
    themekit::PlayOnce(Loader(c, "diamond"), "diamond_bouns6");
  };
  symbols._onClearListener = [](SymbolNode& n) {
    if (n.GetSymbol() == kDiamond) themekit::SelectC1(AsComponent(n.GetRoot()), 0);
  };
}

void ThemeShiningDiamond::BindFreeGame(View gameView) {
  // The MainWheel child decides which of the two binders gets the view.
  if (gameView && gameView->FindChild("MainWheel")) {
    SlotGameUI::Inst().BindFreeGameNew(std::move(gameView));
  } else {
    SlotGameTheme<>::BindFreeGame(std::move(gameView));
  }
}

void ThemeShiningDiamond::PlayShowFreeSoundStart() {
  SlotAudio::Inst().PlaySound("popup_freestart");
}

void ThemeShiningDiamond::PlayShowFreeSoundEnd() {
  SlotAudio::Inst().PlaySound("popup_collect");
}

void ThemeShiningDiamond::OnBeforeSpin() {
  SlotGameTheme<>::OnBeforeSpin();
  // EnterRespin resets the other lists itself but not this one. Cells left in it would stay closed
  // to LandDiamonds in the next feature.
  if (SlotGame* game = Game()) game->_occupiedCells.clear();
  _hitCount = 0;
  _stickyIdx.clear();
  _allStickNodes.clear();
  _pickedPigs.clear();
  _pickedCells.clear();
}

void ThemeShiningDiamond::AddStateDigest(std::string& out, uint64_t bet) const {
  const SlotGame* game = Game();
  if (!game) return;
  for (const auto& meter : game->_collects) {
    if (!meter) continue;
    for (const auto& [b, state] : meter->StateByBet()) {
      // A bet never played and a bet found fresh read the same.
      if ((bet != 0 && b != bet) || (state.level == 0 && state.count == 0)) continue;
      out += fmt::format("meter {} bet {}: level {} count {}\n", meter->_type, b, state.level, state.count);
    }
  }
}

// [SECTION] trigger and entry

task::Task<> ThemeShiningDiamond::CollectAniPlay() {
  // Shows each diamond of the main board through the effect layer: the effect cell is made visible
  // and the reel's own node hidden, so the symbol is not drawn twice. Off screen it returns
  // without the 3.3 second wait.
  SlotGame* game = Game();
  if (!game || !FeatureTaps::OnScreen()) co_return;
  SlotEffect& effect = SlotEffect::Inst();
  const SlotEffect::Grid& cells = effect.GetEffectNodes();
  for (int c = 0; c < kColumns; ++c) {
    for (int r = 0; r < kMainRows; ++r) {
      if (static_cast<size_t>(c) >= game->_reels.size() || !game->_reels[static_cast<size_t>(c)]) continue;
      std::shared_ptr<SymbolNode> node = game->_reels[static_cast<size_t>(c)]->GetSymbolNode(r);
      if (!node || node->GetSymbol() != kDiamond) continue;
      if (static_cast<size_t>(c) >= cells.size() ||
          static_cast<size_t>(r) >= cells[static_cast<size_t>(c)].size())
        continue;
      ui::Ptr<ui::Component> cell = cells[static_cast<size_t>(c)][static_cast<size_t>(r)];
      if (!cell) continue;
      cell->SetVisible(true);
      cell->SetAlpha(1);
      node->SetVisible(false);
      effect.SetSkeleton(kDiamond, cell, true);
      effect.SetSkeletonRotate(kDiamond, cell, true);
    }
  }
  co_await task::Millis(3300);
}

void ThemeShiningDiamond::PlayFeatureGame(Action next) {
  // The feature ends the spin itself; without a screen it goes on through this.
  featureNext_ = std::move(next);
  ui::Ptr<ui::Transition> t =
      _gameView && _gameView->numTransitions() > 0 ? _gameView->GetTransition(0) : nullptr;
  // EnterRespin runs either way; the transition only delays it.
  if (t && FeatureTaps::OnScreen()) {
    t->Play(Guard([](ThemeShiningDiamond& th) { th.EnterRespin(); }));
  } else {
    EnterRespin();
  }
}

void ThemeShiningDiamond::EnterRespin() {
  SlotGame* game = Game();
  if (!game) return;
  SlotRespinMaster::Inst().Reset();
  FeatureStats::Inst().Trigger(kFeature);
  FeatureStats::Inst().Count(kFeature, "features started");
  _respinTime = kRespins;
  _hitCount = 0;
  _stickyIdx.clear();
  _allStickNodes.clear();
  _pickedPigs.clear();
  _pickedCells.clear();
  moveupCount = 0;
  lastLight = 0;
  collected_ = false;
  payoutPending_ = false;
  StopDiamondSequence();
  UpdateFeatureJackpot();
  // Taken before the board grows and is written over below: the diamonds of the triggering spin
  // become the first stuck cells.
  std::vector<uint16_t> trigger;
  for (size_t i = 0; i < game->_resultSymbols.size(); ++i)
    if (game->_resultSymbols[i] == kDiamond) trigger.push_back(static_cast<uint16_t>(i));
  if (FeatureTaps::OnScreen() && gameui::Content(popup_)) {
    SlotTools::ShowPopupWindow(popup_, "popup_open", true);
    themekit::SelectC1(gameui::Content(popup_), 0);
    SlotTools::ClosePopupWindow(popup_, false);
  }
  SlotAudio::Inst().PlayMusic("respin", true, true);
  gameui::SelectPage(_gameView, "c1", "feature");
  // Kept for BackToBase, because SetReels puts the feature's reels in their place.
  _mainReels = game->_reels;
  if (FeatureTaps::OnScreen()) game->SetReels(game->_featureReels);
  game->_row = kFeatureRows;
  // Cells are numbered row by row, as column + kColumns * row, so rows added at the end leave the
  // trigger's indices valid. With 5 columns, column 2 of row 1 is cell 7 on either board.
  while (game->_resultSymbols.size() < static_cast<size_t>(kFeatureRows * kColumns))
    game->_resultSymbols.push_back(0);
  for (uint16_t cell : trigger) {
    // A trigger cell is recorded in three places: the placeholder keeps it from reading as a new
    // diamond, _occupiedCells closes it to LandDiamonds, and _stickyIdx counts it for the ladder
    // and the picks.
    game->_resultSymbols[cell] = kPlaceholder;
    game->_occupiedCells[cell] = true;
    _stickyIdx.push_back(cell);
  }
  if (!trigger.empty()) {
    SlotEffect::Inst().isUseFeature = true;
    if (std::shared_ptr<SlotEffect> effect = FeatureEffect()) {
      effect->StickSymbols(trigger, kDiamond);
      for (uint16_t cell : trigger) {
        auto it = effect->GeteStickSyms().find(cell);
        if (it == effect->GeteStickSyms().end() || !it->second) continue;
        View node = AsComponent(it->second->GetRoot());
        SelectFirst(node, 1);
        SetDiamondFirstFrame(node);
      }
    }
    // Must be true before the sequence starts, since PlayDiamondSequence ends the shimmer at once
    // when it is false.
    _respinFeatureStarted = true;
    StartDiamondSequence(trigger);
  } else {
    _respinFeatureStarted = true;
  }
  if (ui::Ptr<ui::SkeletonLoader> mode = Loader(featureGameView, "GameMode")) {
    mode->SetVisible(true);
    themekit::PlayOnce(mode, "spins_3");
  }
  UpdateLight();
  Later(1.0f, [](ThemeShiningDiamond& t) { t.DoRespin(); });
}

// [SECTION] respins

void ThemeShiningDiamond::DoRespin() {
  SlotGame* game = Game();
  if (!game) return;
  // Each call takes one step: with respins left it draws and rolls, and with none it closes the
  // respins and opens the picks. The flag goes down first, so PreReelDoneHandler no longer takes
  // the reel stops that follow.
  if (_respinTime <= 0) {
    _respinFeatureStarted = false;
    StopDiamondSequence();
    StartPick();
    return;
  }
  FeatureStats& stats = FeatureStats::Inst();
  if (_stickyIdx.size() <= kResetBound) {
    // Drawn only while kResetBound or fewer diamonds are stuck. It uses up a number from the
    // global stream, so moving it or changing the test shifts the later results of a seeded run.
    const bool reset = core::EngineRandom::Global().NextFloat() > kResetAbove;
    stats.Histogram(kFeature, "reset draw at 9 stuck or fewer (1 reset)", reset ? 1 : 0);
    if (reset && game->_controller) game->_controller->ResetRespinCount();
  }
  // Shown before the decrement, so the counter includes the respin about to roll: with 2 left it
  // shows 2, and 1 remains afterwards.
  UpdateRespinTimeUI();
  --_respinTime;
  _hitCount = 0;
  if (game->_controller) game->_controller->RandomSymbols(kFeatureRows, game->_resultSymbols);
  SlotEffect::Inst().isUseFeature = true;
  // The landings are settled before the reels move, so the result does not depend on what is
  // shown.
  _hitCount = LandDiamonds();
  stats.Count(kFeature, "respins");
  RollFeature();
}

int ThemeShiningDiamond::LandDiamonds() {
  // Adds the new diamonds to _stickyIdx and _occupiedCells and returns how many there were. With
  // two cells stuck and one new diamond it returns 1, not 3, and a result above 0 makes
  // PreReelDoneHandler refill the respins.
  SlotGame* game = Game();
  if (!game) return 0;
  int landed = 0;
  // A stuck cell is closed to the draw: a diamond drawn on it again would count twice.
  const size_t cells = std::min<size_t>(game->_resultSymbols.size(), kFeatureRows * kColumns);
  for (size_t i = 0; i < cells; ++i) {
    const auto cell = static_cast<uint16_t>(i);
    if (game->_resultSymbols[i] != kDiamond || game->_occupiedCells.count(cell)) continue;
    if (std::find(_stickyIdx.begin(), _stickyIdx.end(), cell) != _stickyIdx.end()) continue;
    ++landed;
    _stickyIdx.push_back(cell);
    game->_occupiedCells[cell] = true;
  }
  return landed;
}

void ThemeShiningDiamond::RollFeature() {
  SlotGame* game = Game();
  std::vector<std::shared_ptr<SlotReel>> reels;
  if (FeatureTaps::OnScreen()) {
    for (const auto& reel : game->_reels)
      if (reel) reels.push_back(reel);
  }
  if (reels.empty()) {
    // Nothing to roll: the roll ends on the next frame as if its reels had stopped.
    SlotTools::LaterCall(0, [] {
      if (SlotGame* g = SlotGame::Inst()) g->OnReelDone();
    });
    return;
  }
  for (size_t i = 0; i < reels.size(); ++i) {
    // The reel's own index gives its column, as the list may have gaps. The clamp keeps the cell
    // number inside a row.
    const int c = std::clamp(reels[i]->GetReelIdx(), 0, kColumns - 1);
    std::vector<uint16_t> syms;
    for (int r = 0; r < kFeatureRows; ++r) {
      const auto cell = static_cast<size_t>(c + kColumns * r);
      syms.push_back(cell < game->_resultSymbols.size() ? game->_resultSymbols[cell] : 0);
    }
    SlotReel::Action stopped;
    // Only the last reel in the list reports its stop, so OnReelDone is called once a roll.
    if (i + 1 == reels.size()) {
      stopped = [] {
        if (SlotGame* g = SlotGame::Inst()) g->OnReelDone();
      };
    }
    reels[i]->Roll(syms, std::move(stopped), false);
  }
}

task::Task<bool> ThemeShiningDiamond::PreReelDoneHandler() {
  // False means that the stop does not belong to the feature; true means that the feature has
  // handled it and taken its next step.
  if (!_respinFeatureStarted) return task::Task<bool>::Ready(false);
  if (_hitCount > 0) {
    SlotAudio::Inst().PlaySound("feature_move");
    // A landing sets the respins back to kRespins and does not add to them: with 1 left, the next
    // DoRespin has the full number again.
    _respinTime = kRespins;
    UpdateLight();
  }
  // Done before DoRespin, so diamonds that just landed join the shimmer for the next roll.
  SyncNewDiamonds();
  DoRespin();
  return task::Task<bool>::Ready(true);
}

void ThemeShiningDiamond::UpdateRespinTimeUI() {
  ui::Ptr<ui::SkeletonLoader> mode = Loader(featureGameView, "GameMode");
  if (!mode) return;
  if (_respinTime <= 0) {
    mode->SetVisible(false);
    return;
  }
  mode->SetVisible(true);
  themekit::PlayOnce(mode, fmt::format("spins_{}", std::min(_respinTime, kRespins)));
}

// [SECTION] ladder and shimmer

void ThemeShiningDiamond::UpdateFeatureJackpot() {
  const uint64_t bet = Bet();
  // Entry k is the prize for kTrigger + k diamonds, worked out as in LadderPrize, so the board and
  // the payout must change together.
  for (size_t k = 0; k < jackpotCoin.size() && k < jackPotsBet.size(); ++k) {
    if (!ui::Alive(jackpotCoin[k])) continue;
    jackpotCoin[k]->SetVar("coin",
                           SlotTools::FormatGoldUnit(
                               num::BigInt(bet * static_cast<uint64_t>(std::max(jackPotsBet[k], 0))), 0, 11));
  }
}

int ThemeShiningDiamond::LightFor(int n, int& lastLight, bool& boardSound) {
  // Returns the index of the light for n diamonds, or -1 below kTrigger; from 15 on it is fixed at
  // 7. boardSound is true only when the count has just become kTrigger: a second call with the
  // same n finds it in lastLight and stays silent.
  boardSound = false;
  if (n >= 15) {
    lastLight = n;
    return 7;
  }
  if (n != lastLight) {
    lastLight = n;
    boardSound = n == kTrigger;
  }
  return n >= kTrigger ? n - kTrigger : -1;
}

void ThemeShiningDiamond::UpdateLight() {
  // Move-ups count like stuck diamonds here, though they hold no cell.
  const int n = static_cast<int>(_stickyIdx.size()) + moveupCount;
  // All the lights stop first, so at most one is lit afterwards.
  for (const auto& light : jackpotLight)
    StopLoader(light);
  bool sound = false;
  const int chosen = LightFor(n, lastLight, sound);
  if (sound) SlotAudio::Inst().PlaySound("feature_board");
  if (chosen >= 0 && static_cast<size_t>(chosen) < jackpotLight.size())
    themekit::PlayLoop(jackpotLight[static_cast<size_t>(chosen)], "ui_progress2");
}

void ThemeShiningDiamond::SetDiamondFirstFrame(const View& node) const {
  ui::Ptr<ui::SkeletonLoader> d = Loader(node, "diamond");
  if (ui::Alive(d)) SkeletonLoaderExtend::SetFirstFrame(d->statePtr(), "diamond_bouns2");
}

void ThemeShiningDiamond::StartDiamondSequence(const std::vector<uint16_t>& cells) {
  StopDiamondSequence();
  if (!FeatureTaps::OnScreen()) return;
  _diamondSequence = cells;
  // A stream of the engine's own, never the clock: a seeded run shimmers the same.
  core::Prng& rng = core::EngineRandom::Shuffle();
  // Shuffles from the end. With three cells, i = 3 swaps slot 2 with one of slots 0 to 2, then i =
  // 2 swaps slot 1 with slot 0 or 1. This needs NextInt to leave out its upper bound, as i is one
  // past the slot being filled.
  for (size_t i = _diamondSequence.size(); i >= 2; --i) {
    const size_t j = static_cast<size_t>(rng.NextInt(0, static_cast<int>(i)));
    std::swap(_diamondSequence[i - 1], _diamondSequence[j]);
  }
  for (uint16_t cell : _diamondSequence)
    SetDiamondFirstFrame(NodeOf(cell));
  _diamondSequenceRunning = true;
  PlayDiamondSequence(0);
}

void ThemeShiningDiamond::SyncNewDiamonds() {
  // Appends the diamonds that have got a node since the sequence began. They go to the end, so
  // positions already handed to a pending callback stay valid.
  if (!_diamondSequenceRunning) return;
  for (const auto& [cell, node] : _allStickNodes) {
    if (std::find(_diamondSequence.begin(), _diamondSequence.end(), cell) != _diamondSequence.end()) continue;
    SetDiamondFirstFrame(node);
    _diamondSequence.push_back(cell);
  }
}

void ThemeShiningDiamond::PlayDiamondSequence(size_t p) {
  // Plays one diamond's shimmer and comes back with the next position when the animation ends, so
  // the diamonds take turns. The chain stops when the sequence is stopped or the respins are over.
  if (!_diamondSequenceRunning || _diamondSequence.empty()) return;
  if (!_respinFeatureStarted) {
    _diamondSequenceRunning = false;
    return;
  }
  if (p > 0 && p - 1 < _diamondSequence.size()) SetDiamondFirstFrame(NodeOf(_diamondSequence[p - 1]));
  SyncNewDiamonds();
  p %= _diamondSequence.size();
  // Fixed before the animation starts. With three cells, position 2 leads to 0; a diamond added
  // meanwhile at position 3 gets its turn in the following round.
  const size_t next = (p + 1) % _diamondSequence.size();
  ui::Ptr<ui::SkeletonLoader> d = Loader(NodeOf(_diamondSequence[p]), "diamond");
  if (!ui::Alive(d)) {
    // Nothing to shimmer here: the next one on the next frame, never in place.
    Later(0.1f, [next](ThemeShiningDiamond& t) { t.PlayDiamondSequence(next); });
    return;
  }
  themekit::PlayOnce(d, "diamond_bouns2",
                     Guard([next](ThemeShiningDiamond& t) { t.PlayDiamondSequence(next); }));
}

void ThemeShiningDiamond::StopDiamondSequence() {
  // A shimmer callback still pending finds this false and ends the chain.
  _diamondSequenceRunning = false;
  for (uint16_t cell : _diamondSequence)
    SetDiamondFirstFrame(NodeOf(cell));
  _diamondSequence.clear();
}

// [SECTION] picks

std::vector<uint16_t> ThemeShiningDiamond::Pickable() const {
  // Keeps the order in which the cells stuck, trigger cells first. Off-screen picks follow this
  // order.
  std::vector<uint16_t> out;
  for (uint16_t cell : _stickyIdx)
    if (!_pickedCells.count(cell)) out.push_back(cell);
  return out;
}

void ThemeShiningDiamond::UpdatePickTimeUI() {
  // Caps the stored number too, not only the one shown.
  _pickTime = std::min(_pickTime, kPicks);
  ui::Ptr<ui::SkeletonLoader> mode = Loader(featureGameView, "GameMode");
  if (!mode) return;
  if (_pickTime <= 0) {
    mode->SetVisible(false);
    return;
  }
  mode->SetVisible(true);
  themekit::PlayOnce(mode, fmt::format("picks_{}", _pickTime));
}

void ThemeShiningDiamond::OfferPicks() {
  // Taking back the old offers first keeps a path from being offered twice.
  WithdrawPicks();
  for (uint16_t cell : Pickable()) {
    View v = NodeOf(cell);
    if (!ui::Alive(v)) continue;
    // Kept as text, so the offer can be withdrawn even after the node has gone.
    std::string path = ui::Query::PathOf(*v);
    BotChoices::Inst().Add(path);
    offered_.push_back(std::move(path));
  }
}

void ThemeShiningDiamond::WithdrawPicks() {
  for (const std::string& path : offered_)
    BotChoices::Inst().Withdraw(path);
  offered_.clear();
}

void ThemeShiningDiamond::StartPick() {
  _isPickAnimPlaying = false;
  _pickTime = kPicks;
  _pickCount = 0;
  _pickedPigs.clear();
  _pickedCells.clear();
  lastLight = 0;
  // Set before the first pick, so a MOVEUP found later raises the ladder count but not the number
  // of picks allowed.
  pickLimit = static_cast<int>(_stickyIdx.size()) + moveupCount;
  // PickCell, OnPickComplete and OnRespinEnd do nothing until this is true.
  payoutPending_ = true;
  FeatureStats::Inst().Histogram(kFeature, "diamonds per feature", pickLimit);
  std::shared_ptr<SlotEffect> effect = FeatureEffect();
  if (!effect) {
    // Nobody taps: the first diamond still untapped is taken each time.
    while (_pickTime > 0 && _pickCount < pickLimit && !Pickable().empty()) {
      // A refused cell stays pickable and would come up first again, so without the break the loop
      // would not end.
      if (!PickCell(Pickable().front())) break;
    }
    OnPickComplete();
    return;
  }
  SlotSymbolController& symbols = SlotSymbolController::Inst();
  std::weak_ptr<int> alive = alive_;
  symbols._onClickableListener = [this, alive](SymbolNode& n) {
    if (!alive.lock() || n.GetSymbol() != kDiamond) return;
    View c = AsComponent(n.GetRoot());
    gameui::SelectPage(c, "c1", "feature");
    _allStickNodes.emplace(n.GetIdx(), c);
  };
  symbols._onClickListener = [this, alive](SymbolNode& n) {
    if (alive.lock() && n.GetSymbol() == kDiamond) PickCell(n.GetIdx());
  };
  effect->StartPick();
  UpdatePickTimeUI();
  SlotAudio::Inst().PlaySound("respin_choose", {},
                              [](audio::Source*) { SlotAudio::Inst().PlaySound("feature_mark"); });
  bool tappable = false;
  // One live node is enough for the game to go on. With none, no tap could end the picks.
  for (uint16_t cell : _stickyIdx)
    tappable = tappable || ui::Alive(NodeOf(cell));
  if (!tappable) {
    core::Log::Errorf("{}: the pick game has nothing to tap (no \"GameCoin\"); it goes to the payout",
                      gameId);
    effect->StopPick();
    Later(0.5f, [](ThemeShiningDiamond& t) { t.OnPickComplete(); });
    return;
  }
  OfferPicks();
}

bool ThemeShiningDiamond::PickCell(uint16_t cell) {
  // The refusals come before a pick is spent: no payout open, a reveal still playing, no picks
  // left, or a cell that is already picked or holds no stuck diamond.
  if (!payoutPending_ || _isPickAnimPlaying || _pickTime <= 0 || _pickedCells.count(cell) ||
      std::find(_stickyIdx.begin(), _stickyIdx.end(), cell) == _stickyIdx.end())
    return false;
  SlotPigController& planner = SlotPigController::Inst();
  if (!planner.GetPig(cell)) return false;
  SlotAudio::Inst().PlaySound("feature_break");
  ++_pickCount;
  _pickTime = std::max(_pickTime - 1, 0);
  // The planner gets the number of picks left after this one, before the cell's own extra picks
  // are added.
  SlotPigIcon& icon = *planner.Pick(cell, _pickTime);
  FeatureStats& stats = FeatureStats::Inst();
  stats.Histogram(kFeature,
                  fmt::format("pick {} kind (0 coin 1 diamond 2 moveup 3 pick1 4 pick2)", _pickCount),
                  static_cast<int64_t>(icon.type));
  // The kind's effect is decided at the tap; the reveal only shows it.
  if (icon.type == PIGTYPE::MOVEUP) ++moveupCount;
  // With 1 pick left, a PICK2 tap goes from 1 to 0 and then up to 2, or to kPicks if that is
  // lower.
  if (icon.type == PIGTYPE::PICK1) _pickTime = std::min(_pickTime + 1, kPicks);
  if (icon.type == PIGTYPE::PICK2) _pickTime = std::min(_pickTime + 2, kPicks);
  // Only the address is kept, so the planner's icon must stay in place until OnRespinEnd has added
  // up the coins.
  _pickedPigs.push_back(&icon);
  _pickedCells.insert(cell);
  // Off screen there is no reveal to clear _isPickAnimPlaying. Setting it would make PickCell
  // refuse the next pick in StartPick's loop.
  if (!FeatureEffect()) return true;
  _isPickAnimPlaying = true;
  RevealPick(cell, icon);
  return true;
}

void ThemeShiningDiamond::RevealPick(uint16_t cell, const SlotPigIcon& icon) {
  // Shows the pick in steps: the diamond opens, a MOVEUP or an extra pick plays an animation of
  // its own, then the coin appears and PickFinished goes on. PickCell has already changed the
  // counts; here they are only drawn.
  View node = NodeOf(cell);
  if (auto feature = gameui::Opt<ui::Object>(node, "feature")) feature->SetVisible(false);
  const SlotPigIcon* pig = &icon;
  std::weak_ptr<ui::Component> weak = node;
  auto finish = Guard([pig, weak](ThemeShiningDiamond& t) {
    t.SetCoin(weak.lock(), *pig, false);
    // Going on needs all three: a pick left, the limit not reached, and a diamond still closed.
    t.PickFinished(t._pickTime > 0 && t._pickCount < t.pickLimit && !t.Pickable().empty());
  });
  auto revealed = Guard([pig, weak, finish](ThemeShiningDiamond& t) {
    t.UpdatePickTimeUI();
    // Paused while the result plays out; PickFinished resumes the picks if there are more.
    if (std::shared_ptr<SlotEffect> effect = t.FeatureEffect()) effect->PausePick(true);
    t.WithdrawPicks();
    View n = weak.lock();
    const PIGTYPE type = pig->type;
    if (type == PIGTYPE::COIN || type == PIGTYPE::DIAMOND) {
      finish();
      return;
    }
    gameui::SelectPage(n, "c1",
                       type == PIGTYPE::MOVEUP  ? "moveup"
                       : type == PIGTYPE::PICK1 ? "pick1"
                                                : "pick2");
    if (type == PIGTYPE::MOVEUP) {
      if (n && n->numTransitions() > 1) n->GetTransition(1)->Play();
    } else {
      SlotAudio::Inst().PlaySound("pick_add");
    }
    ui::Ptr<ui::SkeletonLoader> n4 = Loader(n, "n4");
    themekit::PlayOnce(n4, "diamond_bouns1", t.Guard([type, finish](ThemeShiningDiamond& t2) {
      if (type == PIGTYPE::MOVEUP) {
        t2.UpdateLight();
      } else {
        t2.UpdatePickTimeUI();
        SlotAudio::Inst().PlaySoundLong("feature_feedback");
      }
      finish();
    }));
    // The double speed is set on the current track entry, so this has to come after PlayOnce has
    // started the animation.
    if (ui::Alive(n4) && n4->statePtr())
      if (anim::TrackEntryPtr e = n4->statePtr()->Current(0)) e->timeScale = 2.0f;
  });
  themekit::PlayOnce(Loader(node, "diamond"), "diamond_bouns7", revealed);
}

void ThemeShiningDiamond::PickFinished(bool more) {
  // Cleared before the picks are offered again, since PickCell refuses a tap while it is set.
  _isPickAnimPlaying = false;
  std::shared_ptr<SlotEffect> effect = FeatureEffect();
  if (more) {
    if (effect) effect->PausePick(false);
    OfferPicks();
    return;
  }
  if (effect) effect->StopPick();
  WithdrawPicks();
  Later(0.5f, [](ThemeShiningDiamond& t) { t.OnPickComplete(); });
}

// [SECTION] payout

void ThemeShiningDiamond::OnPickComplete() {
  if (!payoutPending_) return;
  SlotAudio::Inst().PlaySound("respin_choose_finish");
  SlotPigController& planner = SlotPigController::Inst();
  // The diamonds left closed are shown in grey with their coins. They are not in _pickedPigs, so
  // they add nothing to the payout.
  for (uint16_t cell : Pickable()) {
    SlotPigIcon* icon = planner.Pick(cell, -1);
    if (icon) SetCoin(NodeOf(cell), *icon, true);
  }
  planner.Sort(_pickedPigs);
  // Cell and coin are copied in sorted order, which is the order of payment, so the delayed calls
  // below need no pointer into the planner.
  std::vector<std::pair<uint16_t, uint64_t>> pays;
  for (const SlotPigIcon* p : _pickedPigs)
    if (p) pays.emplace_back(p->idx, p->coin);
  auto pay = [](ThemeShiningDiamond& t, uint16_t cell, uint64_t coin) {
    ui::Ptr<ui::SkeletonLoader> n13 = Loader(t.NodeOf(cell), "n13");
    themekit::Show(n13, true);
    std::weak_ptr<ui::SkeletonLoader> weak = n13;
    themekit::PlayOnce(n13, "blast", [weak] { themekit::Show(weak.lock(), false); });
    FeatureStats::Inst().Book(kFeature, "picks", num::BigInt(coin));
    // Each pick enters the reward here, which is why Collect adds only the ladder.
    if (SlotGame* game = Game()) game->UpdateReward(coin, true);
    SlotUIMaster::Inst().Trigger(SlotUIMSG::STEP_WIN, std::any(coin));
    SlotAudio::Inst().PlaySoundLong("feature_result");
  };
  if (pays.empty()) {
    OnRespinEnd();
    return;
  }
  if (!FeatureTaps::OnScreen()) {
    // With no delays the picks are paid in this call and OnRespinEnd follows directly.
    for (const auto& [cell, coin] : pays)
      pay(*this, cell, coin);
    OnRespinEnd();
    return;
  }
  for (size_t i = 0; i < pays.size(); ++i) {
    const uint16_t cell = pays[i].first;
    const uint64_t coin = pays[i].second;
    const bool last = i + 1 == pays.size();
    // One payment a second: three picks pay at 1, 2 and 3 seconds, and OnRespinEnd follows at 3.5.
    Later(static_cast<float>(i + 1), [pay, cell, coin, last](ThemeShiningDiamond& t) {
      pay(t, cell, coin);
      if (last) t.Later(0.5f, [](ThemeShiningDiamond& t2) { t2.OnRespinEnd(); });
    });
  }
}

void ThemeShiningDiamond::OnRespinEnd() {
  // Also the engine's respin-end hook: only a pick game that paid its picks goes on.
  if (!payoutPending_) return;
  // Cleared at once, so another call of the hook does not pay the ladder again.
  payoutPending_ = false;
  _respinFeatureStarted = false;
  _allStickNodes.clear();
  // Move-ups found among the picks count now: 9 stuck diamonds and 2 move-ups are 11 on the
  // ladder.
  const int diamonds = static_cast<int>(_stickyIdx.size()) + moveupCount;
  uint64_t sum = 0;
  for (const SlotPigIcon* p : _pickedPigs)
    if (p) sum += p->coin;
  ladderCoin_ = LadderPrize(diamonds, Bet());
  total_ = ladderCoin_ + sum;
  FeatureStats::Inst().Histogram(kFeature, "ladder rung (diamonds, 14 for more)", std::min(diamonds, 14));
  collected_ = false;
  ui::Ptr<ui::Component> content = FeatureTaps::OnScreen() ? gameui::Content(popup_) : nullptr;
  // With no popup there is no button to wait for, so the ladder is collected directly.
  if (!content) {
    Collect();
    return;
  }
  Later(0.5f, [sum, diamonds](ThemeShiningDiamond& t) {
    ui::Ptr<ui::Component> c = gameui::Content(t.popup_);
    auto collect = c ? gameui::Need<ui::Button>(c, "collect") : nullptr;
    if (!collect) {
      core::Log::Errorf("{}: \"{}\" has no collect; the feature ends without it", t.gameId, kPopup);
      t.Collect();
      return;
    }
    SlotTools::ShowPopupWindow(t.popup_, "", true);
    SlotAudio::Inst().PlaySoundLong("popup_collect");
    themekit::SelectC1(c, 1);
    gameui::SetText(gameui::Need<ui::TextField>(c, "free_win_gold"), gameui::CoinText(sum));
    gameui::SetText(gameui::Need<ui::TextField>(c, "free_win_gold1"), gameui::CoinText(t.ladderCoin_));
    // The page is named after the count, which is capped for this display alone: 25 diamonds show
    // as 23.
    if (View num = gameui::Need<ui::Component>(c, "diamond_num"); num && num->numControllers() > 0)
      num->ControllerAt(0)->SetSelectedPage(std::to_string(std::clamp(diamonds, kTrigger, 23)));
    themekit::OfferOnce(collect, t.Guard([](ThemeShiningDiamond& t2) { t2.Collect(); }));
  });
}

void ThemeShiningDiamond::Collect() {
  // The prize is paid once, however often this is called.
  if (collected_) return;
  collected_ = true;
  FeatureTaps::WithdrawPopup(kPopup);
  FeatureStats::Inst().Book(kFeature, "ladder", num::BigInt(ladderCoin_));
  // Picks of 300 and a ladder of 500 add only 500 here, as the 300 are already in, while the win
  // shown next is 800.
  if (SlotGame* game = Game()) game->UpdateReward(ladderCoin_, true);
  if (ui::Alive(popup_) && popup_->showing()) SlotTools::ClosePopupWindow(popup_, false);
  SlotUIMaster::Inst().TriggerWin(total_, Guard([](ThemeShiningDiamond& t) { t.BackToBase(); }), true);
}

void ThemeShiningDiamond::BackToBase() {
  SlotGame* game = Game();
  if (std::shared_ptr<SlotEffect> effect = FeatureEffect()) effect->ClearStickSymbols();
  if (game) {
    // Undoes what EnterRespin did to the board: the row count goes back, the added rows are cut
    // from the result, and the saved reels return.
    game->_row = kMainRows;
    if (game->_resultSymbols.size() > static_cast<size_t>(kMainRows * kColumns))
      game->_resultSymbols.resize(static_cast<size_t>(kMainRows * kColumns));
    if (!_mainReels.empty()) game->SetReels(_mainReels);
    game->_occupiedCells.clear();
  }
  _mainReels.clear();
  SlotEffect::Inst().isUseFeature = false;
  gameui::SelectPage(_gameView, "c1", "normal");
  FeatureStats::Inst().Count(kFeature, "features ended");
  SlotAudio::Inst().PlayMusic("bg", true, true);
  TaskTypeController::EndFeatureTirgger(total_);
  // The spin goes on through the engine's continuation, once this feature's
  // calls have returned: it ends the way every spin does, also without a
  // bottom bar to answer a respin end.
  Action next = std::move(featureNext_);
  featureNext_ = nullptr;
  // Not wrapped in Guard, so the spin still goes on if the theme exits before this call is due.
  SlotTools::LaterCall(0, [next] {
    if (next) next();
  });
}
