/*
 * Resolves slash-separated paths to live objects, builds such paths from objects, and prints
 * object trees. Resolve picks the starting object from the first segment, then calls Down once for
 * each segment left, stopping at the first miss. PathOf goes the other way, from the object up to
 * the root, and has to write segments that Down reads back. The dump is a separate recursive walk
 * that shares nothing with the path code. No state is kept here between calls; recorded misses go
 * to Diagnostics.
 */
#include "platform/ui/Query.h"

#include <fmt/format.h>
#include <charconv>

#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/Graph.h"
#include "platform/ui/Image.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Root.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/Stage.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// The whole text must be a number: "12" passes, while "" and "3x" fail. On "3x" the 3 is already
// written to `out` when false is returned.
bool ParseInt(std::string_view s, int& out) {
  if (s.empty()) return false;
  auto r = std::from_chars(s.data(), s.data() + s.size(), out);
  return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The topmost shown list with this name, searching from the top of the screen down.
Ptr<Object> FindList(const Component& c, std::string_view name) {
  // Children are stored bottom to top, so the reverse walk meets the topmost first. Each child is
  // tested before its own subtree, and a hidden child rules out everything below it.
  for (auto it = c.children().rbegin(); it != c.children().rend(); ++it) {
    const Ptr<Object>& o = *it;
    if (!o->shown()) continue;
    if (o->name == name && dynamic_cast<List*>(o.get())) return o;
    if (auto* cc = dynamic_cast<Component*>(o.get()))
      if (auto found = FindList(*cc, name)) return found;
  }
  return nullptr;
}

// One step down from `cur`; `why` says what missed.
Ptr<Object> Down(const Ptr<Object>& cur, std::string_view seg, std::string& why) {
  std::string_view name = seg;
  int item = -1;
  // "rows#3" gives the name "rows" and item 3. A segment that starts with its only '#', or has no
  // number after it, stays a plain name. The reset to -1 is needed because ParseInt may have
  // stored part of a number before failing.
  if (size_t hash = seg.rfind('#'); hash != std::string_view::npos && hash > 0) {
    if (ParseInt(seg.substr(hash + 1), item))
      name = seg.substr(0, hash);
    else
      item = -1;
  }
  auto* comp = dynamic_cast<Component*>(cur.get());
  if (!comp) {
    why = "not a component";
    return nullptr;
  }
  Ptr<Object> next;
  // A window's children live in its content.
  if (auto* w = dynamic_cast<Window*>(comp); w && w->content()) next = w->content()->FindChild(name);
  // Also reached when a window's content has no such child, so the window's own children can still
  // be named.
  if (!next) next = comp->FindChild(name);
  // An index counts only after the name lookups missed: a child named "2" wins over the child at
  // index 2.
  int index;
  if (!next && ParseInt(name, index) && index >= 0 && index < comp->numChildren()) {
    auto* w = dynamic_cast<Window*>(comp);
    const Component* from = w && w->content() ? w->content().get() : comp;
    if (index < from->numChildren()) next = from->children()[index];
  }
  if (!next) {
    why = "missing";
    return nullptr;
  }
  // A negative item means no row was asked for, so the child itself is the answer.
  if (item < 0) return next;
  auto* list = dynamic_cast<List*>(next.get());
  if (!list) {
    why = "not a list";
    return nullptr;
  }
  // A row can be counted by the list and still have no object: "rows#40" in a list of 100 items
  // then fails with "item 40 of 100 not shown".
  Ptr<Object> row = list->ItemObject(item);
  if (!row) why = fmt::format("item {} of {} not shown", item, list->numItems());
  return row;
}

}  // namespace

Ptr<Object> Query::Find(std::string_view path) {
  return Find(Stage::Get().root(), path);
}

Ptr<Object> Query::TryFind(std::string_view path) {
  return Resolve(Stage::Get().root(), path, false);
}

std::string Query::PathOf(const Object& obj) {
  // An object off the stage has no way up to the stage's root, so it gets its plain Path instead.
  if (!obj.onStage()) return obj.Path();
  std::vector<const Object*> chain;
  for (const Object* o = &obj; o; o = o->parent())
    chain.push_back(o);
  std::vector<std::string> segs{"root"};
  // Walks from just below the top, which "root" already stands for, down to the object at index 0.
  // For coin in TopBar in the root, i is 1 and then 0, giving "root/TopBar/coin". For the root
  // itself the loop does not run.
  for (size_t i = chain.size() - 1; i-- > 0;) {
    const Object* child = chain[i];
    const Component* parent = child->parent();
    if (auto* list = dynamic_cast<const List*>(parent)) {
      // A row adds no segment but extends its list's: "root/rows" becomes "root/rows#3". The size
      // test keeps the suffix off "root", and a child that is not an item falls through to a name
      // or index.
      int item = list->ItemIndexOf(*child);
      if (item >= 0 && segs.size() > 1) {
        segs.back() += fmt::format("#{}", item);
        continue;
      }
    }
    // A window's content is looked through: its children are the window's.
    if (auto* w = dynamic_cast<const Window*>(parent); w && w->content().get() == child && i > 0) continue;
    // The name is used only if looking it up gives this very child. A name with '/' in it would be
    // split by Resolve, so that child goes by index too.
    auto first = parent->FindChild(child->name);
    if (!child->name.empty() && first.get() == child && child->name.find('/') == std::string::npos)
      segs.push_back(child->name);
    else
      segs.push_back(std::to_string(parent->GetChildIndex(*child)));
  }
  std::string out;
  for (const auto& s : segs) {
    if (!out.empty()) out += '/';
    out += s;
  }
  return out;
}

Ptr<Object> Query::Find(Root& root, std::string_view path) {
  return Resolve(root, path, true);
}

Ptr<Object> Query::Resolve(Root& root, std::string_view path, bool record) {
  std::vector<std::string_view> segs;
  // Empty segments are dropped, so "/a//b/" gives the same two segments as "a/b".
  for (size_t start = 0; start <= path.size();) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    if (slash > start) segs.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  // Every failure in Resolve leaves through here, so `record` alone decides whether Diagnostics
  // hears of it.
  auto miss = [&](const std::string& why) {
    if (record) Diagnostics::Inst().RecordMiss(std::string(path), why);
    return nullptr;
  };
  if (segs.empty()) return miss("empty path");
  // Without a special first segment the walk starts at the root with segment 0: "mainui/coin"
  // finds the same object as "root/mainui/coin".
  Ptr<Object> cur = root.As<Object>();
  size_t i = 0;
  std::string_view head = segs[0];
  if (head == "root") {
    i = 1;
  } else if (head.substr(0, 7) == "window:") {
    Window* w = root.FindWindow(head.substr(7));
    if (!w) return miss(fmt::format("no showing window {}", head.substr(7)));
    cur = w->shared_from_this();
    i = 1;
  } else if (head.substr(0, 5) == "list:") {
    // "list:Theme_List#3" gives the name "Theme_List" and item 3; without a '#' the list itself
    // becomes the starting object.
    std::string_view spec = head.substr(5);
    size_t hash = spec.rfind('#');
    int item = -1;
    std::string_view name = spec;
    if (hash != std::string_view::npos && ParseInt(spec.substr(hash + 1), item)) name = spec.substr(0, hash);
    auto listObj = FindList(root, name);
    if (!listObj) return miss(fmt::format("no shown list {}", name));
    cur = listObj;
    if (item >= 0) {
      // The static_cast holds because FindList returns only objects that passed its List cast.
      cur = static_cast<List*>(listObj.get())->ItemObject(item);
      if (!cur) return miss(fmt::format("item {} of list {} not shown", item, name));
    }
    i = 1;
  }
  // The message names the segment that failed, for example: missing at "coin".
  for (; i < segs.size(); ++i) {
    std::string why;
    Ptr<Object> next = Down(cur, segs[i], why);
    if (!next) return miss(why + " at \"" + std::string(segs[i]) + "\"");
    cur = next;
  }
  return cur;
}

namespace {

// Returning here also skips the children, so a hidden object takes its whole subtree out of the
// dump.
void DumpOne(const Object& o, int depth, bool hidden, std::string& out) {
  if (!o.shown() && !hidden) return;
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += o.name.empty() ? "-" : o.name;
  out += fmt::format(" [{}] ({:g},{:g} {:g}x{:g})", o.typeName(), o.x(), o.y(), o.width(), o.height());
  if (!o.shown()) {
    // An object that is visible and yet not shown is being held back by its controller.
    out += o.visible() ? " hidden by its controller\n" : " hidden\n";
    return;
  }
  if (o.alpha() < 1) out += fmt::format(" alpha={:g}", o.alpha());
  if (!o.touchable()) out += " untouchable";
  if (o.grayed()) out += " grayed";
  // These tests are not exclusive: a progress bar is also a Component, so its line gets the value
  // and then its controllers.
  if (auto* t = dynamic_cast<const TextField*>(&o)) out += fmt::format(" \"{}\"", t->displayText());
  if (auto* b = dynamic_cast<const Button*>(&o); b && !b->title().empty())
    out += fmt::format(" \"{}\"", b->title());
  if (auto* w = dynamic_cast<const Window*>(&o)) out += w->modal ? " modal" : "";
  if (auto* img = dynamic_cast<const Image*>(&o)) out += " " + img->url();
  if (auto* ld = dynamic_cast<const Loader*>(&o); ld && !ld->url().empty()) out += " " + ld->url();
  if (auto* mc = dynamic_cast<const MovieClip*>(&o))
    out += fmt::format(" frame {}/{}", mc->frame(), mc->frameCount());
  if (auto* sk = dynamic_cast<const SkeletonLoader*>(&o); sk && !sk->animation().empty())
    out += " anim=" + sk->animation();
  if (auto* pb = dynamic_cast<const ProgressBar*>(&o))
    out += fmt::format(" {:g}/{:g}", pb->value(), pb->max());
  if (auto* l = dynamic_cast<const List*>(&o))
    out += fmt::format(" items={} y={:g}", l->numItems(), l->scroll().posY());
  if (auto* c = dynamic_cast<const Component*>(&o)) {
    for (int i = 0; i < c->numControllers(); ++i) {
      const auto& ctl = c->ControllerAt(i);
      out += fmt::format(" {}={}", ctl->name(), ctl->selectedPage());
    }
  }
  // Ends the parent's line before the children write theirs, one level deeper and from bottom to
  // top.
  out += '\n';
  if (auto* c = dynamic_cast<const Component*>(&o))
    for (const auto& child : c->children())
      DumpOne(*child, depth + 1, hidden, out);
}

}  // namespace

// Indentation counts from `top`, wherever it sits in the tree. A hidden `top` gives an empty
// string unless `hidden` is set.
std::string Query::Dump(const Object& top, bool hidden) {
  std::string out;
  DumpOne(top, 0, hidden, out);
  return out;
}

std::string Query::DumpUi() {
  return Dump(Stage::Get().root());
}

}  // namespace ui
