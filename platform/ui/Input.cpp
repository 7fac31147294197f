/*
 * Turns queued pointer events and scripted gestures into touches on objects of the stage. Pump
 * runs once per step: it drains the events, adds the frame time to a held pointer, then advances
 * the front gesture, and all three work on the same Touch state. Down picks the target by hit
 * test, and the later moves and the release go to that target, whatever lies under the pointer by
 * then. Gestures call the same Down, Move and Up as real events. Blocker decides whether an object
 * can be reached, both when a gesture is queued and when it begins.
 */
#include "platform/ui/Input.h"

#include <vector>

#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/List.h"
#include "platform/ui/Root.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/Stage.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
// Slack for summed frame times: ten frames of 0.1 add up to 0.9999999999999999 in doubles, which
// must still end a hold of 1.0.
constexpr double kEps = 1e-6;

// The target and its ancestors, held so handlers may dispose any of them.
std::vector<Ptr<Object>> Chain(Object& target) {
  // Ordered from the target outwards, so the last entry is the outermost ancestor. Down relies on
  // this to find the root.
  std::vector<Ptr<Object>> chain;
  for (Object* o = &target; o; o = o->parent())
    chain.push_back(o->shared_from_this());
  return chain;
}

Button* NearestButton(const std::vector<Ptr<Object>>& chain) {
  // The innermost button wins when buttons are nested, and the pointer returned stays valid only
  // while the chain is held.
  for (const auto& o : chain)
    if (auto* b = dynamic_cast<Button*>(o.get()); b && !b->disposed()) return b;
  return nullptr;
}

bool IsWithin(const Object* o, const Object& ancestor) {
  for (; o; o = o->parent())
    if (o == &ancestor) return true;
  return false;
}

const char* KindWord(int k) {
  // The numbers follow the order of Input::Kind, which is private and so arrives here as an int.
  return k == 0 ? "tap" : k == 1 ? "press" : "drag";
}

std::string NameOf(const Object& o) {
  return o.name.empty() ? o.id() : o.name;
}
}  // namespace

namespace {
struct GuidedState {
  std::vector<std::weak_ptr<Object>> targets;
};
}  // namespace

void Input::SetGuided(std::vector<std::weak_ptr<Object>> targets) {
  core::Lazy<GuidedState>::Inst().targets = std::move(targets);
}

std::vector<Ptr<Object>> Input::Guided() {
  std::vector<Ptr<Object>> out;
  // Targets that have gone are skipped but stay in the stored list until the next SetGuided.
  for (const auto& weak : core::Lazy<GuidedState>::Inst().targets)
    if (auto t = weak.lock(); Alive(t)) out.push_back(std::move(t));
  return out;
}

bool Input::IsGuided(const Object& obj) {
  for (const Ptr<Object>& t : Guided())
    for (const Object* p = &obj; p; p = p->parent())
      if (p == t.get()) return true;
  return false;
}

Vec2 Input::CentreOf(const Object& obj) {
  return obj.LocalToGlobal({obj.width() / 2, obj.height() / 2});
}

std::string Input::Blocker(const Object& obj) {
  // The first reason found is returned, so the order matters: state flags of the object and its
  // ancestors come first, then list clipping, and the hit test last. An earlier reason is more
  // specific than what the hit test could tell.
  if (obj.disposed()) return "disposed";
  Root* root = obj.root();
  if (!root) return "not on stage";
  for (const Object* o = &obj; o && o != root; o = o->parent()) {
    if (!o->visible()) return "invisible: " + o->Path();
    if (!o->gearVisible()) return "hidden by its controller: " + o->Path();
    if (!o->touchable()) return "not touchable: " + o->Path();
  }
  if (!root->touchable()) return "the root is not touchable";
  const Vec2 at = CentreOf(obj);
  // A list lets touches reach only the items inside its view.
  for (const Object* o = obj.parent(); o && o != root; o = o->parent()) {
    if (!dynamic_cast<const List*>(o)) continue;
    Vec2 p = o->GlobalToLocal(at);
    // The far edges are outside: in a list 300 high, a centre at y 299 is in view and one at 300
    // is not.
    if (p.x < 0 || p.y < 0 || p.x >= o->width() || p.y >= o->height())
      return "outside the view of list " + o->Path();
  }
  Ptr<Object> hit = root->HitTest(at);
  // Hitting a descendant counts as reaching the object, since touches bubble up to it.
  if (hit && IsWithin(hit.get(), obj)) return {};
  if (!hit || hit.get() == root) return "nothing there takes the touch (empty or zero size)";
  // Name the layer of the screen that covers it.
  const Object* top = hit.get();
  // Climbs to the direct child of the root, the level at which windows and the modal wait are
  // compared.
  while (top->parent() && top->parent() != root)
    top = top->parent();
  if (top == root->modalWait().get()) return "the modal wait is shown";
  if (auto* w = dynamic_cast<const Window*>(top); w && w->modal)
    return "modal window " + NameOf(*w) + " lies above";
  return "covered by " + hit->Path();
}

Ptr<TextInput> Input::Focused() {
  Stage* stage = Stage::Current();
  if (!stage) return nullptr;
  Input& in = stage->input();
  Ptr<TextInput> f = in.focus_.lock();
  if (f && (f->disposed() || !Blocker(*f).empty())) {
    // This path fires no onFocusOut; LeaveField does.
    in.focus_.reset();  // a field one cannot see or reach takes no keys
    f.reset();
  }
  return f;
}

void Input::Focus(const Ptr<TextInput>& field) {
  Input& in = Stage::Get().input();
  // Focusing the same field again must not fire its onFocusOut. A null field simply leaves the
  // current one.
  if (in.focus_.lock() == field) return;
  LeaveField();
  in.focus_ = field;
}

void Input::LeaveField() {
  Stage* stage = Stage::Current();
  if (!stage) return;
  Ptr<TextInput> f = stage->input().focus_.lock();
  // Cleared before the event fires, so a handler that calls back in does not find the old field.
  stage->input().focus_.reset();
  if (f && !f->disposed()) f->onFocusOut.Fire();
}

void Input::SetCloseButton(const Ptr<Window>& win, const Ptr<Button>& button) {
  if (!win) return;
  auto& closers = Stage::Get().input().closers_;
  // Removes this window's earlier entry along with those of dead windows, so a window has at most
  // one closer. A null button therefore just erases the record.
  std::erase_if(closers, [&](const auto& c) { return c.first.expired() || c.first.lock() == win; });
  if (button) closers.emplace_back(win, button);
}

void Input::SetCloseButton(const Ptr<Button>& button) {
  if (!button) return;
  for (Object* o = button->parent(); o; o = o->parent())
    if (auto* w = dynamic_cast<Window*>(o)) {
      SetCloseButton(std::static_pointer_cast<Window>(w->shared_from_this()), button);
      return;
    }
}

Ptr<Button> Input::CloseButtonOf(const Window& win) {
  Stage* stage = Stage::Current();
  if (!stage) return nullptr;
  for (const auto& [w, b] : stage->input().closers_) {
    if (w.lock().get() != &win) continue;
    Ptr<Button> button = b.lock();
    return button && !button->disposed() ? button : nullptr;
  }
  return nullptr;
}

void Input::PointerDown(Vec2 screen) {
  Stage::Get().input().events_.push_back({EventKind::Down, screen});
}
void Input::PointerMove(Vec2 screen) {
  Stage::Get().input().events_.push_back({EventKind::Move, screen});
}
void Input::PointerUp(Vec2 screen) {
  Stage::Get().input().events_.push_back({EventKind::Up, screen});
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
  // The target is kept weakly while it waits, so a queued gesture does not keep its object alive.
  gestures_.push_back(std::move(g));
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
  // A negative time becomes 0, which Step treats as a tap.
  g.hold = secs < 0 ? 0 : secs;
  return Stage::Get().input().Queue(std::move(g));
}

bool Input::Drag(const Ptr<Object>& obj, Vec2 a, Vec2 b, int frames) {
  Gesture g;
  g.kind = Kind::Drag;
  g.target = obj;
  g.from = a;
  g.to = b;
  // At least one frame, as Step divides by this count.
  g.frames = frames < 1 ? 1 : frames;
  return Stage::Get().input().Queue(std::move(g));
}

void Input::Pump(double dt) {
  // The input step is an outermost dispatch point: a handler's error stops here.
  auto guarded = [](const char* what, auto&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      core::Log::Errorf("ui: error in an input handler: {}", e.what());
    } catch (...) {
      core::Log::Errorf("ui: error in an input handler ({})", what);
    }
  };
  ++step_;
  // Events came in during the frame that just passed, so they go first; a
  // pointer held through the frame then counts its time.
  while (!events_.empty()) {
    PointerEvent e = events_.front();
    // Removed before delivery, so an event whose handler throws is not delivered again. Events
    // queued by a handler are still drained in this step.
    events_.pop_front();
    guarded("pointer", [&] { Deliver(e); });
  }
  guarded("hold", [&] { Hold(dt); });
  if (gestures_.empty()) return;
  // Starts as true so that a gesture whose step throws is dropped instead of blocking the queue.
  bool done = true;
  // A handler may queue more gestures meanwhile; push_back on a deque leaves the reference to the
  // front valid.
  guarded("gesture", [&] { done = Step(gestures_.front()); });
  if (done && !gestures_.empty()) gestures_.pop_front();
}

void Input::Deliver(const PointerEvent& e) {
  switch (e.kind) {
    case EventKind::Down:
      Down(e.at);
      break;
    case EventKind::Move:
      Move(e.at);
      break;
    case EventKind::Up:
      Up(e.at);
      break;
  }
}

bool Input::Step(Gesture& g) {
  auto target = g.target.lock();
  if (!target || target->disposed()) {
    core::Log::Warningf("ui: {} dropped: its object is gone", KindWord(static_cast<int>(g.kind)));
    // Releases the pointer this gesture put down, or it would stay down for the next one.
    if (touch_.down && g.begun) Up(touch_.last);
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
    Vec2 at = target->LocalToGlobal(g.from);
    g.screenFrom = at;
    g.screenTo = target->LocalToGlobal(g.to);
    Down(at);
    // A tap goes down and up within one step, as does a press with no hold time.
    if (g.kind == Kind::Tap || (g.kind == Kind::Press && g.hold <= kEps)) {
      Up(touch_.down ? touch_.last : at);
      return true;
    }
    return false;
  }
  if (g.kind == Kind::Press) {
    // The pointer's own hold time ran in Hold(); the press only lets go.
    g.held = touch_.held;
    if (g.held >= g.hold - kEps) {
      Up(touch_.last);
      return true;
    }
    return false;
  }
  // Drag
  ++g.frame;
  // A drag from x 0 to 100 over 4 frames moves to 25, 50, 75 and 100 in the four steps after the
  // down, and lets go in the last of them.
  float f = static_cast<float>(g.frame) / static_cast<float>(g.frames);
  Vec2 at = g.screenFrom + (g.screenTo - g.screenFrom) * f;
  Move(at);
  if (g.frame >= g.frames) {
    Up(at);
    return true;
  }
  return false;
}

void Input::Down(Vec2 screen) {
  if (touch_.down) Up(touch_.last);  // one pointer: a second down releases the first
  Stage& stage = Stage::Get();
  Ptr<Object> hit = stage.root().HitTest(screen);
  if (!hit) return;  // the root takes no touches at all
  // A touch outside the focused field takes its focus away; one on the field or inside it does
  // not.
  if (Ptr<TextInput> f = focus_.lock(); f && !IsWithin(hit.get(), *f)) LeaveField();
  // Set up before any handler runs, so a handler that throws still leaves a touch that can be
  // released.
  touch_ = Touch{};
  touch_.down = true;
  touch_.target = hit;
  touch_.last = screen;
  touch_.downStep = step_;
  auto chain = Chain(*hit);
  TouchEvent e{hit.get(), screen};
  for (auto& o : chain) {
    if (o->disposed()) continue;
    o->onTouchBegin.Fire(e);
    // Checked again, since the onTouchBegin handler just called may have disposed the list.
    if (auto* l = dynamic_cast<List*>(o.get()); l && !l->disposed()) l->scroll().TouchBegin(e);
  }
  if (Button* b = NearestButton(chain)) b->SetPressed(true);
  if (Root* r = dynamic_cast<Root*>(chain.back().get())) r->onAnyTouchBegin.Fire(e);
}

void Input::Move(Vec2 screen) {
  if (!touch_.down) return;
  touch_.last = screen;
  auto target = touch_.target.lock();
  if (!target || target->disposed()) return;
  auto chain = Chain(*target);
  TouchEvent e{target.get(), screen};
  for (auto& o : chain) {
    if (o->disposed()) continue;
    o->onTouchMove.Fire(e);
    if (auto* l = dynamic_cast<List*>(o.get()); l && !l->disposed()) l->scroll().TouchMove(e);
  }
}

void Input::Hold(double dt) {
  // A pointer that went down in this step starts counting with the next frame.
  if (!touch_.down || touch_.downStep == step_) return;
  // Counted before the checks below, because a scripted press reads it even after the long press
  // has fired.
  touch_.held += dt;
  auto target = touch_.target.lock();
  if (!target || target->disposed() || touch_.longFired) return;
  auto chain = Chain(*target);
  Button* b = NearestButton(chain);
  LongPress* lp = b ? b->longPressIfAny() : nullptr;
  if (lp && touch_.held >= lp->trigger - kEps) {
    // Set before firing, so a handler that throws is not called again on the next frame.
    touch_.longFired = true;
    lp->onAction.Fire();
  }
}

void Input::Up(Vec2 screen) {
  if (!touch_.down) return;
  Touch t = touch_;
  // The touch is over before any handler runs. A nested Up then does nothing, and a Down from a
  // handler starts a new touch that this call leaves alone.
  touch_ = Touch{};
  auto target = t.target.lock();
  if (!target || target->disposed()) return;
  auto chain = Chain(*target);
  TouchEvent e{target.get(), screen};
  bool dragged = false;
  for (auto& o : chain) {
    if (o->disposed()) continue;
    o->onTouchEnd.Fire(e);
    if (auto* l = dynamic_cast<List*>(o.get()); l && !l->disposed()) {
      // Sampled before TouchEnd, while the scroll still describes this touch. A drag in any list
      // of the chain cancels both the focus and the click below.
      dragged = dragged || l->scroll().isDragged();
      l->scroll().TouchEnd(e);
    }
  }
  // A tap released on a text input gives it the focus.
  for (const auto& o : chain) {
    auto field = std::dynamic_pointer_cast<TextInput>(o);
    if (!field || field->disposed() || dragged || !field->onStage()) continue;
    // Tested at the release point, so sliding off the field before letting go gives no focus.
    Ptr<Object> over = field->root()->HitTest(screen);
    if (over && IsWithin(over.get(), *field)) Focus(field);
    break;
  }
  Button* b = NearestButton(chain);
  if (!b) return;
  // The pressed look ends even when no click follows.
  b->SetPressed(false);
  if (t.longFired || dragged || b->disposed() || !b->onStage()) return;
  // Released over the button: a handler may have hidden, moved or covered it meanwhile.
  Ptr<Object> over = b->root()->HitTest(screen);
  // A finger that slid off the button lands elsewhere in this test and does not click.
  if (over && IsWithin(over.get(), *b)) b->Click(e);
}

}  // namespace ui
