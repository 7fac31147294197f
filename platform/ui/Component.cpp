/*
 * Keeps a component's children in an ordered list and owns its controllers and transitions. Every
 * insertion goes through ClampInsertIndex, so the list stays sorted by sorting order, and every
 * single removal goes through RemoveChildAt, which unlinks the child before any hook runs. The
 * Find methods miss silently, while the Get methods record the miss in Diagnostics. Disposal
 * passes down to children, controllers and transitions.
 */
#include "platform/ui/Component.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/Transition.h"

namespace ui {

Component::Component() = default;

Component::~Component() {
  // Children held elsewhere outlive us; they must not point back.
  for (auto& c : children_)
    c->parent_ = nullptr;
}

void Component::RecordMiss(std::string_view name, const char* why) const {
  Diagnostics::Inst().RecordMiss(fmt::format("{}/{}", Path(), name), why);
}

Ptr<Object> Component::FindChild(std::string_view name) const {
  // With duplicate names the lowest index wins.
  for (const auto& c : children_)
    if (c->name == name) return c;
  return nullptr;
}

Ptr<Object> Component::GetChild(std::string_view name) const {
  auto c = FindChild(name);
  if (!c) RecordMiss(name, "missing");
  return c;
}

Ptr<Object> Component::GetChildAt(int index) const {
  if (index < 0 || index >= numChildren()) {
    RecordMiss(fmt::format("#{}", index), fmt::format("index out of {}", numChildren()).c_str());
    return nullptr;
  }
  return children_[index];
}

// Counts the others that must stay below the child (lo) and those that may (hi), then clamps to
// that range. With orders 0, 0, 5 and a new child of order 0, lo is 0 and hi is 2, so index 3
// becomes 2. Out-of-range and negative indices are therefore accepted.
int Component::ClampInsertIndex(const Object& child, int index) const {
  // Children stay ordered by sorting order; among equal orders any index goes.
  int lo = 0, hi = 0;
  for (const auto& c : children_) {
    if (c.get() == &child) continue;
    if (c->sortingOrder_ < child.sortingOrder_) ++lo;
    if (c->sortingOrder_ <= child.sortingOrder_) ++hi;
  }
  return std::clamp(index, lo, hi);
}

Object* Component::AddChild(const Ptr<Object>& child) {
  return AddChildAt(child, numChildren());
}

Object* Component::AddChildAt(const Ptr<Object>& child, int index) {
  if (!child || child.get() == this) {
    core::Log::Error("ui: AddChild of a null object or of a component to itself ignored");
    return nullptr;
  }
  if (disposed() || child->disposed()) {
    core::Log::Errorf("ui: AddChild {} to {} ignored: disposed", child->Path(), Path());
    return nullptr;
  }
  // Walks up from this component; adopting one of its own ancestors would close a loop of parents
  // and owning pointers.
  for (const Object* o = this; o; o = o->parent_) {
    if (o == child.get()) {
      core::Log::Errorf("ui: AddChild {} to its own descendant {} ignored", child->Path(), Path());
      return nullptr;
    }
  }
  // A move within the same parent only reorders: no parent or child hooks run.
  if (child->parent_ == this) {
    SetChildIndex(*child, index);
    return child.get();
  }
  // `child` may refer to an entry of the old parent's own list, which the removal below erases.
  Ptr<Object> keep = child;
  Component* old = child->parent_;
  if (old) old->RemoveChild(*child);
  // Worked out after the removal, whose hooks may have changed this list. On a move between
  // parents the child's OnParentChanged runs twice, first with no parent and then with the new
  // one.
  int at = ClampInsertIndex(*child, index);
  children_.insert(children_.begin() + at, keep);
  keep->parent_ = this;
  keep->OnParentChanged(old);
  OnChildAdded(*keep);
  return keep.get();
}

int Component::GetChildIndex(const Object& child) const {
  for (int i = 0; i < numChildren(); ++i)
    if (children_[i].get() == &child) return i;
  return -1;
}

void Component::SetChildIndex(const Object& child, int index) {
  int old = GetChildIndex(child);
  if (old < 0) {
    core::Log::Errorf("ui: SetChildIndex: {} is not a child of {}", child.Path(), Path());
    return;
  }
  Ptr<Object> keep = children_[old];
  children_.erase(children_.begin() + old);
  // The index counts positions after the child is taken out: moving a to 2 in a, b, c gives b, c,
  // a.
  children_.insert(children_.begin() + ClampInsertIndex(*keep, index), keep);
}

void Component::ResortChild(Object& child) {
  int old = GetChildIndex(child);
  if (old < 0) return;
  Ptr<Object> keep = children_[old];
  children_.erase(children_.begin() + old);
  // Asking for the end puts the child on top of its equals. If the first of orders 0, 0, 5 changes
  // to 5, the others give a range of 1 to 2 and it lands last.
  children_.insert(children_.begin() + ClampInsertIndex(*keep, numChildren()), keep);
}

Ptr<Object> Component::RemoveChild(const Object& child, bool dispose) {
  int i = GetChildIndex(child);
  if (i < 0) return nullptr;
  return RemoveChildAt(i, dispose);
}

Ptr<Object> Component::RemoveChildAt(int index, bool dispose) {
  if (index < 0 || index >= numChildren()) return nullptr;
  // This reference keeps the child alive through the hooks. Disposal comes last, when the child is
  // already detached, and the caller then gets a disposed object back.
  Ptr<Object> c = children_[index];
  children_.erase(children_.begin() + index);
  c->parent_ = nullptr;
  c->OnParentChanged(this);
  OnChildRemoved(*c);
  if (dispose) c->Dispose();
  return c;
}

void Component::RemoveChildren(bool dispose) {
  // Taking the last child shifts no others, and the size is read again each time because hooks may
  // change the list.
  while (!children_.empty())
    RemoveChildAt(numChildren() - 1, dispose);
}

void Component::OnDispose() {
  // Copy: each child's Dispose detaches it from us.
  auto kids = children_;
  for (auto& c : kids)
    c->Dispose();
  children_.clear();
  // Callers may still hold controllers and transitions: they are disposed,
  // which stops them and drops their handlers.
  for (auto& c : controllers_)
    c->Dispose();
  // Both lists stay filled, so a lookup after disposal still finds these objects, already
  // disposed.
  for (auto& t : transitions_)
    t->Dispose();
}

Ptr<Controller> Component::FindController(std::string_view name) const {
  for (const auto& c : controllers_)
    if (c->name() == name) return c;
  return nullptr;
}

Ptr<Controller> Component::GetController(std::string_view name) const {
  auto c = FindController(name);
  // The prefix keeps a missing controller apart from a missing child of the same name in the
  // records.
  if (!c) RecordMiss(fmt::format("controller:{}", name), "missing");
  return c;
}

Ptr<Controller> Component::GetController(int index) const {
  if (index < 0 || index >= numControllers()) {
    RecordMiss(fmt::format("controller#{}", index), "missing");
    return nullptr;
  }
  return controllers_[index];
}

Ptr<Controller> Component::AddController(std::string name, std::vector<std::string> pages) {
  auto c = std::make_shared<Controller>(this, std::move(name), std::move(pages));
  // OnDispose has already run its loop by then, so a late controller is disposed here. It is still
  // stored and returned, and callers never get null.
  if (disposed()) c->Dispose();
  controllers_.push_back(c);
  return c;
}

Ptr<Transition> Component::FindTransition(std::string_view name) const {
  for (const auto& t : transitions_)
    if (t->name() == name) return t;
  return nullptr;
}

Ptr<Transition> Component::GetTransition(std::string_view name) const {
  auto t = FindTransition(name);
  if (!t) RecordMiss(fmt::format("transition:{}", name), "missing");
  return t;
}

Ptr<Transition> Component::GetTransition(int index) const {
  if (index < 0 || index >= numTransitions()) {
    RecordMiss(fmt::format("transition#{}", index), "missing");
    return nullptr;
  }
  return transitions_[index];
}

Ptr<Transition> Component::AddTransition(std::string name) {
  auto t = std::make_shared<Transition>(this, std::move(name));
  // As in AddController, a transition added after disposal is returned already disposed.
  if (disposed()) t->Dispose();
  transitions_.push_back(t);
  return t;
}

}  // namespace ui
