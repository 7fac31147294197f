#pragma once
// The merge-and-blast feature game of Pinata Party and its Monkey King twin:
// the spin's piece symbols become pieces on a board over the game view, five
// mini spins drop more, pieces that fill a rectangle merge, and at the end
// every piece bursts for coins; big pieces first spin a bonus reel that may
// hit a jackpot. The total is credited once, on the congratulation window's
// collect. The twins differ by data only (Twin).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataBoard.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataFeatureGameParas.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataPays.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/LumoSlot.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/ExtraGame/SlotExtraGame.h"
#include "platform/task/Task.h"
#include "platform/ui/Component.h"

class SlotGame;
namespace ui {
class TextField;
class Window;
}  // namespace ui

class PinataFeatureGame : public SlotExtraGame {
 public:
  PinataFeatureGame();
  ~PinataFeatureGame() override;

  // What the twins do differently.
  struct Twin {
    // Log prefix and the pieces' name in the board's logs.
    std::string kind = "pinata";
    // The feature's figures in the simulation's report.
    std::string stats = "pinata party feature";
    PinataPays pays = PinataPays::Pinata();
    // The bet basis: the game's own history bet, else the stored one.
    bool gameHistoryBet = false;
    bool monkey = false;
  };

  task::Task<> TriggerGame(std::shared_ptr<SlotActivityParas> paras) override;
  // Null when the record is of another kind.
  PinataFeatureGameParas* pParas() const;
  const Twin& twin() const { return twin_; }

  static constexpr int kRounds = 9;
  static float SecPerRound(int slot) { return (0.3f * static_cast<float>(slot) + 2.3f) / 9.0f; }

  // ---- the game's state, read by tests and the report ----
  const PinataBoard& board() const { return *board_; }
  uint64_t gold() const { return _gold; }
  const Lumo::Grid<bool>& table() const { return board_->table(); }

  // The eleven steps; every path ends with the view back and the spin enabled.
  static task::Task<> PinataGameFlow(std::shared_ptr<PinataFeatureGame> self);
  static task::Task<> Spin(std::shared_ptr<PinataFeatureGame> self, std::shared_ptr<bool> failed);
  static task::Task<> PinataSingleSpin(std::shared_ptr<PinataFeatureGame> self);
  static task::Task<> PinataBlast(std::shared_ptr<PinataFeatureGame> self);
  static task::Task<> PopEnterWindow(std::shared_ptr<PinataFeatureGame> self);
  static task::Task<> PopCongratulationWindow(std::shared_ptr<PinataFeatureGame> self);
  static task::Task<> TryMergePinata(std::shared_ptr<PinataFeatureGame> self, Lumo::Grid<bool> nt);

  void UpdateSpinCountUI(int count);
  void AddGainedGold(uint64_t delta);
  void Dispose();
  uint64_t GetBaseCoin(const Pinata& p) const;

 protected:
  explicit PinataFeatureGame(Twin twin);

 private:
  void OnReelStop(int reel, ActivityHelper::Core::Reel& r);
  // Shown with its entry (twice for the starting board), then standing.
  void ShowDropped(const std::shared_ptr<Pinata>& p, bool starting);
  // What collect credits, booked for the report.
  void Credit(uint64_t gold);
  task::Task<> JackpotWindow(int jackpotDice, uint64_t coin);

  Twin twin_;
  SlotGame* sg = nullptr;
  ui::Ptr<ui::Component> pinataParent;
  std::unique_ptr<PinataBoard> board_;
  ActivityHelper::Core::LumoSlot::SpinList spinLumoslotParas;
  // Jackpots won this game, by dice, for the report.
  std::vector<std::pair<int, uint64_t>> jackpotsWon_;
  ui::Ptr<ui::TextField> _gspinCount;
  uint64_t _gold = 0;
  ui::Ptr<ui::Window> jackpotTrigger;
  std::shared_ptr<bool> life_ = std::make_shared<bool>(true);
};

class MonkeyKingFeatureGame : public PinataFeatureGame {
 public:
  MonkeyKingFeatureGame();
};
