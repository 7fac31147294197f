#pragma once
// ThemeVegasCash: a 5 x 3 coin theme. A respin trigger opens a board of
// single cells on which coins stick, up to a coin cap drawn per feature,
// with jackpot coins (grand included) until the first one lands; its free
// games play on a 3 x 3 layout whose middle reel is one large cell.
//
// The class is split over three files: ThemeVegasCash.cpp (hooks, entry,
// the feature's draws), ThemeVegasCashRespin.cpp (the coin board),
// ThemeVegasFreegame.cpp (the free-game layout).

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/Themes/ThemeCoinBoard.h"
#include "platform/task/Task.h"

class ThemeVegasCash : public ThemeCoinBoard {
 public:
  THEME_ID(ThemeVegasCash, "theme_vegascash")

  ThemeVegasCash();

  // The coin on the normal reels, and its frame on a respin cell's clip.
  static constexpr int32_t respinSym = 12;
  static constexpr int kCoinFrame = respinSym - 1;
  static constexpr int kColumns = 5;
  static constexpr int kRows = 3;

  // (cap, weight) of the coin cap; 15 has no weight and is never drawn.
  static constexpr std::array<std::pair<int32_t, int32_t>, 9> kCapWeights = {
      {{7, 5}, {8, 5}, {9, 10}, {10, 25}, {11, 25}, {12, 15}, {13, 10}, {14, 5}, {15, 0}}};
  // Jackpot coins by a draw r in [0, 1]: the first threshold r is not above wins.
  static constexpr std::array<std::pair<float, const char*>, 4> kJackpotThresholds = {
      {{0.001f, "grand"}, {0.005f, "major"}, {0.01f, "minor"}, {0.05f, "mini"}}};
  // Pages of a cell's coin label.
  static constexpr std::array<const char*, 5> kLabelPages = {"coin", "mini", "minor", "major", "grand"};

  // What a cell's coin is: its label and the coins it holds.
  struct Coin {
    std::string label = "coin";
    uint64_t value = 0;
  };

  // ---- hooks (ThemeVegasCash.cpp) ----

  void OnGameLoad() override;
  void InitSlotGame(View gameView, View effectRoot) override;
  void OnGameExit() override;
  task::Task<> CollectAniPlay() override;
  // The coin feature's entry: the cap, the jackpots, the start popup, the switch.
  void PlayFeatureGame(Action nextAction) override;

  // ---- the coin board (ThemeVegasCashRespin.cpp) ----

  void SpectialResetableSymbolReset(std::shared_ptr<ui::MovieClip> symbol, std::shared_ptr<ui::Object> mask,
                                    std::shared_ptr<ui::TextField> coinText, uint64_t coins,
                                    ResetableSymbol& resetable, bool end, bool isReel2) override;
  void KnowSymOnReelDown(ResetableSymbol& symbol, bool isreel2) override;
  void KnowSymOnReelDownUpDate(ResetableSymbol& symbol) override;
  void SetRespinReelDown(SingleReel& reel) override;
  void SetRespinReel();
  task::Task<> CollectCoins() override;
  task::Task<> ShowJackpotPopupAndWait(int32_t page, uint64_t value);
  task::Task<> ShowJackpot_Grand() override;
  void ShowPopupRespinEnd() override;
  void PayFeature() override;

  // ---- the feature's draws (ThemeVegasCash.cpp) ----

  // The coin cap of this feature.
  void SetRespinSymCount();
  // The four jackpots' values, fixed for the feature; a missing one counts 0.
  void UpdateCoin();
  // A landed coin: a jackpot by the thresholds while none has landed, else
  // a plain coin of the respin bet.
  Coin SpawnDifRespin() const;
  // The label a value wears: the first jackpot it equals ("grand", "minor",
  // "major", "mini"), else "coin".
  std::string GetJackpotControllerIndex(uint64_t gold) const;
  static bool IsJackpot(std::string_view name);
  static int LabelPage(std::string_view label);

  // ---- free-game layout (ThemeVegasFreegame.cpp) ----

  void PlayShowFreeSoundStart() override;
  void PlayShowFreeSoundEnd() override;
  void OnStartFreeGame() override;
  void OnEndFreeGame() override;
  void InitFeatureReels(View gameView);
  // The engine's and the generator's pay table from the data file's key;
  // false (logged, the table in force kept) when it is missing or malformed.
  bool ResetPaytable(const std::string& tableName);
  bool ResetPayLine(const std::string& linesName);
  // Sets (never multiplies) the scale of the reel's cell pictures.
  void ScaleCenterReelSyms(View reel, float scaleX, float scaleY);

  // ---- fields, in declared order ----

  bool isRespining = false;
  std::vector<std::string> gameModeList = {"spin_1", "spin_2", "spin_3"};
  int32_t respinCount = 0;
  std::map<std::string, uint64_t> jackpotCoin;
  // jackpotName (the base's field) is "mini", "major", "minor", "grand" here.
  Action featureNextAction;
  bool hasGrand = false;
  bool _centerSymScaled = false;
  std::optional<std::vector<std::vector<int32_t>>> _originalPayLines;

 private:
  // Where the reel components sit: "main_reel" when the view has one.
  View ReelHolder() const;

  // The label each rolling symbol drew last: a plain coin may still land on a jackpot's value.
  std::map<const ResetableSymbol*, std::string> drawnLabel_;
};
