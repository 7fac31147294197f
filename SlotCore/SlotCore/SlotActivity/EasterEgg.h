#pragma once
// EasterEgg: the egg hunt of the Easter event. Bets fill a bar on the
// activity icon, each full bar flies one hammer in, a hammer breaks one of a
// stage's nine eggs and books its prize, and six rabbits hidden over the
// stages unlock one end prize. The model and its record are in
// EasterEgg.cpp, the egg window and its roll in EasterEggWindow.cpp, the
// prize popups in EasterEggPopups.cpp.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SlotCore/SlotCore/Prize.h"
#include "SlotCore/SlotCore/SlotActivity/SlotHotMaster.h"
#include "platform/num/BigInt.h"
#include "platform/tween/Tween.h"

namespace ui {
class Object;
class ProgressBar;
class SkeletonLoader;
}  // namespace ui
class UniValue;

namespace Zeph::Activity {

// The kind of an egg's prize: its position in a stage's "eggs" and "egg_prize".
enum class PrizeType : int32_t {
  COIN = 0,
  TICKET = 1,
  DIAMOND = 2,
  HAMMER = 3,
  COIN10 = 4,
  RABBIT = 5,
  BOX = 6,
  CARD = 7,
  PACK_CARD1 = 8,
  PACK_CARD2 = 9,
  PACK_CARD3 = 10,
  WHEEL = 11,
};

class EasterEgg : public SlotHotMaster {
 public:
  static constexpr int kEggs = 9;
  static constexpr int kRabbits = 6;
  static constexpr int kKinds = 12;
  static constexpr int32_t kRecordVersion = 1;

  // One element of "config.json".
  struct Stage {
    explicit Stage(const json::Node& j);
    int32_t count = 0;
    float progrssCoef = 0;
    std::vector<SlotPrize> eggPrizes;
    std::vector<int32_t> eggPrizeCounts;
    std::vector<SlotPrize> prizes;
  };

  explicit EasterEgg(const json::Node& j);

  // ---- slots ----
  void Init() override;
  void Reset() override;
  void Save() override;
  void MakeValid() override;
  void CheckCatch() override;
  void InitIcon(std::shared_ptr<ui::Button> icon, bool theme) override;

  // ---- model ----
  void Read();
  void ProduceNextPrize();
  float RandomPrizeCount(int type) const;
  void CollectPrizeData(int type, int count);
  void ToNext();
  int LeftEgg() const;
  void UpdateProgress();
  void UpdateProgressBar();
  void UpdateIcon();
  void AddHammerCount();
  void ToEnd() { end = true; }
  bool IsFull() const { return hammerCount >= LeftEgg(); }
  // The data steps of a tap on egg i: false (nothing changes) without a
  // hammer, on a broken or unknown egg, or while an egg is breaking.
  bool BreakEggData(int i);
  // The id its coin egg's prize is owed under (PrizeDebt) while its window is open.
  std::string DebtId() const;
  // The end prize, once from the sixth rabbit on: the coins credited, or
  // none when it is not due.
  std::optional<num::BigInt> CollectEndPrize();
  // The stage in play, or null when the configuration has none.
  const Stage* CurrentStage() const;
  // The shuffled egg and rabbit orders, made on first play.
  void EnsureOrders();

  // ---- screens ----
  void Show() override;
  // Refreshes the open egg window from the model and binds its buttons.
  void UpdateShowWindow();
  void CloseWindow();
  void BreakEgg(const std::shared_ptr<ui::Button>& egg, int i);
  // Grants what the tap did not book (coins, the popups of kinds 6..11);
  // listener(true) goes on.
  void CollectPrize(int type, float count, const std::shared_ptr<ui::Object>& start,
                    std::function<void(bool)> listener, bool fly);
  void ExhibitRabbits(std::function<void()> onClose);
  void PopupCongrate(std::function<void()> onClose);
  void BindEndPrize(const std::shared_ptr<ui::Component>& rewardComp);
  void PopupHowTo(std::function<void()> listener);
  void CollectCoinEgg();
  // The roll's random frame before step k of 15 (the final one shows the egg).
  PrizeType RandomFrameKind(int k) const;
  // The icon of a kind on the roll, empty for the rabbit.
  std::string KindIcon(PrizeType type) const;
  static const char* KindName(PrizeType type);

  void OnBet(const UniValue& v);
  void OnCollectFragments(const UniValue& v);

  // ---- fields ----
  std::vector<Stage> stages;
  int32_t nowStageId = 0;
  int32_t hammerCount = 2;
  int32_t usedHammerCount = 0;
  int32_t allCount = 0;
  int64_t progress = 0;
  int64_t progressMax = 0;
  std::vector<bool> nineEggs;
  std::vector<int32_t> prizeIdxs;
  int32_t nowPrizeId = 0;
  PrizeType nowPrizeType = PrizeType::COIN;
  float nowPrizeCount = 0;
  std::vector<bool> sixRabbits;
  std::vector<int32_t> rabbitIdxs;
  int32_t nowRabbitId = 0;
  int32_t rabbitCount = 0;
  int32_t rabbitShowId = 0;
  float coinUp = 0;
  bool endPrizeCollect = false;
  bool firstHelp = false;
  bool secondHelp = false;
  bool breaking = false;
  int32_t toastTime = 0;
  int32_t resultCount = 1;
  std::shared_ptr<ui::ProgressBar> progressBar;

  // Screens: each lives while it shows; the rabbit window is kept once made.
  std::shared_ptr<ui::Window> eggsWindow;
  std::shared_ptr<ui::Window> rollWindow;
  std::shared_ptr<ui::Window> coinWindow;
  std::shared_ptr<ui::Window> rabbitWindow;
  // The onClose of the latest ExhibitRabbits.
  std::function<void()> rabbitClose;
  // The coin egg's prize is taken once.
  bool coinClick = false;
  // The game's bot hears of the taps a popup waits on (path, offered).
  std::function<void(const std::string&, bool)> offerTap;
  // The kinds broken per stage since the object was made, for the console.
  std::map<int32_t, std::vector<PrizeType>> stageKinds;
  // Kinds the roll showed for the current egg, for the console.
  std::vector<PrizeType> rollFrames;

 protected:
  // Whether the activity's UI package is present.
  virtual bool PackagePresent();
  // The text of the package's "config.json", none when it is missing.
  virtual std::optional<std::string> ConfigText();
  // The full-grid popup, a step of the popup queue.
  virtual void PopupLeisure();

 private:
  std::shared_ptr<EasterEgg> Self() { return std::static_pointer_cast<EasterEgg>(shared_from_this()); }
  std::weak_ptr<EasterEgg> Weak() { return std::static_pointer_cast<EasterEgg>(shared_from_this()); }
  std::shared_ptr<ui::Component> Content() const;
  void IdleShake();
  void IdleStep(int gen, bool shake);
  void RunRoll();
  void FrameChange(PrizeType type, float amount, bool final);
  void RollEnd();
  void CoinGetPrize(float amount);
  void TakeEndPrize();
  void StopPointer();

  bool iconWarned_ = false;
  int idleGen_ = 0;
  tween::Tween rollTween_;
  tween::Tween pointerTween_;
  void RecomputeProgressMax();
  void ResumeSpin();
};

}  // namespace Zeph::Activity
