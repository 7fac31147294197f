/*
 * Keeps a meter of finished free games in the shared collect record's count; the progress bar
 * merely draws it. A finished free game reaches OnEndFreeGameCommand through the registered
 * command or, without a screen, through the engine hook. The count rises there, and OnProgressAdd
 * asks for the super free game once it is full. The ball respin itself belongs to TwinBallTheme,
 * which the constructor configures. Loading registers the event handler and the bet reaction, and
 * exit removes the handler.
 */
#include "ThemeGame/Themes/Themes/ThemeLegendofnezha.h"

#include <algorithm>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/NewSlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEventCmd.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/GameUILinks.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotCollectConfig.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/UiExtend.h"
#include "platform/ui/Component.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/SkeletonLoader.h"

namespace {

// The game types serve as bit flags, so several can be joined with | into one mask for AddSym.
constexpr int kMain = static_cast<int>(SlotGameType::MAIN_GAME);
constexpr int kFree = static_cast<int>(SlotGameType::FREE_GAME);
constexpr int kRespin = static_cast<int>(SlotGameType::Respin_GAME);

}  // namespace

// The rules have to be complete before the last statement, because the board is built from them
// there.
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
  twin.startOnce = "Nezha_ball2_0";
  twin.startLoop = "Nezha_ball2_2";
  twin.blueIdle = "Nezha_ball2_2";
  twin.redMarked = "Nezha_ball1_2";
  twin.redBig = "Nezha_ball1_1";
  twin.blueBig = "Nezha_ball2_1";
  twin.redToBlue = "Nezha_ball11_22";
  twin.blueSound = "blue_appear";
  twin.newBlueSound = "ball_redtoblue";
  twin.enlargePrefix = "blue_enlarge";
  twin.collectSound = "collect_coin";
  twin.redToBlueSound = "ball_redtoblue";
  twin.blastLoader = "light";
  twin.blastAnim = "Nezha_frame_2";
  twin.gameModeList = {"spins_1c", "spins_1b", "spins_1a"};
  twin.nineAsFive = false;
  twin.keptPopup = true;
  twin.endWait = 1.0f;
  twin.boardSymbol3 = true;
  twin.movesWildLoaders = false;
  twin.superThroughTransition = true;
  board = BallBoard(twin.rules);
}

void ThemeLegendofnezha::OnGameLoad() {
  TwinBallTheme::OnGameLoad();
  SlotExcludeFeature& ex = SlotExcludeFeature::Inst();
  // Symbol 5 is registered for all three kinds of game, 6 for the respin alone, and 7 for the main
  // and free games but not the respin.
  ex.AddSym(5, kMain | kFree | kRespin);
  ex.AddSym(6, kRespin);
  ex.AddSym(7, kMain | kFree);
  OnAddEvent();
  // The bet bar tells this theme of every bet change.
  for (auto& row : GameUILinks::Inst().betReactions) {
    // Just this theme's row of the table is filled. Its functions capture nothing and cast the
    // theme they are handed, so they do not depend on this object's lifetime.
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
  // The handler captures this, so it checks the token first and does nothing once that has
  // expired.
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
  progressN3 = nowProgressBar ? std::dynamic_pointer_cast<ui::SkeletonLoader>(nowProgressBar->FindChild("n3"))
                              : nullptr;
  if (ui::Alive(progressN3)) progressN3->SetVisible(false);
  OnBetChanged();
}

void ThemeLegendofnezha::OnRespinEnd() {
  SlotGame* game = SlotGame::Inst();
  if (!game || !gameView_) return;
  game->ResetReels();
  auto effect = std::dynamic_pointer_cast<ui::Component>(gameView_->FindChild("effect"));
  std::vector<ui::Ptr<ui::Component>> reels = UiExtend::GetAllChildWithPrefix(gameView_, "r", 1);
  // The package keeps its reels on the wheel: without them the game would have none.
  ui::Ptr<ui::Component> wheel = gameui::Opt<ui::Component>(gameView_, "MainWheel");
  ui::Ptr<ui::Component> holder = gameui::Opt<ui::Component>(wheel, "Wheel_Bg");
  // The fallback takes the effect layer from the same holder as the reels, replacing the one
  // looked up directly in the game view.
  if (reels.empty() && holder) {
    reels = UiExtend::GetAllChildWithPrefix(holder, "r", 1);
    effect = gameui::Opt<ui::Component>(holder, "EffectContainer");
  }
  game->SetReels(gameView_, effect, reels, {});
}

// On a screen the command does the counting, so acting here as well would count the same game
// twice.
void ThemeLegendofnezha::OnEndFreeGame() {
  if (!OnScreen()) OnEndFreeGameCommand();
}

void ThemeLegendofnezha::OnEndFreeGameCommand() {
  // The super free game's own end must not move the bar, and without a record there is nothing to
  // count on.
  if (!slotCollect || superRunning) return;
  FeatureStats::Inst().Count(kSuperFree, "finished free games");
  // The cap holds the count at 10: 9 becomes 10, and a further finished game leaves it at 10.
  slotCollect->_collectCount = std::min(slotCollect->_collectCount + 1, kBarFull);
  FeatureStats::Inst().Histogram(kSuperFree, "bar after a finished free game", slotCollect->_collectCount);
  // The count is the meter; the bar follows it.
  if (ui::Alive(nowProgressBar) && OnScreen())
    nowProgressBar->TweenValue(std::min(static_cast<double>(Count()), nowProgressBar->max()), 0.5);
  OnProgressAdd();
}

void ThemeLegendofnezha::OnProgressAdd() {
  if (!ui::Alive(nowProgressBar) || !OnScreen()) OnBetChanged();
  // Counts below 10 stop here. At 10, autospin is paused before the super free game is requested.
  // The count is left full at this point; ClearMeter is what empties it.
  if (Count() < kBarFull) return;
  SlotEvent::Trigger("pause-autospin", UniValue::Empty());
  SlotAudio::Inst().PlaySound("progressbar_full");
  if (ui::Alive(progressN3) && OnScreen()) {
    progressN3->SetVisible(true);
    SkeletonLoaderExtend::SafelyPlayMultiTimes(progressN3, "Nezha_frame_6", 4);
  }
  StartSuperFreeAfterSpinEnd();
}

void ThemeLegendofnezha::OnBetChanged() {
  if (nowProgressBar) nowProgressBar->SetValue(static_cast<double>(Count()));
}

int ThemeLegendofnezha::Count() const {
  return slotCollect ? slotCollect->_collectCount : 0;
}

// The record is zeroed first because OnBetChanged reads it back. A visible bar glides down over
// half a second; otherwise the value jumps.
void ThemeLegendofnezha::ClearMeter() {
  if (slotCollect) slotCollect->_collectCount = 0;
  if (ui::Alive(nowProgressBar) && OnScreen()) {
    nowProgressBar->TweenValue(nowProgressBar->min(), 0.5);
  } else {
    OnBetChanged();
  }
}

// The forced meter ignores type. Other kinds, and a meter with no record yet, go to the base
// class.
bool ThemeLegendofnezha::ForceFeature(std::string_view kind, std::string_view type) {
  if (kind == "meter" && slotCollect) {
    // The next finished free game at this bet fills the bar.
    slotCollect->_collectCount = kBarFull - 1;
    return true;
  }
  return TwinBallTheme::ForceFeature(kind, type);
}
