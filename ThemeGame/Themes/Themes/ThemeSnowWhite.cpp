/*
 * Runs a line slot whose balls feed a bingo card kept per bet. Loading registers the ball with the
 * coin and card features under one shared value table, and setting up the view ties the card to
 * its lights and board. From then on `_currentBet` decides which card is in play: a bet report
 * swaps it, each outcome saves it, and leaving the game saves it once more. While `_currentBet` is
 * 0 no bet has been reported, so an outcome is saved under the game's own bet and leaving saves
 * nothing.
 */
#include "ThemeGame/Themes/Themes/ThemeSnowWhite.h"

#include <utility>

#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "ThemeGame/GameUI/GameUILinks.h"
#include "ThemeGame/SlotBingoFeature/SlotBingoBoard.h"
#include "ThemeGame/SlotBingoFeature/SlotBingoFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotCoinFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotStickyFeature.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "ThemeGame/Themes/Themes/BingoCardThemes.h"
#include "ThemeGame/Themes/Themes/FeatureTaps.h"
#include "platform/core/Log.h"
#include "platform/ui/Component.h"

const std::vector<float>& ThemeSnowWhite::BallTable() {
  // The eight chances add up to 1 and the multiples average 0.852 of the bet. 2.5 stands twice, so
  // it comes with 0.04 + 0.01 = 0.05.
  static const std::vector<float> table{0.29f, 0.1f, 0.24f, 0.2f, 0.18f, 0.5f, 0.1f,  1.0f,
                                        0.1f,  3.0f, 0.04f, 4.0f, 0.04f, 2.5f, 0.01f, 2.5f};
  return table;
}

void ThemeSnowWhite::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  bingocard::RegisterCentreWild();
  const int32_t types =
      static_cast<int32_t>(SlotGameType::MAIN_GAME) | static_cast<int32_t>(SlotGameType::FREE_GAME);
  SlotExcludeFeature::Inst().AddSym(game->_WILD, types);
  SlotExcludeFeature::Inst().AddSym(kBall, types);
  // One vector goes to both features, so they draw from the same table.
  values_ = std::make_shared<std::vector<float>>(BallTable());
  SlotCoinFeature::Inst().AddSymbol(kBall, values_);
  SlotBingoFeature& card = SlotBingoFeature::Inst();
  card.AddSym(kBall, values_);
  game->_hasBingoFeature = card.Start(gameId);
  _currentBet = 0;
  // Without a running card, neither route for bet reports is connected.
  if (!game->_hasBingoFeature) return;
  card.betSwap = [this](uint64_t bet) { OnBetChanged(bet); };
  for (auto& row : GameUILinks::Inst().betReactions) {
    if (row.themeClass != "ThemeSnowWhite") continue;
    // The rows belong to a singleton, so these lambdas capture nothing and find the theme through
    // their argument.
    row.matches = [](GameUILinks::Theme& t) { return dynamic_cast<ThemeSnowWhite*>(&t) != nullptr; };
    row.react = [](GameUILinks::Theme& t, uint64_t bet) {
      if (auto* theme = dynamic_cast<ThemeSnowWhite*>(&t)) theme->OnBetChanged(bet);
    };
  }
}

void ThemeSnowWhite::InitSlotGame(View gameView, View effectRoot) {
  SlotGameTheme<>::InitSlotGame(gameView, std::move(effectRoot));
  SlotEffect::Inst().SetParticleScale({1, 1.1f});
  View mainWheel =
      gameView ? std::dynamic_pointer_cast<ui::Component>(gameView->FindChild("MainWheel")) : nullptr;
  View wheelBg =
      mainWheel ? std::dynamic_pointer_cast<ui::Component>(mainWheel->FindChild("Wheel_Bg")) : nullptr;
  if (!wheelBg) {
    core::Log::Warningf(
        "{}: no \"Wheel_Bg\" under \"MainWheel\"; the sticky images are looked up in \"MainWheel\"", gameId);
    wheelBg = mainWheel;
  }
  stickys = bingocard::FindLights(wheelBg, "effect_", false);
  SlotUIMaster::Inst().BindUI(SlotUIMSG::STICK_BOARD_CELL, [this](const std::any& payload, SlotNextAction) {
    int index = 0;
    bool yes = false;
    if (bingocard::LightOf(payload, index, yes)) StickNotify(index, yes);
  });
  if (mainWheel) {
    SlotBingoBoard::Inst().Init(mainWheel);
  } else {
    core::Log::Errorf("{}: the game view has no \"MainWheel\"; the card shows nowhere", gameId);
  }
}

void ThemeSnowWhite::StickNotify(int index, bool yes) {
  // The index comes from an event payload, and a light may be null; both cases are ignored.
  if (index < 0 || static_cast<size_t>(index) >= stickys.size() || !stickys[static_cast<size_t>(index)])
    return;
  stickys[static_cast<size_t>(index)]->SetVisible(yes);
}

void ThemeSnowWhite::RefreshBingoUI() {
  bingocard::RefreshBingoUI();
}

void ThemeSnowWhite::OnBetChanged(uint64_t newBet) {
  if (newBet == _currentBet || !SlotBingoFeature::Inst().attached()) return;
  // Read before SwapCard, which is handed `_currentBet`. On the first report there is no earlier
  // bet, so no stickies or lights need clearing.
  const bool real = _currentBet != 0;
  const bool made = bingocard::SwapCard(_currentBet, newBet, {false}, freshBets_);
  if (!real) {
    RefreshBingoUI();
    return;
  }
  // A new card is drawn plainly; a card found again is redrawn with its line checks.
  if (made) {
    SlotBingoBoard::Inst().RefreshAll();
  } else {
    RefreshBingoUI();
  }
  SlotStickyFeature::Inst().ClearSymbols();
  // Must follow ClearSymbols, so that the centre wild is registered for the new card too.
  bingocard::RegisterCentreWild();
  for (const auto& s : stickys)
    if (s) s->SetVisible(false);
}

void ThemeSnowWhite::OnBeforeSpin() {
  SlotGameTheme<>::OnBeforeSpin();
  bingocard::PlaceCentreWild();
  // The exchange clears the flag as it reads it, so one ForceFeature call completes one card only.
  if (std::exchange(forceCard_, false)) bingocard::ForceComplete();
}

void ThemeSnowWhite::AfterProduceWinResult(Grid& grid) {
  SlotGameTheme<>::AfterProduceWinResult(grid);
  SlotBingoFeature& card = SlotBingoFeature::Inst();
  // Saved after every outcome: a game killed later keeps the balls it landed.
  SlotGame* game = SlotGame::Inst();
  // A spin can finish before the first bet report; the game's own bet then names the card.
  const uint64_t bet = _currentBet != 0 ? _currentBet : (game ? game->GetBet() : 0);
  if (bet != 0) card.SaveWithBet(bet);
  // This bet's card has now been played, so it no longer counts as fresh.
  freshBets_.erase(bet);
  bingocard::CountBalls(kFeature, BallTable());
}

void ThemeSnowWhite::OnGameExit() {
  SlotGameTheme<>::OnGameExit();
  if (_currentBet != 0) SlotBingoFeature::Inst().SaveWithBet(_currentBet);
  // An empty handler replaces the one that captured `this`.
  SlotUIMaster::Inst().BindUI(SlotUIMSG::STICK_BOARD_CELL, {});
  stickys.clear();
}

bool ThemeSnowWhite::ForceFeature(std::string_view kind, std::string_view type) {
  // Only arms the flag; the card is completed at the next OnBeforeSpin.
  if (kind != "card" || !type.empty() || !SlotBingoFeature::Inst().attached()) return false;
  forceCard_ = true;
  return true;
}

void ThemeSnowWhite::AddStateDigest(std::string& out, uint64_t bet) const {
  SlotGame* game = SlotGame::Inst();
  bingocard::AddCardDigest(out, bet, _currentBet != 0 ? _currentBet : (game ? game->GetBet() : 0),
                           freshBets_);
}

// The engine's free-game window waits on its start and its collect.
void ThemeSnowWhite::OnEnterFreeGame() {
  FeatureTaps::OfferStart("FreeGame", true);
}

void ThemeSnowWhite::OnLeaveFreeGame() {
  FeatureTaps::WithdrawPopup("FreeGame");
  FeatureTaps::OfferCollect("FreeGame");
}
