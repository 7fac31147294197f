/*
 * Builds the row of unlock objects by copying one prototype that holds the shared animation names
 * and stage count, then giving each copy the UI children it drives. Both themes share this path
 * and differ in the name of the unlock animation.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerAnimation/TAFactory.h"

#include <string>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerAnimation/UnlockSkeletonObject.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"

namespace {

// Both art sets name their stages alike.
std::string StepForwardName(int stage) {
  return "Athena_lock" + std::to_string(stage);
}

// The looping pose held between steps: stage 2 gives "Athena_lock2_1", while locked (-1) and empty
// (0) share "Athena_lock0".
std::string StageName(int stage) {
  return stage <= 0 ? "Athena_lock0" : "Athena_lock" + std::to_string(stage) + "_1";
}

std::vector<std::shared_ptr<ISingleUnlockObject>> Build(const ui::Ptr<ui::Component>& root,
                                                        const std::string& unlockName) {
  std::vector<std::shared_ptr<ISingleUnlockObject>> out;
  if (!root) return out;
  const UnlockSkeletonObject prototype(StepForwardName, StageName, unlockName, TAFactory::kStages,
                                       UnlockSkeletonObject::LOCK_STAGE);
  for (int i = 0; i < TAFactory::kObjects; ++i) {
    auto child = std::dynamic_pointer_cast<ui::Component>(root->FindChild("effect_" + std::to_string(i + 1)));
    // A missing child is skipped, so the result holds no null entries and later objects move up a
    // place.
    if (!child) continue;
    // Each copy is made by make_shared and so has its own owner, which StepForward relies on to
    // keep itself alive.
    auto copy = prototype.ShallowCopy();
    copy->SetTargetGObj(child->FindChild("icon"));
    copy->SetLockGSkeleton(std::dynamic_pointer_cast<ui::SkeletonLoader>(child->FindChild("lock")));
    copy->SetProgressGSkeleton(
        std::dynamic_pointer_cast<ui::SkeletonLoader>(child->FindChild("unlock_progress")));
    // The page follows the child's number, not its place in the result.
    if (auto pages = child->GetController("unlock_theme"); pages && pages->pageCount() > i)
      pages->SetSelectedIndex(i);
    out.push_back(std::move(copy));
  }
  return out;
}

}  // namespace

std::vector<std::shared_ptr<ISingleUnlockObject>> TAFactory::CreateUnlockObjects(
    const ui::Ptr<ui::Component>& view, TATheme theme) {
  if (!view) return {};
  auto root = std::dynamic_pointer_cast<ui::Component>(view->FindChild("effect_theme"));
  switch (theme) {
    case TATheme::Athena:
      return Build(root, "Athena_lock");
    case TATheme::Creppy:
      return Build(root, "Athena_lock0");
  }
  return {};
}
