#pragma once
// SlotExtraGame: the base of the activities' feature games, and
// SlotExtraMultipleSpin, the wheel feature game: a wheel draws how many mini
// slots play (one to four) and which reel columns are wild, the mini slots
// drawn in the theme's view spin nine times on the theme's outcome generator
// and pay its lines, and the total is credited once at the end.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/ExtraGame/BigWheelParas.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Common/ParaModeTemplate.h"
#include "platform/task/Task.h"

class SlotGame;
class SlotActivityParas;
namespace ActivityHelper::Core {
class LumoSlot;
}

struct SlotExtraGameParas {
  virtual ~SlotExtraGameParas() = default;
  // The UI package of the game's windows.
  std::string pkgName;
  virtual std::string ToString() const;
};

struct SlotExtraFreeSpinParas : SlotExtraGameParas {};

struct SlotExtraMultipleSpinParas : SlotExtraGameParas {
  BigWheelParas wheelParas;
  int multipleSpinCount = 9;
  std::string notifyWindowName;
  int enterNotifyPageIndex = 0;
  int leaveNotifyPageIndex = 1;
  std::string symbolEffectSkeletonName;
  std::string bgMusicName;
  std::string transName;

  std::string ToString() const override;
  // Athena's: a turntable.
  static std::shared_ptr<SlotExtraMultipleSpinParas> GetDefault();
  // Creepy Halloween's: two strips.
  static std::shared_ptr<SlotExtraMultipleSpinParas> GetDefaultCreepy();
};

class ConfigExtend {
 public:
  ConfigExtend() = delete;
  static std::shared_ptr<SlotExtraMultipleSpinParas> GetAthenaFeatureParas() {
    return SlotExtraMultipleSpinParas::GetDefault();
  }
  static std::shared_ptr<SlotExtraMultipleSpinParas> GetCreepyFeatureParas() {
    return SlotExtraMultipleSpinParas::GetDefaultCreepy();
  }
};

class SlotExtraGame : public Lumo::ParaModeTemplate<SlotExtraGameParas>,
                      public std::enable_shared_from_this<SlotExtraGame> {
 public:
  // Logs and keeps the record.
  void Init(std::shared_ptr<SlotExtraGameParas> paras) override;
  std::shared_ptr<SlotExtraGameParas> paras() const override { return _paras; }
  // The whole game on the record's running slot game.
  virtual task::Task<> TriggerGame(std::shared_ptr<SlotActivityParas> paras) = 0;

 protected:
  std::shared_ptr<SlotExtraGameParas> _paras;
};

class SlotExtraMultipleSpin : public SlotExtraGame {
 public:
  using Slots = std::vector<std::shared_ptr<ActivityHelper::Core::LumoSlot>>;
  using Label = BigWheelParas::LabelConfig;

  task::Task<> TriggerGame(std::shared_ptr<SlotActivityParas> paras) override;
  // Null when the record is of another kind.
  std::shared_ptr<SlotExtraMultipleSpinParas> msParas() const;

  // After the view switched to the result's page, before the slots are built.
  std::function<void(const Label&)> onBeforeSpin;
  // After the view switched back, before the slots are disposed.
  std::function<void(const Label&)> onAfterSpin;

  // An activity's game: its view hidden (setVisible false) while one slot
  // plays on the view's own reels, shown again after.
  static std::shared_ptr<SlotExtraMultipleSpin> ForActivity(std::shared_ptr<SlotExtraMultipleSpinParas> paras,
                                                            std::function<void(bool)> setVisible);

  // The feature's figures in the simulation's report.
  std::string statsName() const;

  static task::Task<> MultipleSpinWorkFlow(std::shared_ptr<SlotExtraMultipleSpin> self, SlotGame* slot);
  // The nine spins and the leave window; gained is what the feature won, credited by the caller.
  static task::Task<> SlotAutoSpinAndLeave(std::shared_ptr<SlotExtraMultipleSpin> self, Slots slots,
                                           SlotGame* slot, std::shared_ptr<Label> result,
                                           std::shared_ptr<uint64_t> gained, std::shared_ptr<bool> failed);

  static constexpr int kRounds = 9;
  static constexpr float kSecPerRound = 0.25555554f;
};
