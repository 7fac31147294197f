#pragma once
// SlotSantaDiceMaster: the dice board of the Christmas event. Bets fill a bar
// of dice; a die moves a token round 36 cells that pay, take coins, move it
// again or lock the board until level-ups; a full target of items opens the
// level's box, and the last level's box pays the end prizes. This is the
// model and its record; the board window and its popups hook in through the
// virtual seams below.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/Prize.h"
#include "SlotCore/SlotCore/SlotActivity/SlotHotMaster.h"
#include "platform/num/BigInt.h"

namespace ui {
class ProgressBar;
}  // namespace ui
class UniValue;

class SlotSantaDiceMaster : public SlotHotMaster {
 public:
  static constexpr int kCells = 36;
  // Moves one roll may chain through step cells before it is cut.
  static constexpr int kMaxChainedMoves = 36;
  static constexpr int32_t kRecordVersion = 1;
  static constexpr std::array<int32_t, 12> kEqualWs = {1, 100, 2, 100, 3, 100, 4, 100, 5, 100, 6, 100};

  struct RouterPoint {
    int32_t id = 0;
    uint16_t cubeType = 0;
    uint16_t prizeType = 0;
    int32_t prizeCount = 0;
  };
  struct RouterLevel {
    explicit RouterLevel(const json::Node& j);
    std::string targetName;
    uint16_t targetType = 0;
    int32_t targetCount = 0;
    std::vector<SlotPrize> prizes;
    std::vector<RouterPoint> rps;
  };

  // Why a roll did not happen.
  enum class RollRefusal { None, TargetFull, Prison, NoDice };

  explicit SlotSantaDiceMaster(const json::Node& j);

  // ---- slots ----
  void Init() override;
  void Dispose() override;
  void Reset() override;
  void Save() override;
  int32_t GetCollectableCount() override { return 0; }
  void CheckCatch() override;
  void InitIcon(std::shared_ptr<ui::Button> icon, bool inTheme) override;

  // ---- model ----
  void Read();
  const RouterLevel* GetCurrentLevel() const;
  int GetPrizeId() const;
  void ChangeWs();
  // Refuses, or spends a die and answers the sector drawn on `ws`.
  RollRefusal Roll(int& sector);
  // Sectors 0..5 move 1, 6, 5, 4, 3, 2 cells.
  static int StepsOfSector(int sector) { return sector == 0 ? 1 : 7 - sector; }
  void Move(int step, bool special, bool go);
  void MoveEnd(int uType, int uCount, int uCubeType);
  std::vector<int32_t> GetUnknownPrize() const;
  void CollectTarget(int count);
  bool IsTargetFull() const;
  void CollectTargetPrize();
  void CollectEndPrizes();
  void UpdateLevel();
  void UpdateProgess();
  void UpdateIcon();
  bool IsFresh() const;
  static int32_t DiceCount();

  void OnLevelUp(const UniValue& v);
  void OnBet(const UniValue& v);
  void OnCollectFragments(const UniValue& v);

  // ---- fields ----
  std::vector<RouterLevel> levels;
  uint16_t nowLevel = 0;
  int32_t nowPos = 0;
  int32_t targetCompleteCount = 0;
  int32_t prisonCount = 0;
  uint64_t progress = 0;
  uint64_t progressMax = 0;
  int32_t noCollectCount = 0;
  int32_t helpId = -1;
  std::array<int32_t, 12> ws = kEqualWs;
  std::array<int32_t, 3> endPrizes = {200, 4, 200};
  bool guideBox = false;
  // Moves chained in the roll under way.
  int chainedMoves = 0;
  std::shared_ptr<ui::ProgressBar> progressBar;

 protected:
  virtual bool PackagePresent();
  virtual std::optional<std::string> ConfigText();
  // The sector a die shows; the board window throws it on its wheel.
  virtual int DrawSector();
  // Seams of the board window and its popups; by default nothing shows and
  // a fly ends at once.
  virtual void PopupPlay() {}
  virtual void PopupPrison() {}
  virtual void PopupCollect(int /*kind*/, int /*count*/) {}
  virtual void PopupPenalty(const num::BigInt& /*taken*/) {}
  virtual void PopupPrizes(int /*kind*/, int /*count*/) {}
  virtual void FlyItems(int /*kind*/, int /*count*/, std::function<void()> done) { done(); }

 private:
  void ResumeSpin();
};
