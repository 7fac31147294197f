/*
 * Implements what the nodes of the UI tree share: clamped state, mapping of points between spaces,
 * and disposal. The mapping rests on LocalToParent and its inverse ParentToLocal. The root
 * variants repeat these along the parent chain and account for each parent's child offset, and the
 * global ones add the root's own transform. Dispose detaches the object before it ends its tweens
 * and tasks and clears its handlers.
 */
#include "platform/ui/Object.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/core/Lazy.h"
#include "platform/engine/World.h"
#include "platform/task/TaskHost.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Root.h"

namespace ui {

namespace {
// Ids count per thread and restart with the other singletons, so a run's
// logged ids do not depend on the tests that ran before it.
struct IdSource {
  uint64_t next = 1;
};

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}  // namespace

Object::Object() : id_(fmt::format("_n{}", core::Lazy<IdSource>::Inst().next++)) {}

Object::~Object() = default;

void Object::SetSize(float w, float h) {
  width_ = w < 0 ? 0 : w;
  height_ = h < 0 ? 0 : h;
}

void Object::SetPivot(float px, float py, bool asAnchor) {
  pivot_ = {px, py};
  pivotAsAnchor_ = asAnchor;
}

void Object::SetScale(float sx, float sy) {
  scale_ = {sx, sy};
}

void Object::SetRotation(float degrees) {
  rotation_ = degrees;
}

void Object::SetAlpha(float a) {
  alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a);
}

void Object::SetSortingOrder(int order) {
  // An unchanged order returns early, so the parent does not sort its children again.
  if (order == sortingOrder_) return;
  sortingOrder_ = order;
  if (parent_) parent_->ResortChild(*this);
}

void Object::SetDisplayGear(const std::shared_ptr<Controller>& controller, std::vector<int> pages) {
  gear_ = DisplayGear{controller, std::move(pages)};
}

// No gear, or a controller that is gone, lets the object show. With a live controller an empty
// page list matches nothing and hides it.
bool Object::gearVisible() const {
  if (!gear_) return true;
  auto c = gear_->controller.lock();
  if (!c) return true;
  for (int p : gear_->pages)
    if (p == c->selectedIndex()) return true;
  return false;
}

void Object::KillTargetedWork() {
  core::WeakDisposable self = weak_from_this();
  // The tween clocks are touched only while a world is current; the task host is closed either
  // way.
  if (engine::World::Current()) {
    tween::TweenClock::ui().KillByTarget(self);
    tween::TweenClock::lib().KillByTarget(self);
  }
  if (host_) host_->Close();
  host_.reset();
}

task::TaskHost& Object::host() {
  if (!host_) {
    host_ = std::make_shared<task::TaskHost>();
    // A disposed object starts nothing: its host is closed from the start.
    if (disposed()) host_->Close();
  }
  return *host_;
}

bool Object::onStage() const {
  return root() != nullptr;
}

Root* Object::root() const {
  const Object* o = this;
  while (o->parent_)
    o = o->parent_;
  // The top of the chain counts only when flagged as a root, so an object in a detached tree gets
  // null.
  return o->isRoot_ ? static_cast<Root*>(const_cast<Object*>(o)) : nullptr;
}

void Object::RemoveFromParent() {
  if (parent_) parent_->RemoveChild(*this);
}

void Object::Dispose() {
  if (disposed()) return;
  // Keep this object alive until the end even when the parent held the last reference.
  auto self = weak_from_this().lock();
  // Marking comes first, so a Dispose called again from OnDispose returns at once.
  // KillTargetedWork follows OnDispose, so tweens started there on this object end too.
  MarkDisposed();
  RemoveFromParent();
  OnDispose();
  KillTargetedWork();
  onTouchBegin.Clear();
  onTouchMove.Clear();
  onTouchEnd.Clear();
  gear_.reset();
  displayHost.reset();
  data.reset();
}

// [coordinates]
Vec2 Object::LocalToParent(Vec2 p) const {
  // Scales and rotates about the pivot. A 100 x 50 object at (10, 20) with pivot (0.5, 0.5) and
  // scale 2 has its pivot at (60, 45) in the parent, so local (0, 0) lands on (-40, -5). With the
  // pivot as anchor the pivot sits at (10, 20) instead.
  Vec2 pivotLocal{pivot_.x * width_, pivot_.y * height_};
  Vec2 anchor = pivotAsAnchor_ ? Vec2{x_, y_} : Vec2{x_ + pivotLocal.x, y_ + pivotLocal.y};
  Vec2 d{(p.x - pivotLocal.x) * scale_.x, (p.y - pivotLocal.y) * scale_.y};
  if (rotation_ != 0) {
    float r = rotation_ * kDegToRad, c = std::cos(r), s = std::sin(r);
    d = {d.x * c - d.y * s, d.x * s + d.y * c};
  }
  return anchor + d;
}

Affine Object::LocalTransform() const {
  Vec2 pivotLocal{pivot_.x * width_, pivot_.y * height_};
  Vec2 anchor = pivotAsAnchor_ ? Vec2{x_, y_} : Vec2{x_ + pivotLocal.x, y_ + pivotLocal.y};
  float c = 1, s = 0;
  if (rotation_ != 0) {
    float r = rotation_ * kDegToRad;
    c = std::cos(r);
    s = std::sin(r);
  }
  // anchor + R * S * (p - pivotLocal)
  Affine rs{c * scale_.x, s * scale_.x, -s * scale_.y, c * scale_.y, 0, 0};
  // The right-hand factor applies first. Change this together with LocalToParent, or the two maps
  // disagree.
  return Affine::Translate(anchor) * rs * Affine::Translate({-pivotLocal.x, -pivotLocal.y});
}

Vec2 Object::ParentToLocal(Vec2 p) const {
  Vec2 pivotLocal{pivot_.x * width_, pivot_.y * height_};
  Vec2 anchor = pivotAsAnchor_ ? Vec2{x_, y_} : Vec2{x_ + pivotLocal.x, y_ + pivotLocal.y};
  Vec2 d = p - anchor;
  if (rotation_ != 0) {
    // LocalToParent scales and then rotates, so the inverse turns back first and divides by the
    // scale last.
    float r = -rotation_ * kDegToRad, c = std::cos(r), s = std::sin(r);
    d = {d.x * c - d.y * s, d.x * s + d.y * c};
  }
  // A zero scale collapses the object; every point maps onto its pivot.
  d.x = scale_.x != 0 ? d.x / scale_.x : 0;
  d.y = scale_.y != 0 ? d.y / scale_.y : 0;
  return d + pivotLocal;
}

Vec2 Object::LocalToRoot(Vec2 p) const {
  for (const Object* o = this; o && !o->isRoot_; o = o->parent_) {
    p = o->LocalToParent(p);
    // The parent's child offset, a list's scroll for example, shifts its children after their own
    // transform.
    if (o->parent_) p = p + o->parent_->childOffset_;
  }
  return p;
}

Vec2 Object::RootToLocal(Vec2 p) const {
  // Apply the inverse transforms from the top down.
  std::vector<const Object*> chain;
  for (const Object* o = this; o && !o->isRoot_; o = o->parent_)
    chain.push_back(o);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Object* o = *it;
    if (o->parent_) p = p - o->parent_->childOffset_;
    p = o->ParentToLocal(p);
  }
  return p;
}

Vec2 Object::LocalToGlobal(Vec2 p) const {
  p = LocalToRoot(p);
  if (Root* r = root()) p = r->LocalToParent(p);
  return p;
}

Vec2 Object::GlobalToLocal(Vec2 p) const {
  if (Root* r = root()) p = r->ParentToLocal(p);
  return RootToLocal(p);
}

Vec2 Object::TransformPoint(Vec2 p, const Object& target) const {
  return target.GlobalToLocal(LocalToGlobal(p));
}

void Object::MakeFullScreen() {
  SetPosition(0, 0);
  SetSize(Root::kDesignWidth, Root::kDesignHeight);
}

std::string Object::Path() const {
  std::vector<const Object*> chain;
  for (const Object* o = this; o; o = o->parent_)
    chain.push_back(o);
  std::string out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (!out.empty()) out += '/';
    out += (*it)->name.empty() ? std::string("<") + (*it)->typeName() + ">" : (*it)->name;
  }
  return out;
}

}  // namespace ui
