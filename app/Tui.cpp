#include "app/Tui.h"

#include <fmt/format.h>

#include <istream>
#include <ostream>
#include <vector>

#include "platform/debug/Console.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/Query.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

namespace app {

namespace {

struct Entry {
  ui::Ptr<ui::Object> object;
  bool button = false;
  std::string label;
};

// A button's words: its title, else the first text inside it.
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
  return b.name;
}

// Shown buttons and texts in drawing order; the texts of a button are its label.
void Collect(const ui::Ptr<ui::Object>& o, std::vector<Entry>& out) {
  if (!o->shown() || o->alpha() <= 0) return;
  if (auto b = std::dynamic_pointer_cast<ui::Button>(o)) {
    out.push_back({o, true, ButtonLabel(*b)});
    return;
  }
  if (auto* t = dynamic_cast<const ui::TextField*>(o.get())) {
    std::string text = t->displayText();
    if (!text.empty()) out.push_back({o, false, std::move(text)});
    return;
  }
  if (auto* c = dynamic_cast<const ui::Component*>(o.get()))
    for (const auto& child : c->children())
      Collect(child, out);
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
  return out;
}

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

}  // namespace

std::string TuiListing(engine::World& world) {
  std::string scope;
  const std::vector<Entry> entries = Entries(&scope);
  std::string out =
      fmt::format("-- {} (frame {}, {:.2f} s)\n", scope, world.time().frameCount(), world.time().time());
  for (size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    std::string line = fmt::format("{:>3} {:<6} {}", i + 1, e.button ? "button" : "text", OneLine(e.label));
    if (e.button) {
      line += "  [" + ui::Query::PathOf(*e.object) + "]";
      const std::string why = ui::Input::Blocker(*e.object);
      if (!why.empty()) line += " (cannot be tapped: " + why + ")";
    }
    out += line + "\n";
  }
  if (entries.empty()) out += "    nothing to show\n";
  return out;
}

int RunTui(engine::World& world, debug::Console& console, std::istream& in, std::ostream& out, bool prompt) {
  auto print = [&out](const std::string& text) {
    if (text.empty()) return;
    out << text;
    if (text.back() != '\n') out << '\n';
  };
  print(TuiListing(world));
  std::string line;
  for (;;) {
    if (prompt) out << "> " << std::flush;
    if (!std::getline(in, line)) break;
    const std::vector<std::string> words = debug::SplitWords(line);
    std::string command;
    if (words.empty() || words[0] == "list") {
      print(TuiListing(world));
      continue;
    }
    // "tap N" and "press N SECS" name an entry of the listing just shown.
    if ((words[0] == "tap" && words.size() == 2) || (words[0] == "press" && words.size() == 3)) {
      std::string scope;
      const std::vector<Entry> entries = Entries(&scope);
      char* end = nullptr;
      const long n = std::strtol(words[1].c_str(), &end, 10);
      if (!end || *end != '\0' || n < 1 || n > static_cast<long>(entries.size())) {
        print(fmt::format("error: no entry {} (1 to {})", words[1], entries.size()));
        continue;
      }
      const std::string path = ui::Query::PathOf(*entries[static_cast<size_t>(n - 1)].object);
      command = words[0] == "tap" ? "ui tap " + path : "ui press " + path + " " + words[2];
    } else {
      command = line;
    }
    debug::Result r = console.Execute(command);
    if (!r.ok) {
      print("error: " + (r.output.empty() ? std::string("the line failed") : r.output));
    } else {
      print(r.output);
    }
    if (console.quitRequested() || world.app().quitRequested()) return 0;
    print(TuiListing(world));
  }
  // The end of the input ends the game the way closing it would: it saves.
  world.app().Quit();
  return 0;
}

}  // namespace app
