/*
 * Lets the debug console boot the game, switch between the lobby and a theme, and read the loading
 * state. Commands that switch start the change, then run the frame loop until the live loader
 * shows it is finished, and fail if the frame limit comes first. Much of this rests on the
 * loader's step list, which is counted to detect progress and printed as the result. A small
 * lazily made record remembers whether a boot happened, whether it found consent, and how far the
 * list has been printed.
 */
#include "SlotCore/Loading/LoadingCommands.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/Loading/SlotLoading.h"
#include "SlotCore/Loading/StartUpScene.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "platform/core/Lazy.h"
#include "platform/core/Paths.h"
#include "platform/debug/Console.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Root.h"
#include "platform/ui/Window.h"

namespace {

using debug::Arg;
using debug::ArgKind;
using debug::Result;

constexpr const char* kNull = "null";
// Long enough for the asset start-up, ten boot steps, nineteen packages and a
// theme's loading page, with room to spare; a boot that needs more is stuck.
constexpr int kMaxFrames = 3000;

// firstRun is a snapshot taken at the end of Boot or in NoteBooted, so accepting the terms later
// does not change which conditional lines run. printed is the length of the step list when it was
// last formatted.
struct State {
  bool booted = false;
  bool firstRun = false;
  size_t printed = 0;
};

State& Commands() {
  return core::Lazy<State>::Inst();
}

// Formats the steps from index `from` on and moves `printed` to the end of the list, so that
// Steps(printed) later gives just the newer ones. After 12 printed steps and 3 more recorded, it
// returns those 3.
std::string Steps(size_t from) {
  std::string out;
  auto loading = SlotLoading::Live();
  if (!loading) return "no boot yet";
  const auto& steps = loading->steps();
  for (size_t i = from; i < steps.size(); ++i)
    out += fmt::format("{:>6}  {}\n", steps[i].frame, steps[i].name);
  Commands().printed = steps.size();
  // Drops the last newline; pop_back on an empty string would be undefined.
  if (!out.empty()) out.pop_back();
  return out;
}

// Step names can repeat, so the switch commands compare counts from before and after instead of
// asking whether a name is present.
size_t CountSteps(const std::string& name) {
  auto loading = SlotLoading::Live();
  size_t n = 0;
  if (loading)
    for (const auto& s : loading->steps())
      n += s.name == name;
  return n;
}

Result Boot(debug::Console& console) {
  engine::World* world = engine::World::Current();
  if (!world) return Result::Fail("no World");
  if (Commands().booted || SlotLoading::Live()) return Result::Fail("the game has booted already");
  // Set before the boot runs, so a boot that never reaches the lobby still counts and a second
  // `boot` is refused.
  Commands().booted = true;
  StartUpScene::Boot(*world);
  engine::FrameLoop(*world).RunUntil(
      [] {
        // Looked up again on each check, because there may be no live loader yet when the frames
        // start.
        auto l = SlotLoading::Live();
        return l && l->isLoadDown;
      },
      kMaxFrames);
  auto loading = SlotLoading::Live();
  if (!loading || !loading->isLoadDown) return Result::Fail("the boot did not reach the lobby:\n" + Steps(0));
  Commands().firstRun = !SlotDB::Inst("default").GetBool("privacy-accepted", false);
  (void)console;
  return Result::Ok(fmt::format("{} run\n{}", Commands().firstRun ? "first" : "later", Steps(0)));
}

Result RunIf(debug::Console& console, const Arg& a, bool first) {
  if (!Commands().booted) return Result::Fail("boot first");
  // A line meant for the other kind of run succeeds without output, so one script can carry both
  // variants.
  if (Commands().firstRun != first) return Result::Ok();
  return console.Execute(a.text);
}

// The lobby is there and takes taps: it has opened, nothing waits modally,
// and a window showing (a greeting) has a button a finger reaches, so it is
// not in the middle of closing.
bool LobbySettled() {
  if (CountSteps("lobby open") == 0) return false;
  ui::Root& root = ui::Root::Inst();
  if (root.modalWaitShowing()) return false;
  ui::Window* top = root.TopWindow();
  if (!top) return true;
  // Walks the top window's object tree with an explicit stack. The visiting order does not matter,
  // as one button without a blocker is enough.
  std::vector<const ui::Object*> stack{top};
  while (!stack.empty()) {
    const ui::Object* o = stack.back();
    stack.pop_back();
    if (dynamic_cast<const ui::Button*>(o) && ui::Input::Blocker(*o).empty()) return true;
    if (auto* c = dynamic_cast<const ui::Component*>(o))
      for (const auto& child : c->children())
        stack.push_back(child.get());
  }
  return false;
}

Result EnterGame(const Arg& a) {
  engine::World* world = engine::World::Current();
  auto loading = SlotLoading::Live();
  if (!world || !loading || !loading->isLoadDown) return Result::Fail("boot first");
  const std::string theme(debug::Trim(a.text));
  if (theme.empty()) return Result::Fail("expects THEME");
  // A game is entered from the lobby, as its tiles do: never over the consent.
  if (!SlotDB::Inst("default").GetBool("privacy-accepted", false))
    return Result::Fail("the privacy terms are not accepted yet: accept them first");
  // The wait applies only when starting from the lobby; from inside a game the switch is requested
  // directly.
  if (!loading->isInGame && !engine::FrameLoop(*world).RunUntil(LobbySettled, kMaxFrames))
    return Result::Fail("the lobby did not settle; " + theme + " was not entered");
  // Counted before the switch is requested. If the theme was shown once before, the count is 1 and
  // the wait below ends only when it reaches 2, not on the old entry.
  const size_t shown = CountSteps("game view " + theme);
  SlotTools::EnterGame(theme);
  const bool entered = engine::FrameLoop(*world).RunUntil(
      [&] {
        auto l = SlotLoading::Live();
        // The step alone is not enough: the loading page must be gone too before the command
        // returns.
        return l && CountSteps("game view " + theme) > shown && !ui::Alive(l->_loadContent);
      },
      kMaxFrames);
  ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
  // The controller's id and the loader's flag must also agree that this theme is the one running.
  if (!entered || !game || game->GetGameId() != theme || !loading->isInGame)
    return Result::Fail(fmt::format("{} was not entered:\n{}", theme, Steps(Commands().printed)));
  return Result::Ok(Steps(Commands().printed));
}

Result Back() {
  engine::World* world = engine::World::Current();
  auto loading = SlotLoading::Live();
  AbTest* group = ABTestManager::Instance().abTest.get();
  if (!world || !loading || !group) return Result::Fail("boot first");
  if (!loading->isInGame) return Result::Fail("not in a game");
  // Earlier openings are already in the list, so the wait looks for one more than the count taken
  // before EnterMain.
  const size_t opened = CountSteps("lobby open");
  group->EnterMain();
  const bool back =
      engine::FrameLoop(*world).RunUntil([&] { return CountSteps("lobby open") > opened; }, kMaxFrames);
  if (!back) return Result::Fail("the lobby did not open:\n" + Steps(Commands().printed));
  return Result::Ok(Steps(Commands().printed));
}

Result DataFiles() {
  namespace fs = std::filesystem;
  const fs::path root(core::Paths::DataDir());
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return Result::Fail("no data directory " + root.string());
  std::vector<std::pair<std::string, uintmax_t>> files;
  uintmax_t cacheFiles = 0, cacheBytes = 0;
  // Uses the non-throwing overloads: a failure to open or advance the walk ends the loop, and the
  // files gathered so far are still listed.
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    // generic_string gives forward slashes on every platform, which the prefix test below depends
    // on.
    const std::string rel = fs::relative(it->path(), root, ec).generic_string();
    const uintmax_t size = it->file_size(ec);
    // The asset cache holds hashed files; one line says how much.
    if (rel.rfind("AssetCache/", 0) == 0) {
      ++cacheFiles;
      cacheBytes += size;
      continue;
    }
    files.emplace_back(rel, size);
  }
  // Directory iteration has no fixed order; sorting by path makes listings comparable between
  // runs.
  std::sort(files.begin(), files.end());
  std::string out;
  for (const auto& [name, size] : files)
    out += fmt::format("{:>9}  {}\n", size, name);
  out += fmt::format("{:>9}  AssetCache/ ({} files)", cacheBytes, cacheFiles);
  return Result::Ok(out);
}

// "STORE,KEY" -> {STORE, KEY}.
bool StoreAndKey(std::string_view arg, std::string& store, std::string& key) {
  // Splits at the first comma, so "a, b,c" gives store "a" and key "b,c".
  const auto comma = arg.find(',');
  if (comma == std::string_view::npos) return false;
  store = std::string(debug::Trim(arg.substr(0, comma)));
  key = std::string(debug::Trim(arg.substr(comma + 1)));
  // Also false while no store directory is set, which makes the probes answer null without opening
  // a store.
  return !store.empty() && !key.empty() && !SlotDB::RootDir().empty();
}

// Takes a pointer to a bool member so that the flag probes share one lookup and one answer for a
// missing loader.
std::string Flag(bool SlotLoading::*field) {
  auto l = SlotLoading::Live();
  return l ? (((*l).*field) ? "true" : "false") : kNull;
}

}  // namespace

// Records a boot made outside the `boot` command, which is refused from then on. Call it before
// the player can accept the terms, or a first run would be recorded as a later one.
void NoteBooted() {
  Commands().booted = true;
  Commands().firstRun = !SlotDB::Inst("default").GetBool("privacy-accepted", false);
}

void RegisterLoadingCommands(debug::Console& console) {
  // Handlers keep this pointer, so the console must stay at the same address while the commands
  // can run.
  debug::Console* c = &console;
  console.Register("boot", "boots from the boot scene to the lobby and prints the steps", ArgKind::None,
                   [c](const Arg&) { return Boot(*c); });
  console.Register("boot steps", "the boot and switch steps so far, with their frames", ArgKind::None,
                   [](const Arg&) { return Result::Ok(Steps(0)); });
  console.Register("boot first-run", "LINE: runs the line only on a boot that found no consent given",
                   ArgKind::Text, [c](const Arg& a) { return RunIf(*c, a, true); });
  console.Register("boot later-run", "LINE: runs the line only on a returning boot", ArgKind::Text,
                   [c](const Arg& a) { return RunIf(*c, a, false); });
  console.Register("game enter", "THEME: enters the theme as a feature screen does", ArgKind::Text,
                   EnterGame);
  console.Register("game back", "leaves the game for the lobby", ArgKind::None,
                   [](const Arg&) { return Back(); });
  console.Register("data files", "the data directory's files and their sizes", ArgKind::None,
                   [](const Arg&) { return DataFiles(); });

  console.RegisterProbe("loading.loaddown", [] { return Flag(&SlotLoading::isLoadDown); });
  console.RegisterProbe("loading.ingame", [] { return Flag(&SlotLoading::isInGame); });
  console.RegisterProbe("loading.togame", [] { return Flag(&SlotLoading::isToGame); });
  console.RegisterProbe("loading.running", [] { return Flag(&SlotLoading::running); });
  console.RegisterProbe("loading.custompack", [] {
    auto l = SlotLoading::Live();
    // "null" means no live loader, while "none" means a loader without a custom pack.
    return l ? (l->customPack.empty() ? std::string("none") : l->customPack) : std::string(kNull);
  });
  console.RegisterProbe("loading.page", [] {
    auto l = SlotLoading::Live();
    if (!l) return std::string(kNull);
    // A page that is alive but off the stage also reads as "none".
    return ui::Alive(l->_loadContent) && l->_loadContent->onStage() ? l->_loadContent->name
                                                                    : std::string("none");
  });
  console.RegisterProbe("loading.bar", [] {
    auto l = SlotLoading::Live();
    return l && ui::Alive(l->_bar) ? fmt::format("{}", l->_bar->value()) : std::string(kNull);
  });
  console.RegisterProbe("loading.packages", [] {
    auto l = SlotLoading::Live();
    return l ? std::to_string(l->registeredPackages().size()) : std::string(kNull);
  });
  console.RegisterProbe("game.id", [] {
    ILegacySlotGame* game = LegacySlot::SlotGame::Inst();
    return game ? (game->GetGameId().empty() ? std::string("none") : game->GetGameId()) : std::string(kNull);
  });
  console.RegisterArgProbe("boot.noted", [](std::string_view step) {
    auto l = SlotLoading::Live();
    // A missing loader is given frame -1, so it ends in the same "null" as a negative StepFrame
    // result.
    const int64_t frame = l ? l->StepFrame(std::string(debug::Trim(step))) : -1;
    return frame < 0 ? std::string(kNull) : std::to_string(frame);
  });
  console.RegisterArgProbe("store.bigint", [](std::string_view arg) {
    std::string store, key;
    if (!StoreAndKey(arg, store, key)) return std::string(kNull);
    const SlotDB& db = SlotDB::Inst(store);
    return db.HasBigInteger(key) ? db.GetBigInteger(key).ToString() : std::string(kNull);
  });
  console.RegisterArgProbe("saved.bigint", [](std::string_view arg) {
    std::string store, key;
    if (!StoreAndKey(arg, store, key)) return std::string(kNull);
    // Reads the store's saved form rather than the one in memory, so a difference from
    // store.bigint reveals a change not yet written.
    auto db = SlotDB::ReadSaved(store);
    return db->HasBigInteger(key) ? db->GetBigInteger(key).ToString() : std::string(kNull);
  });
}
