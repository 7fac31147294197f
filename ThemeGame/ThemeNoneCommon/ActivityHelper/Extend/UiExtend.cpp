/*
 * Places, reparents and copies UI objects and offers waits for windows and transitions. Objects
 * under different parents are matched through global coordinates: source to global, then into the
 * space of the target's parent. The coroutines take shared pointers by value, so the object they
 * wait on outlives the caller's own reference.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/UiExtend.h"

#include <string>

#include "platform/engine/Scene.h"
#include "platform/task/Awaitables.h"
#include "platform/task/TaskHost.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/PackageFormat.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Transition.h"
#include "platform/ui/Window.h"

UiExtend::Runner* UiExtend::GetRunner(const ui::Ptr<ui::Object>& obj) {
  if (!ui::Alive(obj)) return nullptr;
  // The runner belongs to the object's host; the caller only borrows it.
  return &obj->host();
}

UiExtend::Runner* UiExtend::GetRunner(engine::SceneObject& obj) {
  return &obj.host();
}

task::Task<> UiExtend::WaitWindowClose(ui::Ptr<ui::Window> window) {
  // Liveness is tested again after every frame because the window may be disposed during the wait.
  // A window not showing at the start ends the task without a suspension.
  while (ui::Alive(window) && window->showing())
    co_await task::NextFrame();
}

task::Task<> UiExtend::PlayTransition(ui::Ptr<ui::Transition> transition) {
  if (!transition) co_return;
  transition->Play();
  co_await task::Seconds(transition->totalDuration());
}

ui::Vec2 UiExtend::GetUICenterOffset(const ui::Object& obj) {
  // A 200 x 100 object with pivot (0.5, 0.5) gives (100, 50); another pivot gives that pivot's
  // point, not the middle.
  return {obj.width() * obj.pivot().x, obj.height() * obj.pivot().y};
}

fx::Vec3 UiExtend::GetUICenterPos(const ui::Object& obj) {
  const ui::Vec2 off = GetUICenterOffset(obj);
  return {obj.x() + off.x, obj.y() + off.y, 0};
}

fx::Vec3 UiExtend::GetSkeletonPosition(const ui::Object& obj) {
  // With the pivot as anchor, x and y already name the pivot point, and adding the offset would
  // count it twice. For a 200 x 100 object at (300, 200) with a centred pivot the result is (300,
  // 200) when anchored, else (400, 250).
  if (obj.pivotAsAnchor()) return {obj.x(), obj.y(), 0};
  const ui::Vec2 off = GetUICenterOffset(obj);
  return {obj.x() + off.x, obj.y() + off.y, 0};
}

void UiExtend::SynPosition(const ui::Object& source, ui::Object& target) {
  // Siblings share one coordinate space, so the position can be copied without conversion.
  if (source.parent() == target.parent()) {
    target.SetPosition(source.position());
    return;
  }
  const ui::Vec2 global = source.LocalToGlobal({0, 0});
  target.SetPosition(target.parent() ? target.parent()->GlobalToLocal(global) : global);
}

void UiExtend::SynParticlePosition(const ui::Object& source, ui::Object& target) {
  if (source.parent() == target.parent()) {
    const fx::Vec3 c = GetUICenterPos(source);
    target.SetPosition(c.x, c.y);
    return;
  }
  // The offset is in the source's own space, so it has to go through the source's conversion
  // rather than be added to the global result.
  const ui::Vec2 global = source.LocalToGlobal(GetUICenterOffset(source));
  target.SetPosition(target.parent() ? target.parent()->GlobalToLocal(global) : global);
}

void UiExtend::ChangeParent(const ui::Ptr<ui::Object>& obj, const ui::Ptr<ui::Component>& newParent) {
  if (!obj || !newParent || obj->parent() == newParent.get()) return;
  // Taken before the removal, while the old parent can still convert the position.
  const ui::Vec2 global = obj->parent() ? obj->parent()->LocalToGlobal(obj->position()) : obj->position();
  auto keep = obj;  // RemoveFromParent may drop the last other owner
  keep->RemoveFromParent();
  newParent->AddChild(keep);
  keep->SetPosition(newParent->GlobalToLocal(global));
}

ui::Ptr<ui::Object> UiExtend::CopyGObject(const ui::Ptr<ui::Object>& source,
                                          const ui::Ptr<ui::Component>& parent) {
  if (!source || !parent || !source->sourceItem()) return nullptr;
  const auto& item = *source->sourceItem();
  auto copy = ui::PackageRegistry::Inst().CreateObject(item.package, item.name);
  if (!copy) return nullptr;
  // The copy needs its parent before SynPosition, which converts into the parent's space. The
  // source's scale is not carried over.
  parent->AddChild(copy);
  copy->SetPivot(source->pivot().x, source->pivot().y, source->pivotAsAnchor());
  copy->SetScale(1, 1);
  SynPosition(*source, *copy);
  auto clip = std::dynamic_pointer_cast<ui::MovieClip>(copy);
  auto from = std::dynamic_pointer_cast<ui::MovieClip>(source);
  // A copied clip is frozen on the frame the source shows at this moment.
  if (clip && from) {
    clip->SetFrame(from->frame());
    clip->SetPlaying(false);
  }
  return copy;
}

std::vector<ui::Ptr<ui::Component>> UiExtend::GetAllChildWithPrefix(const ui::Ptr<ui::Component>& parent,
                                                                    std::string_view prefix, int from) {
  std::vector<ui::Ptr<ui::Component>> out;
  if (!parent) return out;
  // The first missing number ends the search, as does a child that is no component: with from = 1
  // and children 1, 2 and 4, the result holds two.
  for (int n = from;; ++n) {
    const std::string name = std::string(prefix) + std::to_string(n);
    auto child = std::dynamic_pointer_cast<ui::Component>(parent->FindChild(name));
    if (!child) break;
    out.push_back(std::move(child));
  }
  return out;
}
