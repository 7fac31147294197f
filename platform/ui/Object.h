#pragma once
// Object: the base of every node in the UI tree (geometry, state, tree links,
// coordinate mapping, touch events, dispose).

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Disposable.h"
#include "platform/ui/Event.h"

namespace task {
class TaskHost;
}

namespace ui {

class Object;
class Component;
class Controller;
class Root;
struct PackageItem;

template <class T>
using Ptr = std::shared_ptr<T>;

struct Vec2 {
  float x = 0;
  float y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
  friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

// A 2-D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // This map after `inner`: (this * inner)(p) = this(inner(p)).
  Affine operator*(const Affine& inner) const {
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
  }
  static Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
};

// What a touch handler sees; `position` is in global (screen) coordinates.
struct TouchEvent {
  Object* target = nullptr;
  Vec2 position;
};

// True when `p` is there and not disposed; every "absent or disposed" test uses it.
inline bool Alive(const core::Disposable* p) {
  return p && !p->disposed();
}
template <class T>
bool Alive(const std::shared_ptr<T>& p) {
  return p && !p->disposed();
}

class Object : public core::Disposable, public std::enable_shared_from_this<Object> {
 public:
  Object();
  ~Object() override;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // The kind's word as the package format and the UI dump spell it.
  virtual const char* typeName() const { return "object"; }

  std::string name;
  const std::string& id() const { return id_; }
  std::any data;  // the user-data slot

  // [geometry] Position is the top left corner in the parent's space, or
  // the pivot point when the pivot is an anchor.
  float x() const { return x_; }
  float y() const { return y_; }
  Vec2 position() const { return {x_, y_}; }
  void SetPosition(float x, float y) {
    x_ = x;
    y_ = y;
  }
  void SetPosition(Vec2 p) { SetPosition(p.x, p.y); }
  void SetX(float x) { SetPosition(x, y_); }
  void SetY(float y) { SetPosition(x_, y); }
  float width() const { return width_; }
  float height() const { return height_; }
  Vec2 size() const { return {width_, height_}; }
  void SetSize(float w, float h);
  Vec2 pivot() const { return pivot_; }
  bool pivotAsAnchor() const { return pivotAsAnchor_; }
  void SetPivot(float px, float py, bool asAnchor = false);
  Vec2 scale() const { return scale_; }
  void SetScale(float sx, float sy);
  float rotation() const { return rotation_; }  // degrees, clockwise
  void SetRotation(float degrees);

  // [state]
  float alpha() const { return alpha_; }
  void SetAlpha(float a);
  bool visible() const { return visible_; }
  void SetVisible(bool v) { visible_ = v; }
  bool touchable() const { return touchable_; }
  void SetTouchable(bool t) { touchable_ = t; }
  bool grayed() const { return grayed_; }
  void SetGrayed(bool g) { grayed_ = g; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order);

  // Shows the object only while the controller is on one of `pages`.
  void SetDisplayGear(const std::shared_ptr<Controller>& controller, std::vector<int> pages);
  void ClearDisplayGear() { gear_.reset(); }
  bool gearVisible() const;
  // Visible and let through by its display gear.
  bool shown() const { return visible_ && gearVisible(); }

  // [tree]
  Component* parent() const { return parent_; }
  bool onStage() const;
  Root* root() const;  // the root this object is shown under, or null
  void RemoveFromParent();
  // Detaches, disposes children, kills tweens aimed at it, ends its task host
  // and clears its handler lists (which breaks lambda cycles).
  void Dispose();

  // [coordinates]
  Vec2 LocalToParent(Vec2 p) const;
  Vec2 ParentToLocal(Vec2 p) const;
  // The same map as LocalToParent, as a matrix (pivot, scale, rotation).
  Affine LocalTransform() const;
  Vec2 LocalToGlobal(Vec2 p) const;
  Vec2 GlobalToLocal(Vec2 p) const;
  Vec2 LocalToRoot(Vec2 p) const;
  Vec2 RootToLocal(Vec2 p) const;
  // Maps a point of this object's space into `target`'s space.
  Vec2 TransformPoint(Vec2 p, const Object& target) const;
  // Fills the logical screen (the root's design size), at the origin.
  void MakeFullScreen();
  // No layout relations are modelled (no screen keeps one); kept for the
  // callers that clear them before moving an object.
  void ClearRelations() {}

  // [hit test] Whether the object's own rectangle takes touches. Leaf kinds
  // do; a component only when opaque (else its children do).
  virtual bool hitsSelf() const { return true; }

  // The package item this object was built from (to copy it), or null.
  const std::shared_ptr<const PackageItem>& sourceItem() const { return sourceItem_; }
  void SetSourceItem(std::shared_ptr<const PackageItem> item) { sourceItem_ = std::move(item); }

  // Coroutines owned by this object end when it is disposed.
  task::TaskHost& host();

  // A native object hosted by this one (runners, wrappers); dropped on dispose.
  std::shared_ptr<void> displayHost;

  Event<const TouchEvent&> onTouchBegin;
  Event<const TouchEvent&> onTouchMove;
  Event<const TouchEvent&> onTouchEnd;

  template <class T>
  Ptr<T> As() {
    return std::dynamic_pointer_cast<T>(shared_from_this());
  }
  // "root/mainui/TopBar" style path, for logs and lookup diagnostics.
  std::string Path() const;

 protected:
  // Runs once, after the object is detached and marked disposed.
  virtual void OnDispose() {}
  // Called after the parent link changed (set or cleared).
  virtual void OnParentChanged(Component* /*old*/) {}

 private:
  friend class Component;
  friend class Root;
  // Kills tweens aimed at this object and ends its task host.
  void KillTargetedWork();

  std::string id_;
  float x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  Vec2 pivot_{0, 0};
  bool pivotAsAnchor_ = false;
  Vec2 scale_{1, 1};
  float rotation_ = 0;
  float alpha_ = 1;
  bool visible_ = true;
  bool touchable_ = true;
  bool grayed_ = false;
  int sortingOrder_ = 0;
  Component* parent_ = nullptr;
  bool isRoot_ = false;
  std::shared_ptr<const PackageItem> sourceItem_;
  struct DisplayGear {
    std::weak_ptr<Controller> controller;
    std::vector<int> pages;
  };
  std::optional<DisplayGear> gear_;
  std::shared_ptr<task::TaskHost> host_;
};

}  // namespace ui
