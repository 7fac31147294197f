#include "app/Tui.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <istream>
#include <limits>
#include <ostream>
#include <vector>

#include "SlotCore/SlotCore/SlotDBCommit.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/debug/Console.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/List.h"
#include "platform/ui/Loader.h"
#include "platform/ui/Query.h"
#include "platform/ui/Root.h"
#include "platform/ui/ScrollPane.h"
#include "platform/ui/Stage.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"

namespace app {

namespace {

enum class Kind { Text, Button, Input, List };

struct Entry {
  ui::Ptr<ui::Object> object;
  Kind kind = Kind::Text;
  std::string label;
  bool touched() const { return kind != Kind::Text; }
};

const char* KindWord(Kind k) {
  switch (k) {
    case Kind::Button:
      return "button";
    case Kind::Input:
      return "input";
    case Kind::List:
      return "list";
    case Kind::Text:
      break;
  }
  return "text";
}

// The ways a list can scroll from where it stands, or "" when all it holds shows.
std::string ScrollWays(const ui::List& l) {
  const ui::ScrollPane& s = l.scroll();
  std::string ways;
  auto add = [&](bool can, const char* way) {
    if (can) ways += (ways.empty() ? "" : "|") + std::string(way);
  };
  add(s.maxY() > 0 && !s.atTopEnd(), "up");
  add(s.maxY() > 0 && !s.atBottomEnd(), "down");
  add(s.maxX() > 0 && !s.atLeftEnd(), "left");
  add(s.maxX() > 0 && !s.atRightEnd(), "right");
  return ways;
}

// The picture a button shows of its own (not an inner button's), as its package item.
std::string PictureOf(const ui::Button& b) {
  std::vector<const ui::Object*> stack{&b};
  while (!stack.empty()) {
    const ui::Object* o = stack.back();
    stack.pop_back();
    if (!o->shown()) continue;
    if (auto* l = dynamic_cast<const ui::Loader*>(o); l && !l->url().empty()) {
      constexpr std::string_view kScheme = "ui://";
      const std::string& url = l->url();
      return url.starts_with(kScheme) ? url.substr(kScheme.size()) : url;
    }
    if (o != &b && dynamic_cast<const ui::Button*>(o)) continue;
    if (auto* c = dynamic_cast<const ui::Component*>(o))
      for (auto it = c->children().rbegin(); it != c->children().rend(); ++it)
        stack.push_back(it->get());
  }
  return {};
}

// A button's words: its title, else the first text inside it, else its name
// and the picture it shows (icons that differ only by their picture).
std::string ButtonLabel(const ui::Button& b) {
  if (!b.title().empty()) return b.title();
  std::vector<const ui::Object*> stack{&b};
  while (!stack.empty()) {
    const ui::Object* o = stack.back();
    stack.pop_back();
    if (auto* t = dynamic_cast<const ui::TextField*>(o); t && t->shown() && !t->displayText().empty())
      return t->displayText();
    if (auto* c = dynamic_cast<const ui::Component*>(o))
      for (auto it = c->children().rbegin(); it != c->children().rend(); ++it)
        stack.push_back(it->get());
  }
  const std::string picture = PictureOf(b);
  return picture.empty() ? b.name : b.name + " " + picture;
}

// The innermost button on the way up from `hit` to `within`, or null.
const ui::Button* ButtonAt(const ui::Object* hit, const ui::Object& within) {
  for (const ui::Object* p = hit; p; p = p->parent()) {
    if (auto* b = dynamic_cast<const ui::Button*>(p)) return b;
    if (p == &within) break;
  }
  return nullptr;
}

void Collect(const ui::Ptr<ui::Object>& o, std::vector<Entry>& out, bool inButton = false);

// A button and the buttons, inputs and lists inside it (a drop-down of icons,
// a toggle on a panel). The innermost button under a finger takes the tap, so
// one whose centre is an inner button's is left to that one.
void CollectButton(const ui::Ptr<ui::Button>& b, std::vector<Entry>& out) {
  const size_t at = out.size();
  out.push_back({b, Kind::Button, ButtonLabel(*b)});
  for (const auto& child : b->children())
    Collect(child, out, true);
  if (out.size() == at + 1 || !b->onStage()) return;
  const ui::Ptr<ui::Object> hit = ui::Stage::Get().root().HitTest(ui::Input::CentreOf(*b));
  const ui::Button* under = hit ? ButtonAt(hit.get(), *b) : nullptr;
  bool inside = false;
  for (const ui::Object* p = under; p && !inside; p = p->parent())
    inside = p == b.get();
  if (under && under != b.get() && inside) out.erase(out.begin() + static_cast<std::ptrdiff_t>(at));
}

// Shown buttons, text inputs, texts and lists that scroll, in drawing order;
// the texts of a button are its label, so inside one only what takes a touch
// of its own is listed.
void Collect(const ui::Ptr<ui::Object>& o, std::vector<Entry>& out, bool inButton) {
  if (!o->shown() || o->alpha() <= 0) return;
  if (auto b = std::dynamic_pointer_cast<ui::Button>(o)) {
    CollectButton(b, out);
    return;
  }
  if (auto* in = dynamic_cast<const ui::TextInput*>(o.get())) {
    std::string text = in->displayText();
    if (text.empty()) text = in->promptText.empty() ? "(empty)" : "(" + in->promptText + ")";
    out.push_back({o, Kind::Input, std::move(text)});
    return;
  }
  if (auto* t = dynamic_cast<const ui::TextField*>(o.get())) {
    std::string text = t->displayText();
    if (!text.empty() && !inButton) out.push_back({o, Kind::Text, std::move(text)});
    return;
  }
  if (auto* l = dynamic_cast<const ui::List*>(o.get())) {
    const ui::ScrollPane& s = l->scroll();
    if (s.maxX() > 0 || s.maxY() > 0)
      out.push_back({o, Kind::List, fmt::format("{} items, scrolls {}", l->numItems(), ScrollWays(*l))});
  }
  if (auto* c = dynamic_cast<const ui::Component*>(o.get()))
    for (const auto& child : c->children())
      Collect(child, out, inButton);
}

std::vector<Entry> Entries(std::string* scope) {
  ui::Root& root = ui::Stage::Get().root();
  std::vector<Entry> out;
  if (ui::Window* top = root.TopWindow()) {
    *scope = "window " + (top->name.empty() ? top->id() : top->name);
    Collect(top->shared_from_this(), out);
  } else {
    *scope = "screen";
    for (const auto& child : root.children())
      Collect(child, out);
  }
  // A guide covers windows too, and may point at a spot that is no button (a
  // marked area): what it points at is listed, so a touch there can pass it.
  for (const ui::Ptr<ui::Object>& t : SlotTools::GuideTargets()) {
    const bool listed = std::any_of(out.begin(), out.end(), [&](const Entry& e) {
      for (const ui::Object* p = e.object.get(); p; p = p->parent())
        if (p == t.get()) return true;
      return false;
    });
    if (!listed && t->onStage()) out.push_back({t, Kind::Button, "guide: " + t->name});
  }
  return out;
}

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// The length of the UTF-8 sequence at text[i] and its code point; 0 when
// the bytes there are no valid sequence.
size_t Utf8At(std::string_view text, size_t i, uint32_t* cp) {
  const auto b = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
  const uint8_t c = b(i);
  if (c < 0x80) {
    *cp = c;
    return 1;
  }
  size_t n = 0;
  uint32_t v = 0, min = 0;
  if ((c & 0xE0) == 0xC0) {
    n = 2, v = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    n = 3, v = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    n = 4, v = c & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    v = (v << 6) | (b(i + k) & 0x3F);
  }
  if (v < min || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
  *cp = v;
  return n;
}

// Reads one line of at most kMaxLineBytes; a longer one is passed over to its
// end and reported through `tooLong`. False at the end of the input.
bool ReadLine(std::istream& in, std::string& line, bool* tooLong) {
  *tooLong = false;
  line.clear();
  char buf[kMaxLineBytes + 2];
  in.getline(buf, sizeof buf);
  if (in.bad()) return false;
  if (in.fail()) {
    if (in.eof() && in.gcount() == 0) return false;
    if (!in.eof()) {
      // More than fits: the rest of it is dropped unread, in pieces.
      in.clear();
      in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
      *tooLong = true;
      return !in.bad();
    }
  }
  line.assign(buf, static_cast<size_t>(std::strlen(buf)));
  if (line.size() > kMaxLineBytes) {
    line.clear();
    *tooLong = true;
  }
  if (in.eof()) in.clear(std::ios::eofbit);
  return true;
}

// A finger at the object's drawn centre: whatever is on top there takes the
// touch, as on a screen.
std::string Touch(engine::World& world, const ui::Ptr<ui::Object>& target) {
  if (world.stepping()) return "error: cannot touch while a frame is being stepped";
  const ui::Vec2 at = ui::Input::CentreOf(*target);
  const ui::Ptr<ui::Object> hit = ui::Stage::Get().root().HitTest(at);
  const std::string path = ui::Query::PathOf(*target);
  ui::Input::PointerDown(at);
  engine::FrameLoop loop(world);
  loop.Step(1);
  ui::Input::PointerUp(at);
  loop.Step(2);
  bool reached = false;
  for (const ui::Object* p = hit.get(); p && !reached; p = p->parent())
    reached = p == target.get();
  // A button inside the target under the finger took the tap, not the target.
  if (const ui::Button* inner = hit ? ButtonAt(hit.get(), *target) : nullptr;
      reached && inner && inner != target.get())
    return "touched " + path + " through " + ui::Query::PathOf(*inner);
  if (reached) return "tapped " + path;
  return "touched " + path + " through " + (hit ? ui::Query::PathOf(*hit) : std::string("nothing"));
}

}  // namespace

std::string TerminalText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = 0;
    const size_t n = Utf8At(text, i, &cp);
    if (n == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD for a byte that is no character
      ++i;
      continue;
    }
    const bool control = (cp < 0x20 && cp != '\n' && cp != '\t') || cp == 0x7F || (cp >= 0x80 && cp < 0xA0);
    if (control) {
      out += fmt::format("\\x{:02x}", cp);
    } else {
      out.append(text.substr(i, n));
    }
    i += n;
  }
  return out;
}

namespace {

// Inside (or itself) one of the objects the guide on screen points at.
bool GuideTarget(const ui::Object& o) {
  for (const ui::Ptr<ui::Object>& t : SlotTools::GuideTargets())
    for (const ui::Object* p = &o; p; p = p->parent())
      if (p == t.get()) return true;
  return false;
}

// What a finger at the entry's centre would meet: empty when it reaches the
// entry, or when the guide covering it points at it.
std::string Blocker(const ui::Object& o) {
  std::string why = ui::Input::Blocker(o);
  if (!why.empty() && GuideTarget(o)) return {};
  return why;
}

// The rest of a "type N TEXT" line after N, as it was typed.
std::string TypedText(const std::string& line) {
  size_t at = line.find_first_not_of(' ');
  for (int word = 0; word < 2 && at != std::string::npos; ++word) {
    at = line.find(' ', at);
    if (at != std::string::npos) at = line.find_first_not_of(' ', at);
  }
  return at == std::string::npos ? std::string() : line.substr(at);
}

// A finger on the field, then the text typed as one entry, which leaves it.
std::string TypeInto(engine::World& world, const Entry& entry, const std::string& text) {
  auto field = std::dynamic_pointer_cast<ui::TextInput>(entry.object);
  if (!field) return "error: entry is a " + std::string(KindWord(entry.kind)) + ", not an input";
  const std::string touched = Touch(world, field);
  if (ui::Input::Focused() != field) return "error: " + touched + "; it takes no typing";
  field->Type(text);
  engine::FrameLoop(world).Step(1);
  return "typed into " + ui::Query::PathOf(*field);
}

// A list's view moved by most of its size, the way a finger's swipe would.
std::string ScrollList(engine::World& world, const Entry& entry, const std::string& way) {
  auto list = std::dynamic_pointer_cast<ui::List>(entry.object);
  if (!list) return "error: entry is a " + std::string(KindWord(entry.kind)) + ", not a list";
  if (world.stepping()) return "error: cannot scroll while a frame is being stepped";
  // A finger that cannot reach the list cannot swipe it either.
  if (const std::string why = Blocker(*list); !why.empty())
    return "error: the list cannot be scrolled: " + why;
  const std::string ways = ScrollWays(*list);
  if (way != "up" && way != "down" && way != "left" && way != "right")
    return "error: scroll N up, down, left or right";
  if (("|" + ways + "|").find("|" + way + "|") == std::string::npos)
    return "error: the list scrolls no further " + way;
  ui::ScrollPane& s = list->scroll();
  const ui::Vec2 view = s.viewSize();
  constexpr float kPage = 0.8f;  // a swipe keeps a little of what was in view
  if (way == "up") s.SetPosY(s.posY() - view.y * kPage);
  if (way == "down") s.SetPosY(s.posY() + view.y * kPage);
  if (way == "left") s.SetPosX(s.posX() - view.x * kPage);
  if (way == "right") s.SetPosX(s.posX() + view.x * kPage);
  engine::FrameLoop(world).Step(2);
  return "scrolled " + ui::Query::PathOf(*list) + " " + way;
}

}  // namespace

std::string TuiListing(engine::World& world) {
  std::string scope;
  const std::vector<Entry> entries = Entries(&scope);
  std::string out =
      fmt::format("-- {} (frame {}, {:.2f} s)\n", scope, world.time().frameCount(), world.time().time());
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    std::string line = fmt::format("{:>3} {:<6} {}", i + 1, KindWord(e.kind), OneLine(e.label));
    if (e.touched()) {
      line += "  [" + ui::Query::PathOf(*e.object) + "]";
      const std::string why = Blocker(*e.object);
      if (!why.empty()) line += " (cannot be tapped: " + why + ")";
      if (why.empty() && GuideTarget(*e.object)) line += " (the guide points here)";
      if (e.kind == Kind::Input && ui::Input::Focused() == e.object) line += " (typing here)";
    }
    out += line + "\n";
  }
  if (entries.empty()) out += "    nothing to show\n";
  return out;
}

int RunTui(engine::World& world, debug::Console& console, std::istream& in, std::ostream& out, bool prompt) {
  // Names, texts and answers may hold what a player or a file put there.
  auto print = [&out](const std::string& text) {
    if (text.empty()) return;
    out << TerminalText(text);
    if (text.back() != '\n') out << '\n';
  };
  print(TuiListing(world));
  std::string line;
  for (;;) {
    if (prompt) out << "> " << std::flush;
    bool tooLong = false;
    if (!ReadLine(in, line, &tooLong)) break;
    if (tooLong) {
      print(fmt::format("error: a line of more than {} bytes is not read", kMaxLineBytes));
      continue;
    }
    const std::vector<std::string> words = debug::SplitWords(line);
    std::string command;
    if (words.empty() || words[0] == "list") {
      print(TuiListing(world));
      continue;
    }
    // "tap N", "press N SECS", "type N TEXT" and "scroll N WAY" name an entry
    // of the listing just shown.
    const bool typing = words[0] == "type" && words.size() >= 2;
    const bool scrolling = words[0] == "scroll" && words.size() == 3;
    if ((words[0] == "tap" && words.size() == 2) || (words[0] == "press" && words.size() == 3) || typing ||
        scrolling) {
      std::string scope;
      const std::vector<Entry> entries = Entries(&scope);
      char* end = nullptr;
      const long n = std::strtol(words[1].c_str(), &end, 10);
      if (!end || *end != '\0' || n < 1 || n > static_cast<long>(entries.size())) {
        print(fmt::format("error: no entry {} (1 to {})", words[1], entries.size()));
        continue;
      }
      const Entry& entry = entries[static_cast<size_t>(n - 1)];
      const ui::Ptr<ui::Object>& target = entry.object;
      if (typing) {
        print(TypeInto(world, entry, TypedText(line)));
        print(TuiListing(world));
        continue;
      }
      if (scrolling) {
        print(ScrollList(world, entry, words[2]));
        print(TuiListing(world));
        continue;
      }
      if (words[0] == "tap") {
        print(Touch(world, target));
        if (world.app().quitRequested()) break;
        print(TuiListing(world));
        continue;
      }
      command = "ui press " + ui::Query::PathOf(*target) + " " + words[2];
    } else {
      command = line;
    }
    debug::Result r = console.Execute(command);
    // What the line changed is on disk before it is shown.
    SlotCommit::Commit();
    if (!r.ok) {
      print("error: " + (r.output.empty() ? std::string("the line failed") : r.output));
    } else {
      print(r.output);
    }
    if (console.quitRequested() || world.app().quitRequested()) break;
    print(TuiListing(world));
  }
  // The end of the input, a quit or a stop signal ends the game the way
  // closing it would: it saves.
  if (!world.app().quitRequested()) world.app().Quit();
  return 0;
}

}  // namespace app
