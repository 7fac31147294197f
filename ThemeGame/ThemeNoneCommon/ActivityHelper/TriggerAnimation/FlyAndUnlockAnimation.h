#pragma once
// FlyAndUnlockAnimation: a row of staged unlock objects filled one stage per
// counted hit: a particle flies from the hit symbol to the object being
// filled, which steps forward, and a full object unlocks the next one.

#include <memory>
#include <vector>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerAnimation/IStepAnimation.h"
#include "platform/ui/Event.h"

class FlyAndUnlockAnimation : public IStepAnimation<>,
                              public IStepAnimation<ui::Ptr<ui::Object>>,
                              public std::enable_shared_from_this<FlyAndUnlockAnimation> {
 public:
  static constexpr float kFlySeconds = 0.9f;

  FlyAndUnlockAnimation(int totalStage, std::vector<std::shared_ptr<ISingleUnlockObject>> unlockObjs);

  int totalStage() const { return _totalStage; }
  int index() const { return _index; }
  const std::vector<std::shared_ptr<ISingleUnlockObject>>& unlockObjs() const { return _unlockObjs; }
  ISingleUnlockObject* currentUnlockObj() const;
  bool finished() const { return _index >= static_cast<int>(_unlockObjs.size()); }

  void SetStage(int stage);
  void ResetProgress();
  void Reset() override;

  task::Task<> Step(int step, std::any source) override;
  task::Task<> Step(int step, ui::Ptr<ui::Object> fly) override;

  ui::Event<const ui::Ptr<ui::Object>&> onAnimationFinish;

 private:
  // Spreads the total stage over the objects in order.
  void UpdateProgress();

  std::vector<std::shared_ptr<ISingleUnlockObject>> _unlockObjs;
  int _index = 0;
  int _totalStage = 0;
};
