/*
 * Keeps one object's stage and makes its two skeletons match it. Stage changes pass through
 * AssignStage, which clamps them, and UpdateAnimationState then draws the resting look.
 * StepForward puts a one-time animation between the two, so the resting look appears once that has
 * ended.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerAnimation/UnlockSkeletonObject.h"

#include <algorithm>
#include <utility>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "platform/core/Log.h"
#include "platform/ui/SkeletonLoader.h"

UnlockSkeletonObject::UnlockSkeletonObject(ui::Ptr<ui::Object> target, ui::Ptr<ui::SkeletonLoader> lock,
                                           ui::Ptr<ui::SkeletonLoader> progress, StageName stepForwardAniName,
                                           StageName stageAniName, std::string unlockAniName, int maxStage,
                                           int currentStage)
    : _targetGObj(std::move(target)),
      _lockGSkeleton(std::move(lock)),
      _unlockAniName(std::move(unlockAniName)),
      _progressGSkeleton(std::move(progress)),
      _getStepForwardAniName(std::move(stepForwardAniName)),
      _getStageAniName(std::move(stageAniName)),
      _maxStage(maxStage) {
  // Runs in the body because the clamp reads `_maxStage`, which must be set first.
  AssignStage(currentStage);
  UpdateAnimationState();
}

UnlockSkeletonObject::UnlockSkeletonObject(StageName stepForwardAniName, StageName stageAniName,
                                           std::string unlockAniName, int maxStage, int currentStage)
    : _unlockAniName(std::move(unlockAniName)),
      _getStepForwardAniName(std::move(stepForwardAniName)),
      _getStageAniName(std::move(stageAniName)),
      _maxStage(maxStage) {
  AssignStage(currentStage);
}

void UnlockSkeletonObject::AssignStage(int stage) {
  // With a maximum of 3, a stage of 5 becomes 3 and -4 becomes -1. The inner max keeps the upper
  // bound from falling below the lower one, which std::clamp requires.
  _currentStage = std::clamp(stage, LOCK_STAGE, std::max(_maxStage, LOCK_STAGE));
}

void UnlockSkeletonObject::SetStage(int stage) {
  if (stage == _currentStage) return;
  AssignStage(stage);
  UpdateAnimationState();
}

task::Task<> UnlockSkeletonObject::StepForward() {
  if (maxed()) co_return;
  auto self = weak_from_this().lock();  // the display may drop this object mid-animation
  // The stage moves before the animation is awaited, so callers that read it meanwhile already see
  // the new one. The lock stays visible during its unlock animation, as it is hidden by the
  // refresh at the end.
  AssignStage(_currentStage + 1);
  // An object without loaders (no view to show it on) only counts.
  if (_currentStage == 0) {
    if (_lockGSkeleton) co_await SkeletonLoaderExtend::SafelyPlayOnceIE(_lockGSkeleton, _unlockAniName);
  } else if (_getStepForwardAniName && _progressGSkeleton) {
    co_await SkeletonLoaderExtend::SafelyPlayOnceIE(_progressGSkeleton,
                                                    _getStepForwardAniName(_currentStage));
  }
  UpdateAnimationState();
}

void UnlockSkeletonObject::UpdateAnimationState() {
  if (ui::Alive(_lockGSkeleton)) {
    _lockGSkeleton->SetVisible(locked());
    if (locked()) {
      // A locked object rests on the first frame of its unlock animation, the pose from which
      // StepForward later plays it.
      if (SkeletonLoaderExtend::AnimationExist(_lockGSkeleton, _unlockAniName))
        SkeletonLoaderExtend::SetFirstFrame(_lockGSkeleton->statePtr(), _unlockAniName);
      else
        core::Log::Warningf("unlock object: {} has no animation {}", _lockGSkeleton->Path(), _unlockAniName);
    }
  }
  if (ui::Alive(_progressGSkeleton) && _getStageAniName)
    SkeletonLoaderExtend::SafelyPlayLoop(_progressGSkeleton, _getStageAniName(_currentStage));
}
