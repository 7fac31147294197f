#pragma once
// UiExtend: UI geometry and sequencing helpers of the activities: positions
// across parents, copies of objects, numbered children, waits for windows
// and transitions, and the runner that advances step sequences.

#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/fx/Particle.h"
#include "platform/task/Task.h"
#include "platform/ui/Component.h"

namespace engine {
class SceneObject;
}
namespace task {
class TaskHost;
}
namespace ui {
class Transition;
class Window;
}  // namespace ui

class UiExtend {
 public:
  // Step sequences run on the task host of the object they belong to: it is
  // stepped once a frame and ends them when the object goes.
  using Runner = task::TaskHost;

  UiExtend() = delete;

  // The runner of the object (null for none or a disposed one).
  static Runner* GetRunner(const ui::Ptr<ui::Object>& obj);
  static Runner* GetRunner(engine::SceneObject& obj);

  // Frame by frame while the window shows; at once for none.
  static task::Task<> WaitWindowClose(ui::Ptr<ui::Window> window);
  // Plays it and waits its total duration; at once for none.
  static task::Task<> PlayTransition(ui::Ptr<ui::Transition> transition);

  static ui::Vec2 GetUICenterOffset(const ui::Object& obj);
  static fx::Vec3 GetUICenterPos(const ui::Object& obj);
  static fx::Vec3 GetSkeletonPosition(const ui::Object& obj);
  static void SynPosition(const ui::Object& source, ui::Object& target);
  static void SynParticlePosition(const ui::Object& source, ui::Object& target);
  // Keeps its place on screen; nothing when it already is a child of newParent.
  static void ChangeParent(const ui::Ptr<ui::Object>& obj, const ui::Ptr<ui::Component>& newParent);
  // A new object of source's package item under parent, placed on source.
  static ui::Ptr<ui::Object> CopyGObject(const ui::Ptr<ui::Object>& source,
                                         const ui::Ptr<ui::Component>& parent);

  // The children named prefix + n for n = from, from + 1, ... up to the first
  // number with no such child component.
  static std::vector<ui::Ptr<ui::Component>> GetAllChildWithPrefix(const ui::Ptr<ui::Component>& parent,
                                                                   std::string_view prefix, int from = 1);
  static std::vector<ui::Ptr<ui::Component>> GetAllChildWithPrefix(
      const ui::Ptr<ui::Component>& parent, const std::pair<std::string_view, int>& prefix) {
    return GetAllChildWithPrefix(parent, prefix.first, prefix.second);
  }
};
