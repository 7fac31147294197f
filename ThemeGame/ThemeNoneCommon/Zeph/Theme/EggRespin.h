#pragma once
// The egg and gift twins: a respin round planned whole at the triggering spin
// (a jackpot kind with three eggs, a red egg, the other eggs cut into steps
// with empty steps between) and then revealed a respin at a time; egg points
// pay a reward table and three eggs of a kind win that jackpot. On normal
// spins a looping collect map pays coins and six or more egg points pay from
// the same table. One implementation, driven by the twins' tables (EggTwin).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ThemeGame/ThemeNoneCommon/Zeph/Theme/Theme.h"
#include "platform/ui/Object.h"

namespace ui {
class Component;
class Window;
}  // namespace ui
class SlotCollect;
class SlotCollectConfig;
class SymbolNode;

// One twin's column of the difference tables.
struct EggTwin {
  std::string id;
  // Names the figures the round publishes.
  std::string stats;
  // Art prefix of the animations.
  std::string prefix;
  bool gift = false;
  uint16_t redFrame = 14;
  // Frames of a planned egg by its count 1..3 (index count - 1).
  std::array<uint16_t, 3> eggFrames{};
  std::vector<uint16_t> fillers;
  std::vector<int32_t> featureCounts;
  std::vector<int32_t> featureCoins;
  // Never drawn in main and free games.
  std::vector<uint16_t> excludes;
  std::vector<uint16_t> excludeWinSyms;
  // Egg points of a normal spin's cell, (frame, points).
  std::vector<std::pair<uint16_t, int32_t>> basePoints;
  // Egg points of a revealed egg by its frame, (frame, points).
  std::vector<std::pair<uint16_t, int32_t>> revealPoints;
  // Frames a normal-spin egg reward places for 1, 2 and 3 points.
  std::array<uint16_t, 3> rewardFrames{};
  // The reward panel's children: count label at i + countAt, prize text at i + coinAt.
  int countAt = 1;
  int coinAt = 9;
  bool plusOnLast = true;
};

const EggTwin& EasterTwin();
const EggTwin& FavorTwin();

enum class EasterSymbolType : int32_t {
  RED_EGG = 0,
  JACKPOT_1 = 1,
  JACKPOT_2 = 2,
  JACKPOT_3 = 3,
  JACKPOT_4 = 4,
  JACKPOT_5 = 5,
  BLUE_EGG = 6,
  KEY = 7,
  NORMAL = 8,
};
using FavorSymbolType = EasterSymbolType;

// One planned egg; pos is its row-major cell, -1 until placed.
struct EasterSymbol {
  EasterSymbolType _type = EasterSymbolType::NORMAL;
  int32_t _count = 1;
  int32_t pos = -1;

  int32_t Kind() const {
    const auto t = static_cast<int32_t>(_type);
    return t >= 1 && t <= 5 ? t : 0;
  }
};
using FavorSymbol = EasterSymbol;

// The round's plan, drawn in full. Pure but for the game's random source.
class EggPlanner {
 public:
  struct Plan {
    int32_t kind = 0;
    int32_t budget = 0;
    // Step 0 is the triggering grid; an empty step shows no egg.
    std::vector<std::vector<EasterSymbol>> steps;
    // Eggs no step takes: never shown.
    std::vector<EasterSymbol> pool;
  };

  // Cells are given to eggs in the order they first show, each its own.
  static Plan Make(int32_t rows, int32_t cols);
  static uint16_t Frame(const EggTwin& twin, const EasterSymbol& egg);
  static int32_t RevealPoints(const EggTwin& twin, uint16_t code);
  static int32_t BasePoints(const EggTwin& twin, uint16_t code);
  // Reward levels reached by points: thresholds at most points.
  static int32_t Level(const EggTwin& twin, int32_t points);
  // The reward for points at bet; 0 below the lowest threshold.
  static uint64_t Prize(const EggTwin& twin, int32_t points, uint64_t bet);
};

// The respin object of both twins.
class EggRespin : public SlotRespin {
 public:
  using Action = std::function<void()>;
  using View = std::shared_ptr<ui::Component>;

  explicit EggRespin(const EggTwin& twin);
  ~EggRespin() override;

  void Init(View gameView);
  void Exit();
  void ProduceWinRespinResult(TargetController& thiz, std::vector<uint16_t>& results) override;
  void End() override;
  void Reset();
  // The plan; the base's (bet, coins) form stays as it is.
  using SlotRespin::ProduceRouter;
  void ProduceRouter();
  void ProduceRespinResult(int32_t row, int32_t col, std::vector<uint16_t>& results);
  int32_t GetEggCountAll() const;
  void UpdateFeatrue(const View& eggReward, int32_t c);

  void OnWinRespinGame();
  void PopupWinRespin(Action lis, bool exit);
  void PopupEggCollect(Action lis, int32_t c);
  void PopupCollectFeature(int32_t c);

  void StartRespin();
  void Respin();
  void RollRespin();
  void OnRespinDone();
  void TryCollectJackpot(Action listener);
  void SetAllSymVisTrue();
  std::string GetShowAnim(int32_t type) const;

  void BindJackpots();
  void UpdateJackpot(bool frenzy);
  ui::Ptr<ui::Object> AddJpUI(const View& node, int32_t id);
  std::vector<int32_t> CheckWinJackpotsList() const;
  int32_t CheckWinJackpots() const;
  void CollectJackpotRespin(bool frenzy, Action listener);
  void PopupWinJackpot(Action listener, const std::vector<int32_t>& ids);

  void StartSpinLoop();
  void PlaySpinLoop();
  void StopSpinLoop();

  const EggTwin& twin;
  std::vector<std::vector<EasterSymbol>> eggRouter;
  std::array<std::vector<EasterSymbol>, 3> eggAlls;
  int32_t respinId = 0;
  int32_t keyCount = 1;
  int32_t respinLeftCount = 2;
  std::array<int32_t, 3> eggCounts{};
  std::vector<std::string> jackpotsUi{"MINI", "MINOR", "MAJOR", "MEGA", "ultra"};
  std::array<int32_t, 5> jackPots{};
  bool jackCollected = false;
  std::vector<int32_t> featureCounts;
  std::vector<int32_t> featureCoins;
  // The gift twin's mask state.
  bool isStartRespin = false;
  bool _loopPlaying = false;
  std::vector<std::pair<int32_t, int32_t>> collectList;
  int32_t plannedKind = 0;

 private:
  bool Headless() const { return !gameView_; }
  Action Guard(Action a) const;
  void Later(float seconds, Action a) const;
  ui::Ptr<ui::Window> Popup(const std::string& comp) const;
  View EffectCell(int32_t pos) const;
  std::shared_ptr<SymbolNode> SymbolCell(int32_t pos) const;
  void RevealEgg(const EasterSymbol& egg, bool first);
  void EndOfRound();
  int32_t EggsSoFar() const;
  uint64_t JackpotValue(int32_t index) const;

  View gameView_;
  std::shared_ptr<int> life_;
  // The egg reward the plan pays and what was paid; the jackpot kinds won, as bits.
  uint64_t planned_ = 0;
  uint64_t paid_ = 0;
  uint32_t plannedJackpots_ = 0;
  uint32_t paidJackpots_ = 0;
  uint64_t roundBet_ = 0;
  int32_t jackpotPopups_ = 0;
  int32_t emptyRun_ = 0;
  int32_t eggsShown_ = 0;
  // Popups shown for the base game's egg reward (no round to close).
  bool baseReward_ = false;
  std::vector<ui::Ptr<ui::Object>> boundTexts_;
};

// The inner theme object of both twins.
class EggGame : public Theme {
 public:
  using View = std::shared_ptr<ui::Component>;

  EggGame(const EggTwin& twin, View gameView, SlotCollectConfig& config, SlotCollect& collect);
  ~EggGame() override;

  void Init() override;
  void Exit();
  void CusReelDone(const std::vector<uint16_t>& rs) override;
  bool NormalWin(TargetController& thiz, std::vector<uint16_t>& results, float win) override;
  void SetSymbol(SymbolNode& n, uint16_t sym, uint16_t idx, bool end);
  // Lets go of the cells NormalWin held against the engine's fill.
  void ReleaseHeldCells();
  void ShowMap(bool unlock, std::function<void()> listener, bool click);
  void AddStateDigest(std::string& out, uint64_t bet) const;

  const EggTwin& twin;
  View gameView;
  SlotCollectConfig* collectConfig = nullptr;
  SlotCollect* slotCollect = nullptr;
  std::shared_ptr<EggRespin> easterRespin;

 private:
  void EggReward(int32_t count, std::vector<uint16_t> rs);
  void MapPrize(const std::shared_ptr<ui::Window>& win, const View& content, std::function<void()> listener);

  std::shared_ptr<int> life_;
  double lastCollectSound_ = -1;
  std::vector<uint16_t> held_;
};

using EasterRespin = EggRespin;
using FavorRespin = EggRespin;
using ThemeEasterCarnival2 = EggGame;
using ThemeSantasFavor2 = EggGame;
