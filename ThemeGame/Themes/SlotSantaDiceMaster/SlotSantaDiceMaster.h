#pragma once
// SlotSantaDiceMaster: the dice board of the Christmas event. Bets fill a bar
// of dice; a die moves a token round 36 cells that pay, take coins, move it
// again or lock the board until level-ups; a full target of items opens the
// level's box, and the last level's box pays the end prizes. The model and
// its record are in SlotSantaDiceMaster.cpp, the board window in
// SlotSantaDiceMasterWindow.cpp, its popups in SlotSantaDiceMasterPopups.cpp.
// Without a window (headless, tests) every presentation step ends at once.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SlotCore/SlotCore/Prize.h"
#include "SlotCore/SlotCore/SlotActivity/SlotHotMaster.h"
#include "platform/num/BigInt.h"

namespace ui {
class Button;
class Component;
class Loader;
class Object;
class ProgressBar;
class SkeletonLoader;
class TextField;
class Window;
}  // namespace ui
class UniValue;
class Wheel;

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
  void Show() override;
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
  // The roll's checks and its die spent, with the weights set.
  RollRefusal SpendDie();
  // The die on the board's wheel: ws over 600, pointer 6, two entries a sector.
  void SetWheelWeights(Wheel& wheel) const;
  // Sectors 0..5 move 1, 6, 5, 4, 3, 2 cells.
  static int StepsOfSector(int sector) { return sector == 0 ? 1 : 7 - sector; }
  void Move(int step, bool special, bool go);
  void MoveEnd(int uType, int uCount, int uCubeType);
  std::vector<int32_t> GetUnknownPrize() const;
  void CollectTarget(int count);
  bool IsTargetFull() const;
  // Pays the level's prizes, their coins flying from start, and moves on.
  void CollectTargetPrize(std::shared_ptr<ui::Object> start = nullptr);
  void CollectEndPrizes();
  // The id a collect window's prize is owed under (PrizeDebt) while it is open.
  std::string DebtId() const;
  void UpdateLevel();
  void UpdateProgess();
  void UpdateIcon();
  bool IsFresh() const;
  static int32_t DiceCount();

  // ---- board window ----
  void OnBind(const std::shared_ptr<ui::Component>& content);
  // The dice button's tap: the checks, the wheel, then the move.
  void RollFromButton();
  void UpdateWheelCountUI();
  void UpdateTargetUi(bool init);
  void UiPressEffect(const std::shared_ptr<ui::Button>& btn);
  void ResetUnknownCell();
  void BindCollectCell(int type, int count, const std::shared_ptr<ui::Component>& collectComp);
  void ShowCollectWindow(int id, int count);
  void PopupPrisonWindow();
  void PopupHowTo(std::function<void()> after = {});
  std::shared_ptr<ui::Component> Content() const;
  // Fires the board's close, as the prison popup's "go" does.
  void CloseBoard();

  // For the console's roll bot: every landing (kind, count) and every coin
  // prize paid (what paid it, coins).
  std::function<void(int, int)> landingListener;
  std::function<void(std::string_view, const num::BigInt&)> paidListener;
  // The help cell was reached by a helped die.
  int helpHits = 0;
  bool moving = false;
  bool rolling = false;
  bool boxOpening = false;
  // Item flies from cells still under way.
  int flying = 0;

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
  float rotation = 0;

  // ---- screen references while the board window exists ----
  std::shared_ptr<ui::Window> window;
  std::vector<std::shared_ptr<ui::Button>> routersUi;
  std::shared_ptr<ui::Component> nowIcon;
  std::shared_ptr<ui::Button> wheelBtn;
  std::shared_ptr<ui::Loader> targetIcon;
  std::shared_ptr<ui::Component> rewardComp;
  std::shared_ptr<ui::SkeletonLoader> lightSkeleton;
  std::shared_ptr<ui::Button> unknownCell;
  // Open popups of the board, each made anew.
  std::shared_ptr<ui::Window> rollWindow;
  std::shared_ptr<ui::Window> collectWindow;
  std::shared_ptr<ui::Window> minusWindow;
  std::shared_ptr<ui::Window> playWindow;
  std::shared_ptr<ui::Window> howToWindow;

 protected:
  virtual bool PackagePresent();
  virtual std::optional<std::string> ConfigText();
  // The sector a die shows; the board window throws it on its wheel.
  virtual int DrawSector();
  // The board's popups and flies (overridable for the model's tests).
  virtual void PopupPlay();
  virtual void PopupPrison() { PopupPrisonWindow(); }
  virtual void PopupCollect(int kind, int count) { ShowCollectWindow(kind, count); }
  virtual void PopupPenalty(const num::BigInt& taken);
  virtual void PopupPrizes(int kind, int count);
  virtual void FlyItems(int kind, int count, std::function<void()> done);

 private:
  void ResumeSpin();
  // The token's hops over path (the cells after each step), then done.
  void Hop(const std::vector<int>& path, std::function<void()> done);
  // The landing light; effect runs after it (at once for a revealed mystery).
  void LandingLight(bool revealed, int kind, int count, std::function<void()> effect);
  void Landed(int kind, int count);
  void PayCoins(const num::BigInt& coins, std::string_view kind);
  void ForgetScreen();
  // The board drawn again after a level's box: the new level, token on its cell.
  void Redraw();
  static uint64_t Coins64(const num::BigInt& coins);
  void OnBoxClick();
  std::shared_ptr<ui::Object> WheelTarget() const;
  std::shared_ptr<ui::Object> TargetTarget() const;
  std::weak_ptr<SlotSantaDiceMaster> Self();
};
