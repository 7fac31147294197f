#include "platform/ui/Input.h"

#include <vector>

#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/Root.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/Stage.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
constexpr double kEps = 1e-6;

// The target and its ancestors, held so handlers may dispose any of them.
std::vector<Ptr<Object>> Chain(Object& target) {
  std::vector<Ptr<Object>> chain;
  for (Object* o = &target; o; o = o->parent())
    chain.push_back(o->shared_from_this());
  return chain;
}

Button* NearestButton(const std::vector<Ptr<Object>>& chain) {
  for (const auto& o : chain)
    if (auto* b = dynamic_cast<Button*>(o.get()); b && !b->disposed()) return b;
  return nullptr;
}

const char* KindWord(int k) {
  return k == 0 ? "tap" : k == 1 ? "press" : "drag";
}
}  // namespace

std::string Input::Blocker(const Object& obj) {
  if (obj.disposed()) return "disposed";
  Root* root = obj.root();
  if (!root) return "not on stage";
  const Object* top = &obj;
  for (const Object* o = &obj; o && o != root; o = o->parent()) {
    if (!o->visible()) return "invisible: " + o->Path();
    if (!o->gearVisible()) return "hidden by its controller: " + o->Path();
    if (!o->touchable()) return "not touchable: " + o->Path();
    top = o;
  }
  if (!root->touchable()) return "the root is not touchable";
  if (top == root) return {};
  int index = root->GetChildIndex(*top);
  for (int i = root->numChildren() - 1; i > index; --i) {
    const Ptr<Object>& above = root->children()[i];
    if (!above->shown()) continue;
    if (above == root->modalWait()) return "the modal wait is shown";
    if (auto* w = dynamic_cast<const Window*>(above.get()); w && w->modal && w->showing())
      return "modal window " + (w->name.empty() ? w->id() : w->name) + " lies above";
  }
  return {};
}

bool Input::Queue(Gesture g) {
  auto obj = g.target.lock();
  if (!obj) {
    core::Log::Warning("ui: gesture on a null object ignored");
    return false;
  }
  std::string why = Blocker(*obj);
  if (!why.empty()) {
    core::Log::Warningf("ui: {} on {} blocked: {}", KindWord(static_cast<int>(g.kind)), obj->Path(), why);
    return false;
  }
  queue_.push_back(std::move(g));
  return true;
}

bool Input::Tap(const Ptr<Object>& obj) {
  Gesture g;
  g.kind = Kind::Tap;
  g.target = obj;
  if (obj) g.from = g.to = {obj->width() / 2, obj->height() / 2};
  return Stage::Get().input().Queue(std::move(g));
}

bool Input::Press(const Ptr<Object>& obj, double secs) {
  Gesture g;
  g.kind = Kind::Press;
  g.target = obj;
  if (obj) g.from = g.to = {obj->width() / 2, obj->height() / 2};
  g.hold = secs < 0 ? 0 : secs;
  return Stage::Get().input().Queue(std::move(g));
}

bool Input::Drag(const Ptr<Object>& obj, Vec2 a, Vec2 b, int frames) {
  Gesture g;
  g.kind = Kind::Drag;
  g.target = obj;
  g.from = a;
  g.to = b;
  g.frames = frames < 1 ? 1 : frames;
  return Stage::Get().input().Queue(std::move(g));
}

void Input::Pump(double dt) {
  if (queue_.empty()) return;
  bool done = true;
  try {
    done = Step(queue_.front(), dt);
  } catch (const std::exception& e) {
    core::Log::Errorf("ui: error in an input handler: {}", e.what());
  }
  if (done && !queue_.empty()) queue_.pop_front();
}

bool Input::Step(Gesture& g, double dt) {
  auto target = g.target.lock();
  if (!target || target->disposed()) {
    core::Log::Warningf("ui: {} dropped: its object is gone", KindWord(static_cast<int>(g.kind)));
    return true;
  }
  if (!g.begun) {
    std::string why = Blocker(*target);
    if (!why.empty()) {
      core::Log::Warningf("ui: {} on {} blocked: {}", KindWord(static_cast<int>(g.kind)), target->Path(),
                          why);
      return true;
    }
    g.begun = true;
    g.last = target->LocalToGlobal(g.from);
    Begin(*target, g.last);
    if (g.kind == Kind::Tap || (g.kind == Kind::Press && g.hold <= kEps)) {
      if (Alive(target)) End(*target, g.last, true);
      return true;
    }
    return false;
  }
  if (g.kind == Kind::Press) {
    g.held += dt;
    auto chain = Chain(*target);
    Button* b = NearestButton(chain);
    if (b && b->longPressIfAny() && !g.longFired && g.held >= b->longPressIfAny()->trigger - kEps) {
      g.longFired = true;
      b->longPressIfAny()->onAction.Fire();
    }
    if (g.held >= g.hold - kEps) {
      if (Alive(target)) End(*target, g.last, !g.longFired);
      return true;
    }
    return false;
  }
  // Drag
  ++g.frame;
  float f = static_cast<float>(g.frame) / static_cast<float>(g.frames);
  Vec2 local = g.from + (g.to - g.from) * f;
  g.last = target->LocalToGlobal(local);
  Move(*target, g.last);
  if (g.frame >= g.frames) {
    if (Alive(target)) End(*target, g.last, false);
    return true;
  }
  return false;
}

void Input::Begin(Object& target, Vec2 global) {
  auto chain = Chain(target);
  TouchEvent e{&target, global};
  for (auto& o : chain) {
    if (o->disposed()) continue;
    o->onTouchBegin.Fire(e);
    if (auto* l = dynamic_cast<List*>(o.get()); l && !l->disposed()) l->scroll().TouchBegin(e);
  }
  if (Button* b = NearestButton(chain)) b->SetPressed(true);
  if (Root* r = dynamic_cast<Root*>(chain.back().get())) r->onAnyTouchBegin.Fire(e);
}

void Input::Move(Object& target, Vec2 global) {
  auto chain = Chain(target);
  TouchEvent e{&target, global};
  for (auto& o : chain) {
    if (o->disposed()) continue;
    o->onTouchMove.Fire(e);
    if (auto* l = dynamic_cast<List*>(o.get()); l && !l->disposed()) l->scroll().TouchMove(e);
  }
}

void Input::End(Object& target, Vec2 global, bool click) {
  auto chain = Chain(target);
  TouchEvent e{&target, global};
  bool dragged = false;
  for (auto& o : chain) {
    if (o->disposed()) continue;
    o->onTouchEnd.Fire(e);
    if (auto* l = dynamic_cast<List*>(o.get()); l && !l->disposed()) {
      dragged = dragged || l->scroll().isDragged();
      l->scroll().TouchEnd(e);
    }
  }
  Button* b = NearestButton(chain);
  if (b) b->SetPressed(false);
  // A handler may have hidden or moved the button; a person's release would miss it then.
  if (click && !dragged && b && !b->disposed() && b->onStage()) b->Click(e);
}

}  // namespace ui
