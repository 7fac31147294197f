#pragma once
// Component: an object with children, controllers and transitions.

#include <string_view>
#include <vector>

#include "platform/ui/Object.h"

namespace ui {

class Controller;
class Transition;

class Component : public Object {
 public:
  Component();
  ~Component() override;
  const char* typeName() const override { return "component"; }

  // First child with this name; a miss is recorded in Diagnostics.
  Ptr<Object> GetChild(std::string_view name) const;
  // The same lookup for callers that expect a miss: nothing is recorded.
  Ptr<Object> FindChild(std::string_view name) const;
  Ptr<Object> GetChildAt(int index) const;
  int numChildren() const { return static_cast<int>(children_.size()); }
  const std::vector<Ptr<Object>>& children() const { return children_; }
  // Added to every child's position when mapping points (a list's scroll).
  Vec2 childOffset() const { return childOffset_; }
  // The child named `name` as a T; a miss or a different kind is recorded.
  template <class T>
  Ptr<T> Child(std::string_view name) const {
    auto c = std::dynamic_pointer_cast<T>(FindChild(name));
    if (!c) RecordMiss(name, FindChild(name) ? "wrong kind" : "missing");
    return c;
  }

  // Adds on top (below children with a higher sorting order). A child of
  // another parent is moved; adding to itself or a descendant is refused.
  Object* AddChild(const Ptr<Object>& child);
  Object* AddChildAt(const Ptr<Object>& child, int index);
  int GetChildIndex(const Object& child) const;
  void SetChildIndex(const Object& child, int index);
  // The removed child, or null when it was not ours.
  Ptr<Object> RemoveChild(const Object& child, bool dispose = false);
  Ptr<Object> RemoveChildAt(int index, bool dispose = false);
  void RemoveChildren(bool dispose = false);

  // [controllers] Held by handle: a controller is disposed with its
  // component. A miss by name or index is recorded and answers null.
  Ptr<Controller> GetController(std::string_view name) const;
  Ptr<Controller> GetController(int index) const;
  // The same lookup for callers that expect a miss: nothing is recorded.
  Ptr<Controller> FindController(std::string_view name) const;
  int numControllers() const { return static_cast<int>(controllers_.size()); }
  Ptr<Controller> AddController(std::string name, std::vector<std::string> pages);
  const Ptr<Controller>& ControllerAt(int index) const { return controllers_[index]; }

  // [transitions] Held by handle, disposed and stopped with the component.
  Ptr<Transition> GetTransition(std::string_view name) const;
  Ptr<Transition> GetTransition(int index) const;
  Ptr<Transition> FindTransition(std::string_view name) const;
  int numTransitions() const { return static_cast<int>(transitions_.size()); }
  Ptr<Transition> AddTransition(std::string name);
  const Ptr<Transition>& TransitionAt(int index) const { return transitions_[index]; }

  // [hit test] Whether the component's own rectangle takes touches; else only
  // its children do. Buttons, lists and windows always take them.
  bool opaque = false;
  bool hitsSelf() const override { return opaque; }
  // Shows (and lets touch) only what lies inside its rectangle: a reel
  // window hides the cells rolling in above it. Lists always clip.
  bool clip = false;

 protected:
  void OnDispose() override;
  // Keeps the child order when a child's sorting order changes.
  void ResortChild(Object& child);
  virtual void OnChildAdded(Object& /*child*/) {}
  virtual void OnChildRemoved(Object& /*child*/) {}

 private:
  friend class Object;
  void RecordMiss(std::string_view name, const char* why) const;
  int ClampInsertIndex(const Object& child, int index) const;

  std::vector<Ptr<Object>> children_;
  // Added to every child's position when mapping points (a list's scroll).
  Vec2 childOffset_{0, 0};
  friend class List;
  std::vector<Ptr<Controller>> controllers_;
  std::vector<Ptr<Transition>> transitions_;
};

}  // namespace ui
