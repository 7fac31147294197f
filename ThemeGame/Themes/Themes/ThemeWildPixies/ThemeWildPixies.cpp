#include "ThemeGame/Themes/Themes/ThemeWildPixies/ThemeWildPixies.h"

#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameType.h"

namespace {

constexpr int kMain = static_cast<int>(SlotGameType::MAIN_GAME);
constexpr int kFree = static_cast<int>(SlotGameType::FREE_GAME);
constexpr int kRespin = static_cast<int>(SlotGameType::Respin_GAME);
constexpr int kSuper = static_cast<int>(SlotGameType::SuperFreeGAME);
constexpr int kMeterTarget = 20;

}  // namespace

ThemeWildpixiex::ThemeWildpixiex() {
  twin.rules.blueFrame = 6;
  twin.rules.redFrame = 7;
  twin.rules.frames = 14;
  twin.rules.bandedKeep = true;
  twin.rules.blueIsHalfBet = true;
  twin.mainRows = 4;
  twin.setsGameType = true;
  twin.animList = {"wp_wild2_4", "wp_wild2_3", "wp_wild2_2", "wp_wild2_1", "wp_wild3"};
  board = BallBoard(twin.rules);
}

void ThemeWildpixiex::OnGameLoad() {
  TwinBallTheme::OnGameLoad();
  SlotExcludeFeature& ex = SlotExcludeFeature::Inst();
  ex.AddSym(6, kRespin);
  ex.AddSym(7, kMain | kFree);
  ex.AddSym(8, kMain | kFree);
  IsCollectLate = true;
}

void ThemeWildpixiex::InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) {
  SlotGameTheme<>::InitSlotCollect(gameView, config, collect);
  _config = &config;
  _collect = config._collect;
  std::weak_ptr<bool> alive = alive_;
  // The meter stays full: the super free game waits for a free game's end.
  config._onCollectedListener = [this, alive](Action next) {
    if (!alive.expired()) LateSuperFreegame = true;
    if (next) next();
  };
  config._collectShow = [] { SlotAudio::Inst().PlaySound("collect"); };
  collect._step = 0;
  collect._baseTargetCount = kMeterTarget;
  collect._topCount = kMeterTarget;
}

void ThemeWildpixiex::InitSlotGame(View gameView, View effectRoot) {
  TwinBallTheme::InitSlotGame(std::move(gameView), std::move(effectRoot));
  SlotExcludeFeature& ex = SlotExcludeFeature::Inst();
  ex.AddSym(10, kRespin | kSuper);
  ex.AddSym(6, kFree | kSuper);
  ex.AddSym(7, kMain | kFree | kSuper);
  ex.AddSym(8, kMain | kFree | kSuper);
  // A meter left full on an earlier visit: its super free game is still owed.
  if (MeterFull()) LateSuperFreegame = true;
}

bool ThemeWildpixiex::MeterFull() const {
  std::shared_ptr<SlotCollect> meter = MeterRecord();
  return meter && meter->GetTargetCount() > 0 && meter->_collectCount >= meter->GetTargetCount();
}

void ThemeWildpixiex::PlayShowFreeSoundStart() {
  SlotAudio::Inst().PlaySound("popup_freestart");
}

void ThemeWildpixiex::PlayShowFreeSoundEnd() {
  SlotAudio::Inst().PlaySound("popup_collect");
}

void ThemeWildpixiex::OnEndFreeGame2() {
  if (OnScreen()) StartPending();
}

void ThemeWildpixiex::OnEndFreeGame() {
  // Without a screen the engine's free-game end comes here alone.
  if (!OnScreen()) StartPending();
}

void ThemeWildpixiex::StartPending() {
  if (!LateSuperFreegame || superRunning) return;
  // The meter is kept per bet: a free game ended at another bet than the one
  // that filled would clear this bet's progress and leave the full one owing.
  if (!MeterFull()) return;
  LateSuperFreegame = false;
  StartSuperFreeAfterSpinEnd();
}

void ThemeWildpixiex::ClearMeter() {
  if (_config && _config->_collect) {
    _config->ClearProgress();
  } else if (std::shared_ptr<SlotCollect> meter = MeterRecord()) {
    meter->OnComplete();
    meter->Clear();
  }
}

std::shared_ptr<SlotCollect> ThemeWildpixiex::MeterRecord() const {
  if (_collect) return _collect;
  SlotGame* game = SlotGame::Inst();
  return game && !game->_collects.empty() ? game->_collects.front() : nullptr;
}
