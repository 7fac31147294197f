/*
 * Connects the theme hooks of SlotGameTheme to an EggGame that exists only once InitSlotCollect
 * has run. Before that the forwarding hooks do nothing or answer false. Respin hooks pass through
 * to the game's respin object, whose trigger decides whether AfterReelDoneWinRespinGame starts a
 * respin. The two concrete themes differ in their id and in the twin they hand to the base.
 */
#pragma once
// The egg and gift adapter themes: each forwards its hooks to the inner theme
// object (EggGame) over its twin's tables.

#include <memory>

#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotGameType.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/ThemeNoneCommon/Zeph/Theme/EggRespin.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"

template <class T>
class EggTheme : public SlotGameTheme<T> {
 public:
  using View = SlotGameTheme<>::View;
  using Grid = SlotGameTheme<>::Grid;

  explicit EggTheme(const EggTwin& t) : twin(t) {}
  ~EggTheme() override {
    // The game pointer is not cleared on exit, so Exit can run here again after OnGameExit and has
    // to bear repeated calls.
    if (game) game->Exit();
  }

  void OnGameLoad() override {
    SlotGameTheme<T>::OnGameLoad();
    // Both type bits are joined in one mask, so a single entry per symbol covers free and main
    // games.
    for (uint16_t sym : twin.excludes)
      SlotExcludeFeature::Inst().AddSym(
          sym, static_cast<int32_t>(SlotGameType::FREE_GAME) | static_cast<int32_t>(SlotGameType::MAIN_GAME));
  }
  void OnGameExit() override {
    if (game) game->Exit();
    SlotGameTheme<T>::OnGameExit();
  }
  void InitSlotCollect(View gameView, SlotCollectConfig& config, SlotCollect& collect) override {
    SlotGameTheme<T>::InitSlotCollect(gameView, config, collect);
    if (game) game->Exit();
    // The view is moved away here, so the base call that copies it has to come earlier. A previous
    // game has already been told to exit by then.
    game = std::make_shared<EggGame>(twin, std::move(gameView), config, collect);
    // Shares ownership of the same object, so the two pointers must be replaced together or the
    // old game stays alive.
    theme = game;
    game->Init();
  }
  task::Task<bool> AfterReelDoneWinRespinGame() override {
    SlotGame* g = SlotGame::Inst();
    if (!game || !game->respin || !game->respin->trigger || !g) return task::Task<bool>::Ready(false);
    std::shared_ptr<SlotWin_> win = g->GetSlotWin();
    // A win that already carries a respin is not given a second one; the flag is set below, before
    // the recheck. Without a win object this guard is passed.
    if (win && win->_hasRespin) return task::Task<bool>::Ready(false);
    if (!twin.gift) SlotAudio::Inst().PlaySoundIsolate("ring");
    g->OnWinRespinGame();
    if (win) win->_hasRespin = true;
    g->AfterReelDoneReCheck();
    return task::Task<bool>::Ready(true);
  }
  task::Task<> AfterReelDonePostHandler() override {
    if (game)
      if (SlotGame* g = SlotGame::Inst()) game->CusReelDone(g->_resultSymbols);
    return task::Task<>::Ready();
  }
  void OnSpinDone(SlotRespinMaster& master) override {
    if (game && game->respin) game->respin->OnSpinDone(master);
  }
  void ProduceWinRespinResult(TargetController& controller, Grid& grid) override {
    if (game && game->respin) game->respin->ProduceWinRespinResult(controller, grid);
  }
  void NormalWin(TargetController& controller, Grid& grid, float tar) override {
    if (game) (void)game->NormalWin(controller, grid, tar);
  }
  void AfterProduceWinResult(Grid& grid) override {
    if (game) game->ReleaseHeldCells();
    SlotGameTheme<T>::AfterProduceWinResult(grid);
  }
  bool IsExcludeSymbol(uint16_t symbol) override { return game && game->IsExclude(symbol); }
  void AddStateDigest(std::string& out, uint64_t bet) const override {
    if (game) game->AddStateDigest(out, bet);
  }

  // Held by reference, so the twin must outlive the theme.
  const EggTwin& twin;
  std::shared_ptr<Theme> theme;
  std::shared_ptr<EggGame> game;
};

class ThemeEasterCarnival : public EggTheme<ThemeEasterCarnival> {
 public:
  THEME_ID(ThemeEasterCarnival, "theme_eastercarnival")
  ThemeEasterCarnival() : EggTheme(EasterTwin()) {}
};

class ThemeSantasFavor : public EggTheme<ThemeSantasFavor> {
 public:
  THEME_ID(ThemeSantasFavor, "theme_santasfavor")
  ThemeSantasFavor() : EggTheme(FavorTwin()) {}
};
