/*
 * Sets up two small themes: one whose collect meters pay out when they fill, and one that plays a
 * bingo card with valued coins. Both run the base theme's load first and then adjust the game it
 * leaves behind. The meter's payout is a listener that credits the reward, counts it and hands the
 * continuation to the win display.
 */
#include "ThemeGame/Themes/Fixtures/FixtureCollectThemes.h"

#include <string>
#include <utility>

#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "ThemeGame/SlotBingoFeature/SlotBingoBoard.h"
#include "ThemeGame/SlotBingoFeature/SlotBingoFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotCoinFeature.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotMergeConfig.h"

// ---- meters ----

void ThemeFixtureMeter::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  // The start animation goes in only while the list has exactly one entry, so running this again
  // on the same list adds no second one.
  SlotGame* game = SlotGame::Inst();
  // The data's rule names the merge animation; it opens with a short start.
  if (game && game->_mergeConfig && game->_mergeConfig->anims.size() == 1)
    game->_mergeConfig->anims.insert(game->_mergeConfig->anims.begin(), "merge_start");
}

void ThemeFixtureMeter::InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) {
  (void)gameView;
  // This branch also sets the reward the listener pays; the other leaves _realReward as it was.
  if (collect._type == "wins") {
    // One step per winning spin, however many symbols fly; paid in bets like the coin meter.
    config._win = true;
    config._winCount = true;
    config._time = 0.6f;
    collect._rewardType = "coin";
    collect._realReward = collect.GetReward_();
  } else {
    // Every coin on the grid counts, won or not.
    config._win = false;
    config._time = 0.8f;
  }
  std::shared_ptr<SlotCollect> meter = config._collect;
  // The listener holds the meter strongly and reads _realReward when it fires, so a value changed
  // after this setup is the one paid.
  config._onCollectedListener = [meter](SlotCollectConfig::Action next) {
    const uint64_t reward = meter ? meter->_realReward : 0;
    if (SlotGame* game = SlotGame::Inst()) game->UpdateReward(reward, true);
    if (meter) FeatureStats::Inst().AddCoins("meter " + meter->_type, "paid", num::BigInt(reward));
    SlotUIMaster::Inst().TriggerWin(reward, std::move(next), true);
  };
}

// ---- bingo ----

void ThemeFixtureBingo::OnGameLoad() {
  SlotGameTheme<>::OnGameLoad();
  // One shared list goes to both the coin feature and the card, so the two work from the same
  // values.
  values_ = std::make_shared<std::vector<float>>(
      std::vector<float>{0.45f, 0.1f, 0.3f, 0.2f, 0.15f, 0.5f, 0.07f, 1.0f, 0.03f, 2.0f});
  SlotCoinFeature::Inst().AddSymbol(kBingoSymbol, values_);
  SlotBingoFeature& card = SlotBingoFeature::Inst();
  card.AddSym(kBingoSymbol, values_);
  // The card is started only when a game exists, and its answer tells the game whether the feature
  // is on.
  if (SlotGame* game = SlotGame::Inst()) game->_hasBingoFeature = card.Start(gameId);
}

void ThemeFixtureBingo::InitSlotGame(View gameView, View effectRoot) {
  (void)effectRoot;
  SlotBingoBoard::Inst().Init(gameView);
}
