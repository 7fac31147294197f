/*
 * Keeps the order of the root's children, where a later child lies on top, and answers questions
 * that depend on it: which window is on top, what a finger touches, where a new view goes.
 * ShowWindow counts a window in and OnChildRemoved counts it out, so each window's showing flag
 * and the open count change together. The modal wait is an ordinary child that is raised again
 * whenever a window is shown. The modal watch, the screen scale and the UI sound work beside this.
 */
#include "platform/ui/Root.h"

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/core/Log.h"
#include "platform/ui/List.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/Stage.h"
#include "platform/ui/Window.h"

namespace ui {

Root::Root() {
  name = "root";
  isRoot_ = true;
  SetSize(kDesignWidth, kDesignHeight);
}

Root::~Root() = default;

Root& Root::Inst() {
  return Stage::Get().root();
}

void Root::ShowWindow(Window& window) {
  if (window.disposed()) {
    core::Log::Errorf("ui: ShowWindow of disposed window {} ({}) ignored", window.name, window.id());
    return;
  }
  // A modal window takes every touch that reaches it, so one without content would block the UI
  // with nothing to see.
  if (window.modal && !Alive(window.content())) {
    core::Log::Errorf("ui: modal window {} ({}) without content not shown", window.name, window.id());
    return;
  }
  // A window that is already a child is only raised to the top; it is not counted again and
  // onShown does not fire.
  if (window.parent() != this)
    AddChild(window.shared_from_this());
  else
    SetChildIndex(window, numChildren());
  // The modal wait stays above every window.
  if (modalWaitShowing()) SetChildIndex(*modalWait_, numChildren());
  // The flag and count change before the event, so a handler that asks the root sees this window
  // as open.
  if (!window.showing_) {
    window.showing_ = true;
    ++openWindows_;
    window.onShown.Fire();
  }
}

// The count and onHidden are left to OnChildRemoved, so they do not depend on the window being
// closed through this method.
void Root::HideWindow(Window& window) {
  if (window.parent() == this) RemoveChild(window);
}

void Root::OnChildRemoved(Object& child) {
  auto* w = dynamic_cast<Window*>(&child);
  // `unseen_` is a bare pointer, and the window may be destroyed once it is removed, so it must
  // not stay behind.
  if (w == unseen_) unseen_ = nullptr;
  if (!w || !w->showing_) return;
  w->showing_ = false;
  --openWindows_;
  w->onHidden.Fire();
}

Window* Root::TopWindow() const {
  // Only a window shown here counts, so none counted is none showing.
  if (openWindows_ == 0) return nullptr;
  for (auto it = children().rbegin(); it != children().rend(); ++it)
    if (auto* w = dynamic_cast<Window*>(it->get()); w && w->showing()) return w;
  return nullptr;
}

Window* Root::FindWindow(std::string_view wanted) const {
  if (openWindows_ == 0) return nullptr;
  for (auto it = children().rbegin(); it != children().rend(); ++it) {
    auto* w = dynamic_cast<Window*>(it->get());
    if (!w || !w->showing()) continue;
    // The window's own name and its content's name count equally; if several windows match, the
    // topmost wins.
    if (w->name == wanted || (w->content() && w->content()->name == wanted)) return w;
  }
  return nullptr;
}

namespace {

// The object hit inside `o` (itself or below it), with `p` in o's parent space.
Ptr<Object> HitIn(const Ptr<Object>& o, Vec2 p) {
  // A hidden or untouchable object takes its whole subtree out of the test.
  if (!o->shown() || !o->touchable()) return nullptr;
  const Vec2 local = o->ParentToLocal(p);
  // The right and bottom edges are outside: at width 100, x = 99.5 hits and x = 100 does not.
  const bool inside = local.x >= 0 && local.y >= 0 && local.x < o->width() && local.y < o->height();
  auto* c = dynamic_cast<const Component*>(o.get());
  // Only a clipping component stops here. In any other, children that reach beyond its rectangle
  // can still be hit.
  if (!inside && c && c->clip) return nullptr;
  if (c) {
    const Vec2 inner = local - c->childOffset();
    for (auto it = c->children().rbegin(); it != c->children().rend(); ++it)
      if (auto hit = HitIn(*it, inner)) return hit;
  }
  // Reached only when no child was hit, so children win over the object they lie in.
  return inside && o->hitsSelf() ? o : nullptr;
}

}  // namespace

Ptr<Object> Root::HitTest(Vec2 screen) const {
  if (!touchable() || !visible()) return nullptr;
  const Vec2 inner = ParentToLocal(screen) - childOffset();
  for (auto it = children().rbegin(); it != children().rend(); ++it) {
    const Ptr<Object>& child = *it;
    // The normal test comes first, so a touch on a button inside a modal window gets the button,
    // and only a miss falls to the window itself.
    if (auto hit = HitIn(child, inner)) return hit;
    if (!child->shown()) continue;
    // A modal layer covers everything below it, wherever the point is.
    if (child == modalWait_) return child;
    if (auto* w = dynamic_cast<const Window*>(child.get()); w && w->modal && w->showing()) return child;
  }
  return const_cast<Root*>(this)->shared_from_this();
}

Object* Root::AddView(const Ptr<Object>& view) {
  Object* added = AddChild(view);
  if (!added) return nullptr;
  // Finds the lowest showing window or modal wait and puts the view in its place. With lobby,
  // window, wait and then the new view, i stops at 1, giving lobby, view, window, wait.
  for (int i = 0; i < numChildren(); ++i) {
    const Object* c = children()[static_cast<size_t>(i)].get();
    if (c == added) break;
    auto* w = dynamic_cast<const Window*>(c);
    if ((w && w->showing()) || (c == modalWait_.get() && modalWaitShowing())) {
      SetChildIndex(*added, i);
      break;
    }
  }
  return added;
}

// Gives the first reason met on the way up. The loop ends at the object without a parent, so the
// root's own visibility and alpha are not looked at.
std::string Root::Unseen(const Window& window) {
  const Object* content = window.content().get();
  // Up from the content (or the window) to the root: each alpha multiplies.
  for (const Object* o = content ? content : &window; o && o->parent(); o = o->parent()) {
    if (!o->shown()) return "hidden at " + o->Path();
    if (o->alpha() <= 0.01f) return "alpha 0 at " + o->Path();
  }
  const Object& drawn = content ? *content : static_cast<const Object&>(window);
  const Vec2 a = drawn.LocalToRoot({0, 0});
  const Vec2 b = drawn.LocalToRoot({drawn.width(), drawn.height()});
  // A negative scale can swap the two corners, so the edges are sorted before the test. Only a
  // window wholly outside counts: one whose left edge is at 1080 is off the screen, one at 1079 is
  // not.
  const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
  const float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
  if (right <= 0 || bottom <= 0 || left >= kDesignWidth || top >= kDesignHeight) return "off the screen";
  return {};
}

void Root::WatchModalWindows(double dt) {
  const Window* top = TopWindow();
  if (!top || !top->modal) {
    unseen_ = nullptr;
    return;
  }
  // Another top modal window starts its own count from zero.
  if (top != unseen_) {
    unseen_ = top;
    unseenFor_ = 0;
    unseenLogged_ = false;
  }
  const std::string why = Unseen(*top);
  // Being seen even once clears the time and the logged flag, so a later disappearance is timed
  // and logged afresh.
  if (why.empty()) {
    unseenFor_ = 0;
    unseenLogged_ = false;
    return;
  }
  unseenFor_ += dt;
  // The time must exceed the limit: with frames of 0.5 s, nothing is logged at 2.0 s and the error
  // comes at 2.5 s.
  if (unseenFor_ > kModalSettleSeconds && !unseenLogged_) {
    unseenLogged_ = true;
    core::Log::Errorf(
        "ui: modal window {} has been shown for {:g} s but cannot be seen ({}); it blocks every tap",
        top->name.empty() ? top->id() : top->name, kModalSettleSeconds, why);
  }
}

void Root::Restart() {
  // Dropped so that the next ShowModalWait makes a new object instead of reusing one that was
  // disposed with the children.
  modalWait_.reset();
  RemoveChildren(true);
}

void Root::ShowModalWait() {
  // The object is made once and kept through CloseModalWait; after DisposeModalWait or Restart it
  // is made again. With no Stage or no URL the empty component is used, which still blocks
  // touches.
  if (!modalWait_) {
    if (Stage* s = Stage::Current(); s && !modalWaitUrl.empty())
      modalWait_ = s->packages().CreateObjectFromUrl(modalWaitUrl);
    if (!modalWait_) {
      core::Log::Errorf("ui: modal wait \"{}\" could not be made; an empty one is shown", modalWaitUrl);
      modalWait_ = std::make_shared<Component>();
      modalWait_->name = "ModalWait";
    }
    modalWait_->MakeFullScreen();
  }
  AddChild(modalWait_);
  SetChildIndex(*modalWait_, numChildren());
}

void Root::CloseModalWait() {
  if (modalWait_ && modalWait_->parent() == this) RemoveChild(*modalWait_);
}

void Root::DisposeModalWait() {
  if (modalWait_) modalWait_->Dispose();
  modalWait_.reset();
}

bool Root::modalWaitShowing() const {
  return modalWait_ && modalWait_->parent() == this;
}

void Root::FitScreen(float pixelWidth, float pixelHeight) {
  if (pixelWidth <= 0 || pixelHeight <= 0) return;
  // The smaller ratio keeps the whole design on screen: 540 x 1920 pixels gives min(0.5, 1) = 0.5.
  // A size of zero or less leaves the scale as it was.
  float s = std::min(pixelWidth / kDesignWidth, pixelHeight / kDesignHeight);
  SetScale(s, s);
}

}  // namespace ui

namespace ui {

bool Root::PlaySound(std::string_view url, float volumeScale) {
  // Muted sound returns before the lookup, so a bad URL is not logged while the sound is off.
  if (!sound.enabled || sound.volume * volumeScale <= 0) return false;
  Stage* s = Stage::Current();
  auto item = s ? s->packages().ItemByUrl(url) : nullptr;
  if (!item || item->kind != ItemKind::Sound) {
    core::Log::Warningf("ui: sound {} not found", url);
    return false;
  }
  // The UI's own voice, taken from the device's pool once.
  auto& device = audio::AudioDevice::Get();
  // The index is kept between calls, and a new source is acquired only when there is none yet or
  // the index does not fit the device's pool.
  if (uiSource_ < 0 || uiSource_ >= static_cast<int>(device.Sources().size()))
    uiSource_ = device.AcquireSource().index();
  device.Sources()[uiSource_]->PlayOneShot(item->clip, sound.volume * volumeScale);
  return true;
}

}  // namespace ui
