#pragma once
// OutcomeRig: one theme's outcome generator and win evaluation set up without
// the game screen, for the outcome statistics and the generator's tests.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ThemeGame/SlotGame/SlotThemeData.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"

// Holds what the slot game controller would hand the generator (grid size,
// special symbols, paylines, pay table, jackpots, free games, occupied cells,
// the win record) and wires the generator to it. The generator points into
// the rig, so a rig never moves: it lives behind a unique_ptr.
class OutcomeRig {
 public:
  // The bet every evaluated grid is priced at.
  static constexpr uint64_t kBet = 10000;

  // From a package folder holding "data.json" and "controller.json"; null
  // with *error set when either file is missing or not JSON.
  static std::unique_ptr<OutcomeRig> FromFolder(const std::string& themeId, const std::string& folder,
                                                std::string* error);
  // The built-in copy: <assets>/packages/DefaultPackage/<themeId>.
  static std::unique_ptr<OutcomeRig> FromPackage(const std::string& themeId, std::string* error);
  // From the two files' texts.
  static std::unique_ptr<OutcomeRig> FromText(const std::string& themeId, std::string_view dataText,
                                              std::string_view controllerText, std::string* error);

  OutcomeRig(const OutcomeRig&) = delete;
  OutcomeRig& operator=(const OutcomeRig&) = delete;

  // One outcome: the grid zeroed, produced by the generator and evaluated
  // into `win` (emptied first). Answers whether no payline paid.
  bool Spin();
  // The coins of every result of the last evaluation.
  uint64_t TotalWin() const;
  bool Has(WIN_RESULT_TYPE kind) const { return win._wins.contains(kind); }
  // The free game named by the last placement, or null.
  std::shared_ptr<SlotFreeGame> CurrentFreeGame() const;

  std::string gameId;
  SlotThemeData data;
  std::unique_ptr<TargetController> controller;
  std::vector<uint16_t> grid;
  SlotWin_ win;

  // The controller-side state the generator reads.
  int32_t col = 5;
  int32_t row = 3;
  std::map<uint16_t, bool> occupied;
  int32_t disableSymbol = -1;
  std::vector<int32_t> customScatterArea;
  std::vector<int32_t> customRespinArea;
  std::string currentFreeGameName = "mini";
  bool featureBuy = false;
  // Sends every outcome down the economy path.
  bool economy = false;
  bool isMustWinInFree = false;
  bool isDragonVsTiger = false;
  uint64_t bet = kBet;
  // Coins of the respin games scripted so far (they pay through the hold-and-spin game, not the grid).
  uint64_t respinCoins = 0;

 private:
  OutcomeRig() = default;
  void Wire();
};
