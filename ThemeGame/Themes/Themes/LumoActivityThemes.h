#pragma once
// The four themes that carry an in-theme activity. Athena and Creepy build
// their per-bet progress activity from "FeatureTR.json" at game load; Pinata
// Party and Monkey King run the merge-and-blast game when a count rule on the
// spin's piece symbols fires; Monkey King plays its won free games as the
// wild-wheel free game.

#include <memory>
#include <string>
#include <string_view>

#include "ThemeGame/ThemeNoneCommon/Lumo/Activity/ThemeLumoActivityBase.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/WildWheelFreeGame.h"

class ThemeLegendOfAthena : public ThemeLumoActivityBase<ThemeLegendOfAthena> {
 public:
  THEME_ID(ThemeLegendOfAthena, "theme_legendofathena")
  void OnGameLoad() override;
  void AddStateDigest(std::string& out, uint64_t bet) const override;
};

class ThemeCreepyhalloween : public ThemeLumoActivityBase<ThemeCreepyhalloween> {
 public:
  THEME_ID(ThemeCreepyhalloween, "theme_creepyhalloween")
  void OnGameLoad() override;
  void AddStateDigest(std::string& out, uint64_t bet) const override;
};

class ThemePinataParty : public ThemeLumoActivityBase<ThemePinataParty> {
 public:
  THEME_ID(ThemePinataParty, "theme_pinataparty")
  void OnGameLoad() override;
  // "activity": the merge game starts on the next base-game spin.
  bool ForceFeature(std::string_view kind, std::string_view type) override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void BindJackpot(View gameView) override;
};

class ThemeMonkeyking : public ThemeLumoActivityBase<ThemeMonkeyking> {
 public:
  THEME_ID(ThemeMonkeyking, "theme_monkeyking")
  ThemeMonkeyking();
  void OnGameLoad() override;
  void OnGameExit() override;
  bool ForceFeature(std::string_view kind, std::string_view type) override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void BindJackpot(View gameView) override;
  // Symbol 6 never starts a generated line win.
  bool ReduceSymWinProbability(int symbol) override { return symbol == 6; }

  static WildWheelFreeGame::Settings FreeGameSettings();
  WildWheelFreeGame& freeGame() { return *free_; }

 private:
  std::unique_ptr<WildWheelFreeGame> free_;
};
