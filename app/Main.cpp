/*
 * Turns the command line into one run of the game and its exit code. Main parses the options,
 * checks clock, zone, theme and segment before it looks for assets, then sets up logging and the
 * assets root. Simulation leaves at that point, because its workers have their own Worlds; the
 * other modes share one Run, which Boot fills with the World, the console commands and the
 * optional SDK before the mode's function takes over. Refusals after parsing go through Refuse,
 * which prints one line and gives the exit code back to return.
 */
#include "app/Main.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "SlotCore/Debug/ActivityCommands.h"
#include "SlotCore/Debug/DebugController.h"
#include "SlotCore/Debug/DebugTools.h"
#include "SlotCore/Debug/StateProbes.h"
#include "SlotCore/Debug/TraceCommands.h"
#include "SlotCore/Loading/LoadingCommands.h"
#include "SlotCore/Loading/SlotNotification.h"
#include "SlotCore/SlotCore/Assets/AssetCommands.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/MainUI/MainUICommands.h"
#include "SlotCore/SlotCore/SlotActivity/Bingo/BingoCommands.h"
#include "SlotCore/SlotCore/SlotActivity/CardCollect/SlotCardCollectMaster/AlbumCommands.h"
#include "SlotCore/SlotCore/SlotActivity/EasterEggCommands.h"
#include "SlotCore/SlotCore/SlotActivity/Mission/MissionCommands.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotDBCommit.h"
#include "SlotCore/SlotCore/SlotShop/ShopCommands.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "SlotCore/SlotCore/SlotWorldQuest/WorldQuestCommands.h"
#include "SlotCore/ZephActivity/MapCommands.h"
#include "ThemeGame/Debug/FeatureCommands.h"
#include "ThemeGame/Debug/MiniSlotCommands.h"
#include "ThemeGame/Debug/PopupCommands.h"
#include "ThemeGame/Debug/SpinCommands.h"
#include "ThemeGame/Debug/ThemeCommands.h"
#include "ThemeGame/GameUI/ScreenCommands.h"
#include "ThemeGame/SlotGame/Target/OutcomeRun.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "ThemeGame/Themes/SlotSantaDiceMaster/DiceCommands.h"
#include "app/Options.h"
#include "app/Play.h"
#include "app/Progress.h"
#include "app/RunFolder.h"
#include "app/Simulate.h"
#include "app/StopSignals.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/debug/Console.h"
#include "platform/debug/PlatformCommands.h"
#include "platform/debug/UiCommands.h"
#include "platform/engine/World.h"
#include "platform/jni/ClassRegistry.h"
#include "platform/jni/Value.h"
#include "sdk_bridge/SimulatedSdk.h"

namespace app {
namespace {

constexpr const char* kVersion = "0.1.0";

constexpr const char* kFooter = R"(With no mode the game plays: in a window when there is a display, else in
the terminal (which ends with its input).
Exit codes:
  0  done
  1  a check failed (an expect line, the coin ledger, a record round trip)
  2  bad usage: unknown mode, option or value
  3  a missing or broken input file or folder (script, assets, data directory, log)
Global options may also follow the mode, e.g. "outcomes THEME --seed 7".)";

// Everything one run owns, torn down in reverse.
struct Run {
  std::unique_ptr<engine::World> world;
  std::shared_ptr<sdk::SimulatedSdk> sdk;
  debug::Console console;

  ~Run() {
    // The order is spelled out because the singletons are not members: they must go after the SDK
    // but while the World still stands. The console is destroyed after this body, so the pointer
    // Boot gave to DebugController stays valid throughout.
    sdk.reset();
    core::ResetAllSingletons();
    world.reset();
  }
};

// One line on standard error, the way every refusal of the program reads.
int Refuse(int code, const std::string& message) {
  // Returns the code it was given, so a caller can print the message and leave in one return
  // statement. In functions that return an optional code, the same statement yields a filled
  // optional, which means stop.
  std::fprintf(stderr, "slotgame: %s\n", message.c_str());
  return code;
}

// "bridge call METHOD [ARG...]": a static call on the SDK's entry class, as the
// game makes it; numbers pass as Java ints, anything else as a String.
void RegisterBridgeCommands(Run& run) {
  run.console.Register("bridge call", "METHOD [ARG...]: calls the SDK entry class", debug::ArgKind::Text,
                       [](const debug::Arg& a) {
                         auto words = debug::SplitWords(a.text);
                         if (words.empty()) return debug::Result::Fail("expects METHOD [ARG...]");
                         auto cls = jni::ClassRegistry::Get().Open(sdk::kDefaultEntryClass);
                         if (!cls) return debug::Result::Fail("the SDK bridge is down");
                         jni::Args args;
                         // Word 0 is the method's name, so the arguments start at 1.
                         for (size_t i = 1; i < words.size(); ++i) {
                           char* end = nullptr;
                           long v = std::strtol(words[i].c_str(), &end, 10);
                           // A word counts as a number only if strtol read it to its end: "12"
                           // passes as an int, while "12a" stops at the a and passes as a string.
                           // An empty word also leaves end at the terminator, hence the separate
                           // check that makes it a string.
                           if (end && *end == '\0' && !words[i].empty())
                             args.emplace_back(static_cast<int32_t>(v));
                           else
                             args.emplace_back(words[i]);
                         }
                         return debug::Result::Ok(cls->CallStatic(words[0], args).ToString());
                       });
}

// Builds the World, registers the console commands and then brings up the SDK, whose script may
// fail the boot. On false the message has already been printed, and the caller only has to return
// kExitInput. The console and the World are handed out by reference or address, so run must stay
// in place until it is torn down.
bool Boot(const Options& o, Run& run) {
  engine::WorldConfig config;
  config.seed = o.seed;
  config.dataDir = core::Paths::DataDir();
  config.virtualClock = o.virtualClock;
  if (o.epoch) config.epoch = *o.epoch;
  // Whether an offset was given is kept apart from its value: --tz +00:00 and no --tz both carry 0
  // here, but only the first sets the flag.
  config.hasUtcOffset = o.utcOffset.has_value();
  config.utcOffset = o.utcOffset.value_or(0);
  run.world = std::make_unique<engine::World>(config);
  if (o.offline) run.world->app().SetReachable(false);
  AssetManager::SetCdnRoot(o.cdn);
  AssetManager::SetTestServerRoot(o.cdnDebug);

  debug::PlatformCommands::Register(run.console, *run.world);
  debug::UiCommands::Register(run.console, *run.world);
  RegisterBridgeCommands(run);
  RegisterAssetCommands(run.console);
  RegisterThemeCommands(run.console);
  RegisterSpinCommands(run.console);
  RegisterFeatureCommands(run.console);
  RegisterMiniSlotCommands(run.console);
  RegisterShopCommands(run.console);
  RegisterTraceCommands(run.console);
  RegisterDebugCommands(run.console);
  DebugTools::RegisterTrackerCommands(run.console);
  RegisterNotificationCommands(run.console);
  // The debug panel registers its commands here when a debug build shows it.
  DebugController::SetConsole(&run.console);
  RegisterPopupCommands(run.console);
  RegisterScreenCommands(run.console);
  RegisterStateProbes(run.console);
  RegisterLoadingCommands(run.console);
  RegisterMainUICommands(run.console);
  RegisterMissionCommands(run.console);
  RegisterWorldQuestCommands(run.console);
  RegisterBingoCommands(run.console);
  RegisterDiceCommands(run.console);
  RegisterEggCommands(run.console);
  RegisterActivityCommands(run.console);
  RegisterAlbumCommands(run.console);
  RegisterMapCommands(run.console);
  RegisterWindowCommands(run.console, *run.world);
  RegisterSlotGame::RunBeforeFirstScene(run.world->scenes());
  // With "none" run.sdk stays null and the SDK's own console commands are not registered.
  if (o.sdk == "sim") {
    sdk::SdkSettings settings;
    settings.deviceId = o.deviceId;
    run.sdk = sdk::SimulatedSdk::Create(*run.world, settings);
    run.sdk->RegisterCommands(run.console);
    if (!o.sdkScript.empty()) {
      auto report = run.sdk->LoadScript(o.sdkScript);
      // A script that cannot be read and one with a failing line are told apart in the message,
      // but both end the boot with the same exit code. The second message names the first line
      // that failed.
      if (!report.loaded) {
        Refuse(kExitInput, "cannot read the SDK script " + o.sdkScript);
        return false;
      }
      if (report.errors > 0) {
        Refuse(kExitInput,
               "the SDK script " + o.sdkScript + " has a line that failed, " + report.firstFailed);
        return false;
      }
    }
  }
  // What a frame changed is on disk when it ends; registered last, after the
  // end-of-frame work of everything above.
  SlotCommit::SetFrameCommits(true);
  run.world->AddPhaseHook(engine::Phase::EndOfFrame,
                          [](const engine::FrameTime&) { SlotCommit::CommitFrame(); });
  return true;
}

int RunThemeMode(const Options& o) {
  auto result = RunThemeDump(o.themeId, o.themeDump);
  if (!result.ok) return Refuse(kExitCheckFailed, result.output);
  std::printf("%s\n", result.output.c_str());
  return kExitDone;
}

int RunOutcomesMode(const Options& o) {
  // The player strategy reads its stores when first asked for: a folder of
  // the run's own, empty, keeps the player's saves out of the outcomes.
  const char* tmp = std::getenv("TMPDIR");
  // An explicit --data-dir is the parent, then TMPDIR, then /tmp. TMPDIR set to an empty string
  // counts as unset, since otherwise the parent would be an empty path.
  const std::string parent = !o.dataDir.empty() ? o.dataDir : std::string(tmp && *tmp ? tmp : "/tmp");
  std::string why;
  const std::unique_ptr<RunFolder> folder = RunFolder::Create(parent, "slotgame-outcomes", &why);
  if (!folder) return Refuse(kExitInput, "outcomes: " + why);
  // The data directory moves before the database is initialised and before the first outcome is
  // drawn; any later, and stores read on first use could come from the player's folder. The folder
  // object is held until RunOutcomes has returned, because its path stays in use that long.
  core::Paths::SetDataDir(folder->path());
  SlotDB::InitWithUUID("outcomes");
  ProgressLine progress("outcomes", static_cast<uint64_t>(o.outcomeSpins));
  return RunOutcomes(o.themeId, o.outcomeSpins, o.seed, o.segment, o.economy, std::cout,
                     [&progress](int64_t done) { progress.Update(static_cast<uint64_t>(done)); });
}

// Runs the script and picks the exit code in a fixed order: a caught signal first, then a file
// that did not load, then failed lines, and last, under --strict, error-level log lines. The
// summary is printed only for a script that loaded and was not stopped.
int RunScriptMode(const Options& o, Run& run) {
  StopSignals::Install();
  debug::ScriptOptions options;
  options.lenient = o.lenient;
  // Asked before every line: what the line before changed goes to disk first.
  options.stop = [] {
    SlotCommit::Commit();
    return StopSignals::Caught() != 0;
  };
  options.print = [](std::string_view text) {
    // Written by length, because a string_view need not end in a null character. A line break is
    // added only where the text does not bring its own.
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (text.back() != '\n') std::fputc('\n', stdout);
  };
  // The file's own error line has been logged: nothing ran.
  auto report = debug::RunScriptFile(run.console, o.scriptFile, options);
  // The last line's changes too.
  SlotCommit::Commit();
  if (const int sig = StopSignals::Caught()) {
    // Stopped midway: the game leaves as a pause would, saved.
    if (!run.world->app().quitRequested()) run.world->app().Quit();
    std::fprintf(stderr, "slotgame: stopped by %s; the game is saved\n", StopSignals::Name(sig));
    // The shell's convention for a process ended by a signal: SIGINT, number 2, gives 130. These
    // codes lie outside the list in the footer.
    return 128 + sig;
  }
  if (!report.loaded) return kExitInput;
  std::printf("%s\n", report.Summary().c_str());
  if (report.failed > 0) return kExitCheckFailed;
  if (o.strict && core::Log::Count(core::LogLevel::Error) > 0) return kExitCheckFailed;
  return kExitDone;
}

// The theme ids the program knows, for the message that refuses another.
std::string KnownThemes() {
  std::string out;
  for (const auto& c : SlotGameThemeRegister::ThemeClasses()) {
    // Registered classes that are no themes, or have no mark to take an id from, are left out, so
    // the message lists only ids that can be named.
    if (!c.isTheme || !c.mark) continue;
    if (!out.empty()) out += ", ";
    out += c.mark().themeId;
  }
  return out;
}

// The lookup logs its own miss; here the refusal below says it once.
bool QuietPlayerType(const std::string& segment) {
  // The sinks are off only for this one lookup. Main calls this before it adds the --log file
  // sink, so no file sink is in place during the two resets.
  core::Log::ResetSinks(false);
  const bool known = SlotTools::ToPlayerType(segment).has_value();
  core::Log::ResetSinks(true);
  return known;
}

// Checks a mode's theme id before anything is read for it.
std::optional<int> CheckTheme(const std::string& id) {
  // The shape is checked before the registry, so a malformed id gets its own message instead of
  // the list of known themes. An empty result means the id can be used.
  if (!IsThemeIdShape(id)) return Refuse(kExitUsage, "\"" + id + "\" is not a theme id");
  if (!SlotGameThemeRegister::GetThemeHandlerType(id))
    return Refuse(kExitUsage, "unknown theme " + id + " (known: " + KnownThemes() + ")");
  return std::nullopt;
}

// --assets, or the assets that came with the program.
std::optional<int> SetUpAssets(const Options& o) {
  // A folder named with --assets is used or refused; there is no falling back to the built-in
  // assets, which would hide a mistyped path. An empty result means the root has been set.
  if (!o.assetsDir.empty()) {
    if (!core::Paths::IsAssetsRoot(o.assetsDir))
      return Refuse(kExitInput, "--assets " + o.assetsDir + ": no streaming/ and resources/ folders in it");
    core::Paths::SetAssetsRoot(o.assetsDir);
    return std::nullopt;
  }
  const std::string& own = core::Paths::ExecutableAssetsRoot();
  if (own.empty())
    return Refuse(kExitInput,
                  "cannot find the built-in assets beside the program (../share/slotgame or ../assets); "
                  "pass --assets DIR");
  core::Paths::SetAssetsRoot(own);
  return std::nullopt;
}

}  // namespace

int Main(int argc, char** argv) {
  // CLI11 keeps references to the variables bound to options, so this object, like sim and play
  // further down, has to stay in scope until the parse is over.
  Options o;
  CLI::App cli{"slotgame: a social-casino slot-machine game, headless on a deterministic frame loop"};
  cli.set_version_flag("--version", kVersion);
  cli.require_subcommand(0, 1);
  cli.footer(kFooter);
  cli.failure_message([](const CLI::App*, const CLI::Error& e) {
    return "slotgame: " + std::string(e.what()) + " (see slotgame --help)\n";
  });

  // Both are kept as text and parsed after the command line, because the clock's default depends
  // on the mode that was chosen.
  std::string clock = "virtual", tz;
  cli.add_option("--data-dir", o.dataDir, "Save and cache directory (default $XDG_DATA_HOME/slotgame)");
  cli.add_option("--assets", o.assetsDir,
                 "Assets root holding resources/ and streaming/ (default: the program's own)");
  // The option's handle is kept so that simulate can later tell a seed that was given from the
  // default value.
  auto* globalSeed =
      AddUnsignedOption(cli, "--seed", o.seed, 0, UINT64_MAX, "World seed for every random stream");
  auto* clockOption =
      cli.add_option("--clock", clock, "system | virtual | virtual:EPOCH (play and tui: system)")
          ->capture_default_str();
  cli.add_option("--tz", tz, "Local time offset, e.g. +08:00 (default: the machine's zone)");
  cli.add_option("--sdk", o.sdk, "sim: the simulated publisher SDK; none: the bridge is down")
      ->check(CLI::IsMember({"sim", "none"}))
      ->capture_default_str();
  cli.add_option("--sdk-script", o.sdkScript, "File of `sdk ...` lines run before the first frame");
  cli.add_option("--device-id", o.deviceId, "Device id the simulated SDK reports");
  cli.add_option("--cdn", o.cdn, "Asset CDN root (release layout <root>/20291/49/)");
  cli.add_option("--cdn-debug", o.cdnDebug, "Asset test-server root (debug layout)");
  cli.add_flag("--offline", o.offline, "Start with the network unreachable");
  cli.add_option("--log", o.logFile, "Also write the log to this file");
  cli.add_flag("-v,--verbose", o.verbose,
               "Log info lines too (default: warnings and errors); -vv: debug lines");

  auto* script = cli.add_subcommand("script", "Run console lines headless on the virtual clock");
  script->add_option("FILE", o.scriptFile, "Script file (text, at most 1 MiB, lines of at most 4096 bytes)")
      ->required();
  script->add_flag("--strict", o.strict, "Fail on any error-level log line");
  script->add_flag("--lenient", o.lenient,
                   "Only expect lines decide: an unknown or failing line is logged and fails nothing");

  auto* theme = cli.add_subcommand("theme", "Slot themes on the built-in data");
  theme->require_subcommand(1);
  auto* themeLoad =
      theme->add_subcommand("load", "Load a theme; --dump prints it, saves, reloads and compares");
  themeLoad->add_option("THEME", o.themeId, "Theme id, e.g. theme_fixtureplain")->required();
  themeLoad->add_flag("--dump", o.themeDump, "Print the theme and check its record round trip");

  auto* outcomes = cli.add_subcommand("outcomes", "Decide and draw N outcomes of a theme and check them");
  outcomes->add_option("THEME", o.themeId, "Theme id")->required();
  AddWholeOption(*outcomes, "--n", o.outcomeSpins, 1, kMaxSpins, "Paid spins");
  outcomes->add_option("--segment", o.segment, "Player segment text name (default normal_user)");
  outcomes->add_flag("--economy", o.economy, "Send every spin down the economy path");

  // Simulate has options of its own; the global ones are copied into this struct after parsing.
  SimulateOptions sim;
  auto* simulate = AddSimulateCommand(cli, sim);

  PlayOptions play;
  auto* playMode =
      cli.add_subcommand("play", WindowBuilt() ? "Play in a window (the terminal when there is no display)"
                                               : "Play (this build has no window: in the terminal)");
  playMode->add_option("--script", play.script,
                       "Console lines plus click X Y, press X Y SECS and key NAME, fed through the "
                       "window's events on the virtual clock");
  playMode->add_flag("--strict", play.strict, "With --script: fail on any error-level log line");
  playMode->add_flag("--lenient", play.lenient, "With --script: only expect lines decide");
  auto* tuiMode = cli.add_subcommand(
      "tui",
      "Play in the terminal: lists the screen's buttons and texts, reads tap N, press N SECS, wait S "
      "or console lines");

  // Modes of the design that this build does not have yet.
  std::vector<CLI::App*> notBuilt;
  for (const char* name : {"serve-assets"}) {
    auto* sub = cli.add_subcommand(name, std::string("(not built yet)"));
    // Extra arguments are accepted here so that the refusal after parsing answers, not a parse
    // error about an unknown argument.
    sub->allow_extras();
    notBuilt.push_back(sub);
  }

  // Global options may also follow the mode ("outcomes THEME --seed 7").
  for (auto* sub : cli.get_subcommands({}))
    sub->fallthrough();
  theme->fallthrough();
  // The loop above reaches only the direct subcommands. CLI11 passes this setting on when a
  // subcommand is created, and load was created before it was set, so the nested command needs it
  // for itself; without it, a global option after "theme load THEME" would be refused.
  themeLoad->fallthrough();

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // CLI11 reports --help and --version as parse errors too: exit prints their text and returns 0
    // for them. Its various non-zero codes are all folded into the program's single usage code.
    const int code = cli.exit(e);
    return code == 0 ? kExitDone : kExitUsage;
  }

  for (auto* sub : notBuilt)
    if (*sub) return Refuse(kExitUsage, "the " + sub->get_name() + " mode is not built yet");
  // No mode: the game itself, in a window when there is a display.
  const bool noMode = cli.get_subcommands().empty();
  // Set only when no mode was named, so that RunPlay can tell this start from an explicit play.
  if (noMode) play.fallBackQuietly = true;
  // Play with --script is driven by its file, not by a person, so it keeps the virtual clock.
  const bool person = noMode || *tuiMode || (*playMode && play.script.empty());
  // A person plays on the machine's clock unless told otherwise.
  if (person && clockOption->count() == 0) clock = "system";

  if (!ParseClock(clock, o))
    return Refuse(kExitUsage,
                  "--clock: expected system, virtual or virtual:EPOCH (EPOCH >= 0), got " + clock);
  if (!tz.empty()) {
    o.utcOffset = ParseUtcOffset(tz);
    if (!o.utcOffset) return Refuse(kExitUsage, "--tz: expected ±HH:MM, got " + tz);
  }
  if (*themeLoad || *outcomes) {
    if (auto code = CheckTheme(o.themeId)) return *code;
  }
  // An empty segment is skipped, as it stands for the default. The check comes before the World is
  // built, so a mistyped name is refused before any folder is prepared.
  if (*outcomes && !o.segment.empty() && !QuietPlayerType(o.segment))
    return Refuse(kExitUsage,
                  "--segment: unknown segment " + o.segment +
                      " (new_user, normal_user, game_user, retention_user, pay1_user .. pay4_user, "
                      "lost_user)");
  if (*simulate) {
    if (auto code = CheckTheme(sim.theme)) return *code;
  }

  // Each -v adds one to the count: none gives warnings and errors, one adds info lines, two or
  // more add debug lines.
  core::Log::SetMinLevel(o.verbose >= 2   ? core::LogLevel::Debug
                         : o.verbose == 1 ? core::LogLevel::Info
                                          : core::LogLevel::Warning);
  if (!o.logFile.empty()) {
    auto sink = std::make_shared<core::FileSink>(o.logFile);
    // The sink is tried before it is added, so a file that cannot be opened ends the run at once
    // and not with a silently missing log.
    if (!sink->ok()) return Refuse(kExitInput, "--log: cannot open " + o.logFile);
    core::Log::AddSink(sink);
  }
  if (auto code = SetUpAssets(o)) return *code;

  // Simulation runs its games on worker threads, each with its own World
  // and its own folder inside the data directory.
  if (*simulate) {
    // A seed given to simulate itself wins over the global one, and the global one is copied only
    // if it was really typed. With --seed 7 alone the simulation gets 7; with neither, sim.seed
    // keeps its own default.
    if (!globalSeed->empty() && !sim.seedGiven) sim.seed = o.seed;
    sim.dataDir = o.dataDir;
    // The resolved root is passed on, not the option's text, so the simulation also gets the
    // built-in assets when --assets was left out.
    sim.assetsRoot = core::Paths::AssetsRoot();
    sim.virtualClock = o.virtualClock;
    sim.epoch = o.epoch;
    sim.utcOffset = o.utcOffset;
    sim.simulatedSdk = o.sdk == "sim";
    sim.deviceId = o.deviceId;
    sim.offline = o.offline;
    sim.logFile = o.logFile;
    return RunSimulate(sim);
  }

  // Without --data-dir the path stays at the default that DataDir gives. The folder is prepared
  // before Boot, because the World's config takes this same path.
  if (!o.dataDir.empty()) core::Paths::SetDataDir(o.dataDir);
  std::string why;
  if (!PrepareFolder(core::Paths::DataDir(), &why))
    return Refuse(kExitInput, "data directory " + core::Paths::DataDir() + ": " + why);

  Run run;
  // When Boot fails halfway, run goes out of scope here and its destructor takes down whatever had
  // been built.
  if (!Boot(o, run)) return kExitInput;
  if (*script) return RunScriptMode(o, run);
  if (*themeLoad) return RunThemeMode(o);
  if (*outcomes) return RunOutcomesMode(o);
  if (*tuiMode) return RunTerminal(*run.world, run.console);
  // Reached by play and by a start without any mode; the other modes have returned above. The exit
  // code is worked out before run is torn down.
  return RunPlay(play, *run.world, run.console);
}

}  // namespace app
