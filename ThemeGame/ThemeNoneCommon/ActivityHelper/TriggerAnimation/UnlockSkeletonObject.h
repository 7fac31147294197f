#pragma once
// UnlockSkeletonObject: one staged unlock object: locked (-1), unlocked and
// empty (0), up to full (maxStage), shown by a lock and a progress skeleton.

#include <functional>
#include <memory>
#include <string>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerAnimation/IStepAnimation.h"

namespace ui {
class SkeletonLoader;
}

class UnlockSkeletonObject : public ISingleUnlockObject,
                             public std::enable_shared_from_this<UnlockSkeletonObject> {
 public:
  using StageName = std::function<std::string(int)>;
  static constexpr int LOCK_STAGE = -1;

  UnlockSkeletonObject(ui::Ptr<ui::Object> target, ui::Ptr<ui::SkeletonLoader> lock,
                       ui::Ptr<ui::SkeletonLoader> progress, StageName stepForwardAniName,
                       StageName stageAniName, std::string unlockAniName, int maxStage, int currentStage);
  // Without UI objects, and without refreshing a look.
  UnlockSkeletonObject(StageName stepForwardAniName, StageName stageAniName, std::string unlockAniName,
                       int maxStage, int currentStage);

  std::shared_ptr<UnlockSkeletonObject> ShallowCopy() const {
    return std::make_shared<UnlockSkeletonObject>(*this);
  }

  int maxStage() const override { return _maxStage; }
  int currentStage() const override { return _currentStage; }
  bool locked() const override { return _currentStage == LOCK_STAGE; }
  bool maxed() const override { return _currentStage >= _maxStage; }
  // Refreshes the look only when the stage changes.
  void SetStage(int stage) override;
  void SetLockStage() override { SetStage(LOCK_STAGE); }
  void SetMaxStage() override { SetStage(_maxStage); }
  void ResetStage() override { SetStage(LOCK_STAGE); }
  // One stage on, with its animation played to its end (the unlock from -1).
  task::Task<> StepForward() override;
  ui::Ptr<ui::Object> targetGObj() const override { return _targetGObj; }

  void SetTargetGObj(ui::Ptr<ui::Object> t) { _targetGObj = std::move(t); }
  void SetLockGSkeleton(ui::Ptr<ui::SkeletonLoader> l) { _lockGSkeleton = std::move(l); }
  void SetProgressGSkeleton(ui::Ptr<ui::SkeletonLoader> p) { _progressGSkeleton = std::move(p); }
  const ui::Ptr<ui::SkeletonLoader>& lockGSkeleton() const { return _lockGSkeleton; }
  const ui::Ptr<ui::SkeletonLoader>& progressGSkeleton() const { return _progressGSkeleton; }

  void UpdateAnimationState();

 private:
  void AssignStage(int stage);

  ui::Ptr<ui::Object> _targetGObj;
  ui::Ptr<ui::SkeletonLoader> _lockGSkeleton;
  std::string _unlockAniName;
  ui::Ptr<ui::SkeletonLoader> _progressGSkeleton;
  StageName _getStepForwardAniName;
  StageName _getStageAniName;
  int _currentStage = LOCK_STAGE;
  int _maxStage = 0;
};
