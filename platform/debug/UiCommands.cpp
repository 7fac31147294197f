/*
 * Registers the console commands that inspect and drive the UI, list audio changes and print the
 * draw list, plus probes that read UI state for `expect` lines. Paths are resolved through
 * ui::Query, and most commands report a path that finds nothing as a failed Result, while probes
 * answer "null", "false" or "none". Tap, press and drag go through ui::Input: they ask what blocks
 * the object, queue the gesture, then step frames until the input is idle or a frame limit is
 * reached. Other commands act on objects directly and step no frames. The Stage and the audio
 * device are shared singletons, so handlers fetch them when they run; the World is held by pointer
 * for stepping.
 */
#include "platform/debug/UiCommands.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <functional>

#include "platform/audio/AudioDevice.h"
#include "platform/debug/Console.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/World.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Controller.h"
#include "platform/ui/Diagnostics.h"
#include "platform/ui/Input.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Query.h"
#include "platform/ui/Root.h"
#include "platform/ui/Stage.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"

namespace debug {
namespace {

// Used twice by `ui drag`: as the length of the gesture and as the base of its frame limit, so the
// two stay in step.
constexpr int kDragFrames = 10;
constexpr size_t kAudioLogDefault = 20;
constexpr double kMaxPressSeconds = 60;

// The isfinite test matters to the range checks of the callers: NaN compares false with
// everything, so "nan" would otherwise pass both `secs < 0` and `secs > kMaxPressSeconds`.
bool ParseNumber(std::string_view text, double& out) {
  std::string s(text);
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out);
}

// Buttons a finger could reach now, depth first in drawing order.
void CollectButtons(const ui::Object& o, std::string& out) {
  // A hidden object ends the walk here, so its whole subtree is left out without testing the
  // children.
  if (!o.shown()) return;
  // An empty string from Blocker means that nothing stands in the way of a tap.
  if (auto* b = dynamic_cast<const ui::Button*>(&o); b && ui::Input::Blocker(*b).empty()) {
    out += ui::Query::PathOf(*b);
    if (!b->title().empty()) out += fmt::format(" \"{}\"", b->title());
    out += '\n';
  }
  // Runs for a listed button as well, so a button nested in another component is still found, and
  // parents come before their children.
  if (auto* c = dynamic_cast<const ui::Component*>(&o))
    for (const auto& child : c->children())
      CollectButtons(*child, out);
}

// An object's own shown flag says nothing about its parents, so the walk goes up to the top: a
// shown button in a hidden panel gives false.
bool ShownOnStage(const ui::Object& o) {
  if (!o.onStage()) return false;
  for (const ui::Object* p = &o; p; p = p->parent())
    if (!p->shown()) return false;
  return true;
}

// Formats one log entry. A negative source is the music channel; source 3 prints as "src3". An
// entry without a clip prints "-", which keeps the columns in place.
std::string AudioLine(const audio::PlayEntry& e) {
  std::string line = fmt::format("frame {} t={:.3f} {} {} {}", e.frame, e.time,
                                 e.source < 0 ? std::string("music") : fmt::format("src{}", e.source),
                                 audio::AudioActionName(e.action), e.clip.empty() ? "-" : e.clip);
  // Volume and loop are left out for the actions that pause, resume or stop a sound.
  if (e.action != audio::AudioAction::Pause && e.action != audio::AudioAction::UnPause &&
      e.action != audio::AudioAction::Stop)
    line += fmt::format(" vol={:g}{}", e.volume, e.loop ? " loop" : "");
  return line;
}

}  // namespace

void UiCommands::Register(Console& console, engine::World& world) {
  engine::World* w = &world;
  // Trims the path, so blanks around it do not cause a miss. The result is null when nothing is
  // found, and callers test for that.
  auto find = [](std::string_view path) { return ui::Query::TryFind(debug::Trim(path)); };
  auto noObject = [](std::string_view path) { return Result::Fail(fmt::format("no object at {}", path)); };
  // Steps until the input queue is empty (a press or drag in progress), at most `maxFrames`.
  auto settle = [w](int maxFrames) {
    // One frame is stepped before the first idle check, even with an empty queue, so the limit
    // comes on top of it: settle(2) steps up to three frames.
    engine::FrameLoop loop(*w);
    auto& input = ui::Stage::Get().input();
    loop.Step(1);
    return loop.RunUntil([&input] { return input.idle(); }, maxFrames) || input.idle();
  };
  // Gesture commands test this before they queue any input, so a refused command leaves nothing
  // behind in the queue.
  auto inFrame = [w] { return w->stepping(); };
  const char* kInFrame = "cannot step frames while a frame is being stepped";

  console.Register("ui dump", "[PATH]: the UI tree (hidden objects marked)", ArgKind::Text,
                   [find, noObject](const Arg& a) {
                     // Without a path the dump starts at the root; `true` is passed in both cases,
                     // so hidden objects are included either way.
                     if (a.text.empty()) return Result::Ok(ui::Query::Dump(ui::Stage::Get().root(), true));
                     auto o = find(a.text);
                     if (!o) return noObject(a.text);
                     return Result::Ok(ui::Query::Dump(*o, true));
                   });

  console.Register("ui buttons", "the buttons a tap can reach now, with their paths", ArgKind::None,
                   [](const Arg&) {
                     std::string out;
                     CollectButtons(ui::Stage::Get().root(), out);
                     return Result::Ok(out.empty() ? "no buttons" : out);
                   });

  console.Register("ui tap", "PATH: taps the object's centre through the hit test, then steps a frame",
                   ArgKind::Text, [=](const Arg& a) {
                     auto o = find(a.text);
                     if (!o) return noObject(a.text);
                     if (inFrame()) return Result::Fail(kInFrame);
                     // Asked before the tap because the text serves two ends: it decides whether
                     // to tap at all, and it is the reason given in the error.
                     std::string why = ui::Input::Blocker(*o);
                     if (!why.empty() && ui::Input::IsGuided(*o)) {
                       // The guide's layer covers what it points at and takes the tap for it.
                       const ui::Vec2 at = ui::Input::CentreOf(*o);
                       // Sends the pointer to the position rather than to the object, so that the
                       // layer on top receives it. Frames are stepped between down and up, so the
                       // two do not fall in the same frame.
                       ui::Input::PointerDown(at);
                       settle(1);
                       ui::Input::PointerUp(at);
                       settle(2);
                       return Result::Ok(fmt::format("tapped {} through its guide", ui::Query::PathOf(*o)));
                     }
                     // Tap is tried only when nothing blocks the object.
                     if (!why.empty() || !ui::Input::Tap(o))
                       return Result::Fail(fmt::format("{} cannot be tapped: {}", a.text, why));
                     settle(2);
                     return Result::Ok(fmt::format("tapped {}", ui::Query::PathOf(*o)));
                   });

  console.Register(
      "ui press", "PATH SECS: holds the object's centre SECS seconds, then lets go", ArgKind::Text,
      [=](const Arg& a) {
        auto words = SplitWords(a.text);
        double secs = 0;
        // Exactly two words are taken, so a path with blanks cannot be pressed, though `ui tap`
        // accepts one since it uses the whole argument.
        if (words.size() != 2 || !ParseNumber(words[1], secs) || secs < 0 || secs > kMaxPressSeconds)
          return Result::Fail(fmt::format("expects PATH SECS (0 to {:g})", kMaxPressSeconds));
        auto o = find(words[0]);
        if (!o) return noObject(words[0]);
        if (inFrame()) return Result::Fail(kInFrame);
        std::string why = ui::Input::Blocker(*o);
        if (!why.empty() || !ui::Input::Press(o, secs))
          return Result::Fail(fmt::format("{} cannot be pressed: {}", words[0], why));
        // The limit follows the hold at 60 frames a second, with two to spare: 1.5 s gives 90 + 2
        // = 92, and 0.01 s rounds up to 1 + 2 = 3. A fixed limit would cut long presses short.
        settle(static_cast<int>(std::ceil(secs * 60)) + 2);
        return Result::Ok(fmt::format("pressed {} for {:g} s", ui::Query::PathOf(*o), secs));
      });

  console.Register(
      "ui type", "PATH TEXT: types TEXT into the text input, as a finished entry", ArgKind::Text,
      [=](const Arg& a) {
        const std::string_view line = Trim(a.text);
        const size_t space = line.find(' ');
        // The path ends at the first blank and the rest is the text, further blanks included: "a.b
        // hello world" types "hello world" into a.b. With no blank, `space` is npos and substr
        // takes the whole line. The cast gives null for an object that is not a text input.
        auto in = std::dynamic_pointer_cast<ui::TextInput>(find(line.substr(0, space)));
        if (!ui::Alive(in)) return Result::Fail(fmt::format("no text input at {}", line.substr(0, space)));
        // A path alone types an empty string. No frame is stepped here, so there is no need for
        // the inFrame check.
        in->Type(space == std::string_view::npos ? std::string() : std::string(line.substr(space + 1)));
        return Result::Ok(fmt::format("typed into {}", ui::Query::PathOf(*in)));
      });

  console.Register("ui click", "PATH: fires a click on a button from code (no hit test)", ArgKind::Text,
                   [=](const Arg& a) {
                     auto b = std::dynamic_pointer_cast<ui::Button>(find(a.text));
                     if (!ui::Alive(b)) return Result::Fail(fmt::format("no button at {}", a.text));
                     // Skips Blocker and the input queue, so a button that is covered can still be
                     // clicked this way.
                     b->FireClick(false);
                     return Result::Ok(fmt::format("clicked {}", ui::Query::PathOf(*b)));
                   });

  console.Register("ui drag", "PATH DX DY: drags from the object's centre by DX, DY", ArgKind::Text,
                   [=](const Arg& a) {
                     auto words = SplitWords(a.text);
                     double dx = 0, dy = 0;
                     if (words.size() != 3 || !ParseNumber(words[1], dx) || !ParseNumber(words[2], dy))
                       return Result::Fail("expects PATH DX DY");
                     auto o = find(words[0]);
                     if (!o) return noObject(words[0]);
                     if (inFrame()) return Result::Fail(kInFrame);
                     // Both points are worked out from the object's size, not its place on the
                     // stage. For an object 100 by 40 and a drag of 30 0, `from` is (50, 20) and
                     // `to` is (80, 20).
                     ui::Vec2 from{o->width() / 2, o->height() / 2};
                     ui::Vec2 to = from + ui::Vec2{static_cast<float>(dx), static_cast<float>(dy)};
                     std::string why = ui::Input::Blocker(*o);
                     if (!why.empty() || !ui::Input::Drag(o, from, to, kDragFrames))
                       return Result::Fail(fmt::format("{} cannot be dragged: {}", words[0], why));
                     // Up to 12 frames after the first: the ten of the drag and two more.
                     settle(kDragFrames + 2);
                     return Result::Ok(fmt::format("dragged {}", ui::Query::PathOf(*o)));
                   });

  console.Register("ui create", "PKG ITEM [window]: puts a package component on screen", ArgKind::Text,
                   [](const Arg& a) {
                     auto words = SplitWords(a.text);
                     // The third word is optional, but if present it has to be exactly "window".
                     if (words.size() < 2 || words.size() > 3 || (words.size() == 3 && words[2] != "window"))
                       return Result::Fail("expects PKG ITEM [window]");
                     ui::Stage& stage = ui::Stage::Get();
                     // Looked up before creating the object, so the error can tell a missing
                     // package from a missing item.
                     if (!stage.packages().Find(words[0]))
                       return Result::Fail(fmt::format("package {} is not registered", words[0]));
                     auto obj = stage.packages().CreateObject(words[0], words[1]);
                     if (!obj) return Result::Fail(fmt::format("{} has no item {}", words[0], words[1]));
                     // Without "window" the object becomes a plain child of the root, whatever its
                     // type. Running the line again adds another one.
                     if (words.size() == 2) {
                       stage.root().AddChild(obj);
                       return Result::Ok(fmt::format("created {}", ui::Query::PathOf(*obj)));
                     }
                     // A window can hold only a component, so other items are refused here, before
                     // a window is made.
                     auto content = std::dynamic_pointer_cast<ui::Component>(obj);
                     if (!content) return Result::Fail(fmt::format("{} is not a component", words[1]));
                     auto win = std::make_shared<ui::Window>();
                     // The window takes the item's name, which is what the `window.top` probe then
                     // reports.
                     win->name = words[1];
                     win->modal = true;
                     win->SetContent(content);
                     // Centres the window in the design size, after SetContent so that the content
                     // is in place when the width and height are read. Rounding keeps the position
                     // on whole units: a design width of 1000 and a window of 301 give 349.5,
                     // which becomes 350.
                     ui::Vec2 design = stage.root().designSize();
                     win->SetPosition(std::round((design.x - win->width()) / 2),
                                      std::round((design.y - win->height()) / 2));
                     win->Show();
                     // Show returns nothing that is checked here, so the state is read back;
                     // otherwise a window that stayed closed would be reported as shown.
                     if (!win->showing())
                       return Result::Fail(fmt::format("window {} did not show", words[1]));
                     return Result::Ok(fmt::format("showing window {}", ui::Query::PathOf(*win)));
                   });

  console.Register("ui misses", "the UI lookups that missed", ArgKind::None, [](const Arg&) {
    const auto& d = ui::Diagnostics::Inst();
    return Result::Ok(d.empty() ? std::string("no misses") : d.Report());
  });

  console.Register("audio log", "[N]: the last N audio changes (default 20)", ArgKind::Text,
                   [](const Arg& a) {
                     size_t n = kAudioLogDefault;
                     if (!a.text.empty()) {
                       // Parsing into an unsigned type refuses a minus sign, and a number too
                       // large for size_t is an error as well.
                       auto [end, ec] = std::from_chars(a.text.data(), a.text.data() + a.text.size(), n);
                       if (ec != std::errc() || end != a.text.data() + a.text.size())
                         return Result::Fail("expects N >= 0");
                     }
                     const auto& log = audio::AudioDevice::Get().log();
                     const auto& entries = log.Entries();
                     std::string out;
                     // Index of the first entry to print: 50 entries and N = 20 give 30. The
                     // comparison comes first because the sizes are unsigned, and 5 - 20 would
                     // wrap to a huge index.
                     size_t first = entries.size() > n ? entries.size() - n : 0;
                     for (size_t i = first; i < entries.size(); ++i)
                       out += AudioLine(entries[i]) + "\n";
                     // Counts what the log itself has discarded, not the entries left out because
                     // of N.
                     if (log.dropped() > 0) out += fmt::format("({} older entries dropped)\n", log.dropped());
                     return Result::Ok(out.empty() ? std::string("no audio") : out);
                   });

  console.Register(
      "draw dump", "the draw list of the screen, one command a line", ArgKind::None,
      [](const Arg&) { return Result::Ok(render::DrawList::Build(ui::Stage::Get().root()).ToText()); });

  // [probes] A path that leads nowhere reads "null" (and for visible, "false").
  console.RegisterArgProbe("ui.text", [find](std::string_view path) -> std::string {
    // `o` keeps the object alive while the raw pointers below are in use. A text field is tried
    // first, then a button's title; other types read "null".
    auto o = find(path);
    if (auto* t = dynamic_cast<const ui::TextField*>(o.get())) return t->displayText();
    if (auto* b = dynamic_cast<const ui::Button*>(o.get())) return b->title();
    return "null";
  });
  console.RegisterArgProbe("ui.page", [find](std::string_view arg) -> std::string {
    // The argument is "PATH,CONTROLLER", split at the last comma, so commas in the path are kept.
    // Without a comma there is no controller to read.
    size_t comma = arg.rfind(',');
    if (comma == std::string_view::npos) return "null";
    ui::Ptr<ui::Object> o = find(arg.substr(0, comma));
    // A window's controllers are its content's.
    if (auto w = std::dynamic_pointer_cast<ui::Window>(o); w && w->content()) o = w->content();
    auto c = std::dynamic_pointer_cast<ui::Component>(o);
    auto ctl = c ? c->FindController(Trim(arg.substr(comma + 1))) : nullptr;
    return ctl ? ctl->selectedPage() : std::string("null");
  });
  // A progress bar's value (a number, so expect can compare it).
  console.RegisterArgProbe("ui.value", [find](std::string_view path) -> std::string {
    auto bar = std::dynamic_pointer_cast<ui::ProgressBar>(find(path));
    // The g format drops trailing zeros, so 50.0 reads "50" and 0.5 reads "0.5".
    return bar ? fmt::format("{:g}", bar->value()) : std::string("null");
  });
  console.RegisterArgProbe("ui.visible", [find](std::string_view path) -> std::string {
    auto o = find(path);
    return o && ShownOnStage(*o) ? "true" : "false";
  });
  console.RegisterArgProbe("ui.clicks", [find](std::string_view path) -> std::string {
    auto b = std::dynamic_pointer_cast<ui::Button>(find(path));
    return b ? std::to_string(b->clickCount()) : std::string("null");
  });
  console.RegisterArgProbe("ui.blocker", [find](std::string_view path) -> std::string {
    auto o = find(path);
    // Three kinds of answer: "null" when the path finds nothing, an empty string when nothing
    // blocks the object, and otherwise the reason.
    return o ? ui::Input::Blocker(*o) : std::string("null");
  });
  console.RegisterProbe("window.top", [] {
    ui::Window* top = ui::Stage::Get().root().TopWindow();
    if (!top) return std::string("none");
    // Falls back in steps: the window's own name, then its content's name, then its id if it has
    // no content.
    if (!top->name.empty()) return top->name;
    return top->content() ? top->content()->name : top->id();
  });
  // Why the top window cannot be seen, or "none".
  console.RegisterProbe("window.unseen", [] {
    ui::Window* top = ui::Stage::Get().root().TopWindow();
    // "none" covers two cases, no window at all and a top window that can be seen; `window.top`
    // tells them apart.
    const std::string why = top ? ui::Root::Unseen(*top) : std::string();
    return why.empty() ? std::string("none") : why;
  });
  // The same text as `draw dump`, offered as a probe so that `expect` can check it without running
  // the command first.
  console.RegisterProbe("draw.text",
                        [] { return render::DrawList::Build(ui::Stage::Get().root()).ToText(); });
}

}  // namespace debug
