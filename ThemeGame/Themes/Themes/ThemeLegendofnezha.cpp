#include "ThemeGame/Themes/Themes/ThemeLegendofnezha.h"

#include <algorithm>

#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/UiExtend.h"
#include "ThemeGame/GameUI/GameUILinks.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "platform/ui/Component.h"
#include "platform/ui/ProgressBar.h"

namespace {

constexpr int kMain = static_cast<int>(SlotGameType::MAIN_GAME);
constexpr int kFree = static_cast<int>(SlotGameType::FREE_GAME);
constexpr int kRespin = static_cast<int>(SlotGameType::Respin_GAME);

}  // namespace

ThemeLegendofnezha::ThemeLegendofnezha() {
  twin.rules.blueFrame = 4;
  twin.rules.redFrame = 6;
  twin.rules.frames = 10;
  twin.rules.bandedKeep = false;
  twin.rules.fixedKeep = 0.4f;
  twin.rules.blueIsHalfBet = false;
  twin.mainRows = 3;
  // Its run keeps the free-game type the engine sets.
  twin.setsGameType = false;
  twin.animList = {"Nezha_wild_2", "Nezha_wild_4", "Nezha_wild_3", "Nezha_wild_5"};
  twin.announceSound = "super_trigger";
  twin.offerSound = "popup_open";
  twin.resultSound = "popup_close";
  board = BallBoard(twin.rules);
}

void ThemeLegendofnezha::OnGameLoad() {
  TwinBallTheme::OnGameLoad();
  SlotExcludeFeature& ex = SlotExcludeFeature::Inst();
  ex.AddSym(5, kMain | kFree | kRespin);
  ex.AddSym(6, kRespin);
  ex.AddSym(7, kMain | kFree);
  OnAddEvent();
  // The bet bar tells this theme of every bet change.
  for (auto& row : GameUILinks::Inst().betReactions) {
    if (row.themeClass != "ThemeLegendofnezha") continue;
    row.matches = [](GameUILinks::Theme& t) { return dynamic_cast<ThemeLegendofnezha*>(&t) != nullptr; };
    row.react = [](GameUILinks::Theme& t, uint64_t) {
      if (auto* nezha = dynamic_cast<ThemeLegendofnezha*>(&t)) nezha->OnBetChanged();
    };
  }
}

void ThemeLegendofnezha::OnGameExit() {
  TwinBallTheme::OnGameExit();
  OnRemoveEvent();
}

void ThemeLegendofnezha::OnAddEvent() {
  // Only its own handler goes: other parts listen to the same command.
  OnRemoveEvent();
  std::weak_ptr<bool> alive = alive_;
  E_OnEndFreeGame = NewSlotEvent::Register(SlotEventCmd::OnEndFreeGame, [this, alive] {
    if (!alive.expired()) OnEndFreeGameCommand();
  });
}

void ThemeLegendofnezha::OnRemoveEvent() {
  if (E_OnEndFreeGame >= 0) NewSlotEvent::Remove(SlotEventCmd::OnEndFreeGame, E_OnEndFreeGame);
  E_OnEndFreeGame = -1;
}

void ThemeLegendofnezha::InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) {
  slotCollect = config._collect;
  // The theme counts the bar itself; the engine never completes it.
  collect._step = 0;
  collect._baseTargetCount = kBarFull;
  collect._topCount = kBarFull;
  nowProgressBar = nullptr;
  if (gameView)
    nowProgressBar = std::dynamic_pointer_cast<ui::ProgressBar>(gameView->FindChild("progress_map"));
  OnBetChanged();
}

void ThemeLegendofnezha::OnRespinEnd() {
  SlotGame* game = SlotGame::Inst();
  if (!game || !gameView_) return;
  game->ResetReels();
  auto effect = std::dynamic_pointer_cast<ui::Component>(gameView_->FindChild("effect"));
  game->SetReels(gameView_, effect, UiExtend::GetAllChildWithPrefix(gameView_, "r", 1), {});
}

void ThemeLegendofnezha::OnEndFreeGame() {
  if (!OnScreen()) OnEndFreeGameCommand();
}

void ThemeLegendofnezha::OnEndFreeGameCommand() {
  if (!slotCollect || superRunning) return;
  FeatureStats::Inst().Count(kSuperFree, "finished free games");
  slotCollect->_collectCount = std::min(slotCollect->_collectCount + 1, kBarFull);
  OnProgressAdd();
}

void ThemeLegendofnezha::OnProgressAdd() {
  OnBetChanged();
  if (Count() < kBarFull) return;
  SlotAudio::Inst().PlaySound("progressbar_full");
  StartSuperFreeAfterSpinEnd();
}

void ThemeLegendofnezha::OnBetChanged() {
  if (nowProgressBar) nowProgressBar->SetValue(static_cast<double>(Count()));
}

int ThemeLegendofnezha::Count() const {
  return slotCollect ? slotCollect->_collectCount : 0;
}

void ThemeLegendofnezha::ClearMeter() {
  if (slotCollect) slotCollect->_collectCount = 0;
  OnBetChanged();
}

bool ThemeLegendofnezha::ForceFeature(std::string_view kind, std::string_view type) {
  if (kind == "meter" && slotCollect) {
    // The next finished free game at this bet fills the bar.
    slotCollect->_collectCount = kBarFull - 1;
    return true;
  }
  return TwinBallTheme::ForceFeature(kind, type);
}
