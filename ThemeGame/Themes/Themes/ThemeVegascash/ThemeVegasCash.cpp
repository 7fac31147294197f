/*
 * Prepares the theme and runs the coin feature up to its first respin. PlayFeatureGame draws the
 * coin cap, fixes the jackpot values and shows the start popup; two seconds later the view's
 * transition swaps in the board, and StartRespinGame follows. SpawnDifRespin and
 * GetJackpotControllerIndex both read the values UpdateCoin stored, so UpdateCoin has to run
 * before the first coin of a feature is drawn. Delayed steps hold the weak token of life() and do
 * nothing once it has expired.
 */
#include "ThemeGame/Themes/Themes/ThemeVegascash/ThemeVegasCash.h"

#include <algorithm>
#include <any>
#include <memory>
#include <utility>

#include "SlotCore/Helper/NumberHelper.h"
#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotReel/ResetableSymbol.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/anim/SkeletonState.h"
#include "platform/core/Log.h"
#include "platform/task/Awaitables.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

// [SECTION] hooks

ThemeVegasCash::ThemeVegasCash() {
  member.columns = kColumns;
  member.rows = kRows;
  member.coinSymbol = respinSym;
  member.coinFrame = kCoinFrame;
  member.respins = 3;
  member.grandCoins = 0;
  member.feature = "coin respin";
  // CollectCoins passes a name's index in this list to AddJackpotToLedger. The order differs from
  // kLabelPages: "major" is index 1 here but label page 3, so the two numbers must not be mixed.
  jackpotName = {"mini", "major", "minor", "grand"};
  _animsList = gameModeList;
}

void ThemeVegasCash::OnGameLoad() {
  ThemeCoinBoard::OnGameLoad();
  IsPlayFeatureGame = true;
  SlotExcludeFeature::Inst().AddSym(12, SlotGameType::FREE_GAME);
  SlotExcludeFeature::Inst().AddSym(13, SlotGameType::FREE_GAME);
}

void ThemeVegasCash::InitSlotGame(View gameView, View effectRoot) {
  ThemeCoinBoard::InitSlotGame(gameView, std::move(effectRoot));
  SlotEffect::Inst().SetSkeletonScale(ui::Vec2{0.111f, 0.111f});
  // The banner's loader carries the banner's name here.
  gameCoin_ =
      gameMode_ ? std::dynamic_pointer_cast<ui::SkeletonLoader>(gameMode_->FindChild("GameMode")) : nullptr;
  if (!gameCoin_) Missing("GameMode/GameMode");
  trans_ = gameView && gameView->numTransitions() > 0 ? gameView->TransitionAt(0) : nullptr;
  viewPage_ = gameView && gameView->numControllers() > 0 ? gameView->ControllerAt(0) : nullptr;
}

void ThemeVegasCash::OnGameExit() {
  ThemeCoinBoard::OnGameExit();
  // Going through pointers lets reset() clear the members themselves. A window is closed before it
  // is disposed, and one no longer alive is only dropped.
  for (ui::Ptr<ui::Window>* popup : {&endPopup_, &jackpotPopup_}) {
    if (ui::Alive(*popup)) {
      SlotTools::ClosePopupWindow(*popup, false);
      (*popup)->Dispose();
    }
    popup->reset();
  }
}

task::Task<> ThemeVegasCash::CollectAniPlay() {
  SlotGame* game = SlotGame::Inst();
  // The free games play on three reels, so the loop also stops at the real reel count.
  for (int32_t c = 0; game && c < kColumns && static_cast<size_t>(c) < game->_reels.size(); ++c) {
    if (!game->_reels[static_cast<size_t>(c)]) continue;
    for (int32_t r = 0; r < kRows; ++r) {
      std::shared_ptr<SymbolNode> node = game->_reels[static_cast<size_t>(c)]->GetSymbolNode(r);
      ResetableSymbol* s = FirstSymbol(c, r);
      ui::Ptr<ui::SkeletonLoader> state = CellState(s);
      if (!node || node->GetSymbol() != respinSym || !state) continue;
      // The callback may run after the cell is gone, so it holds weak references and checks both
      // objects before touching them.
      std::weak_ptr<ui::Object> picture = s->_symbol;
      std::weak_ptr<ui::SkeletonLoader> weakState = state;
      if (ui::Alive(s->_symbol)) s->_symbol->SetVisible(false);
      // The slower speed stays on the skeleton, so the callback sets it back to 1 before hiding
      // the clip.
      if (anim::SkeletonState* st = state->statePtr()) st->timeScale = 0.5f;
      SkeletonLoaderExtend::SafelyPlayMultiTimes(state, "Vegas_coin1", 3, [picture, weakState] {
        if (auto p = picture.lock(); ui::Alive(p)) p->SetVisible(true);
        if (auto st = weakState.lock(); ui::Alive(st)) {
          if (anim::SkeletonState* sk = st->statePtr()) sk->timeScale = 1;
          st->SetVisible(false);
        }
      });
    }
  }
  // The wait is a fixed three seconds, not tied to the end of the clips, and it runs even when no
  // coin is on the reels.
  co_await task::Millis(3000);
}

void ThemeVegasCash::PlayFeatureGame(Action nextAction) {
  if (!gameView_) {
    // The board's cells are the screen's: without it the trigger ends unplayed
    // (the simulator plays this theme with its screen).
    Missing("game view; the coin board cannot play without the game screen");
    if (nextAction) nextAction();
    return;
  }
  SetRespinSymCount();
  UpdateCoin();
  FeatureStats& stats = FeatureStats::Inst();
  stats.Trigger(member.feature);
  stats.Histogram(member.feature, "coin cap", respinCount);
  // Shown at 0 too: a plain coin landing on a jackpot's value is rare.
  stats.Count(member.feature, "plain coins equal to a jackpot", 0);
  SlotAudio::Inst().PlayMusic("respin", true, true);
  // The engine's continuation runs once, whatever ends the feature.
  auto once = std::make_shared<Action>(std::move(nextAction));
  // Copies of this function share the one stored action. The exchange empties it before the call,
  // so a second call, even from inside the first, does nothing.
  featureNextAction = [once] {
    if (Action next = std::exchange(*once, nullptr)) next();
  };
  hasGrand = false;
  if (gameMode_) gameMode_->SetVisible(true);
  SlotRespinMaster::Inst().StartRespin();
  ui::Ptr<ui::Component> popup = endPopup_ ? endPopup_->content() : nullptr;
  // The same window serves both ends of the feature: page 0 is the start, page 1 the result shown
  // by ShowPopupRespinEnd.
  if (popup && popup->numControllers() > 0) popup->ControllerAt(0)->SetSelectedIndex(0);
  if (popup) {
    SlotTools::ShowPopupWindow(endPopup_, "popup_open", true);
  } else {
    Missing(endPopupName_);
  }
  std::weak_ptr<int> token = life();
  SlotTools::LaterCall(2.0f, [this, token] {
    if (token.expired()) return;
    if (endPopup_) SlotTools::ClosePopupWindow(endPopup_, false);
    // The swap to the board: SetRespinReel has to come before StartRespinGame, with or without a
    // transition. That is why the branch without one calls mid() and then shown() directly.
    auto mid = [this, token] {
      if (token.expired()) return;
      if (viewPage_) viewPage_->SetSelectedIndex(2);
      SetRespinReel();
      SetCoinText();
    };
    auto shown = [this, token] {
      if (!token.expired()) StartRespinGame();
    };
    if (!trans_) {
      Missing("the game view's first transition");
      mid();
      shown();
      return;
    }
    // The hook is set before Play so that it is in place when the transition reaches "Mid".
    trans_->SetHook("Mid", mid);
    trans_->Play(shown);
  });
}

SlotGameTheme<>::View ThemeVegasCash::ReelHolder() const {
  if (!gameView_) return nullptr;
  if (auto holder = std::dynamic_pointer_cast<ui::Component>(gameView_->FindChild("main_reel")))
    return holder;
  return gameView_;
}

// [SECTION] the feature's draws

void ThemeVegasCash::SetRespinSymCount() {
  int32_t total = 0;
  for (const auto& [cap, weight] : kCapWeights)
    total += weight;
  const int32_t r = SlotRandom::GetSlotRandom(total);
  int32_t sum = 0;
  // A running sum picks the cap. The weights add up to 100; with r = 20 the sums 5, 10 and 20 are
  // not above r, 45 is, so the cap is 10. The strict comparison keeps an entry of weight 0 from
  // winning, as it never raises the sum.
  for (const auto& [cap, weight] : kCapWeights) {
    sum += weight;
    if (sum > r) {
      respinCount = cap;
      return;
    }
  }
  respinCount = kCapWeights.back().first;
}

void ThemeVegasCash::UpdateCoin() {
  jackpotCoin.clear();
  SlotGame* game = SlotGame::Inst();
  for (const std::string& name : jackpotName) {
    std::shared_ptr<SlotJackpot> jackpot = game ? game->GetJackpot(name) : nullptr;
    if (!jackpot) {
      core::Log::Errorf("{}: the data has no \"{}\" jackpot; its coins count 0", gameId, name);
      jackpotCoin[name] = 0;
      continue;
    }
    // Read once per feature: landed coins are recognised by comparing their value with this one,
    // so it must not move while the board is in play.
    jackpotCoin[name] = jackpot->ClickCoins(name, false, false, true);
  }
}

ThemeVegasCash::Coin ThemeVegasCash::SpawnDifRespin() const {
  const float r = SlotRandom::GetSlotRandom();
  if (!hasGrand) {
    // The thresholds are cumulative and must stay ascending. For example r = 0.003 is above 0.001
    // but not above 0.005, so it gives "major". That leaves about 0.1% grand, 0.4% major, 0.5%
    // minor, 4% mini and 95% plain coins. Once hasGrand is set by any landed jackpot, not just the
    // grand, this loop is skipped.
    for (const auto& [threshold, name] : kJackpotThresholds) {
      if (r > threshold) continue;
      auto it = jackpotCoin.find(name);
      return Coin{name, it == jackpotCoin.end() ? 0 : it->second};
    }
  }
  return Coin{"coin", NumberHelper::GetRandomCoin(SlotRespinMaster::Inst()._bet)};
}

std::string ThemeVegasCash::GetJackpotControllerIndex(uint64_t gold) const {
  for (const char* name : {"grand", "minor", "major", "mini"}) {
    auto it = jackpotCoin.find(name);
    // A missing jackpot counts 0: no coin is taken for it.
    if (it != jackpotCoin.end() && it->second != 0 && it->second == gold) return name;
  }
  return "coin";
}

bool ThemeVegasCash::IsJackpot(std::string_view name) {
  return name == "mini" || name == "minor" || name == "major" || name == "grand";
}

int ThemeVegasCash::LabelPage(std::string_view label) {
  // The comparison is by text, and an unknown label falls back to page 0, the plain coin.
  auto it = std::find(kLabelPages.begin(), kLabelPages.end(), label);
  return it == kLabelPages.end() ? 0 : static_cast<int>(it - kLabelPages.begin());
}
