#include "app/Main.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>

#include "SlotCore/Debug/TraceCommands.h"
#include "SlotCore/SlotCore/Assets/AssetCommands.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotShop/ShopCommands.h"
#include "ThemeGame/Debug/SpinCommands.h"
#include "ThemeGame/Debug/PopupCommands.h"
#include "ThemeGame/Debug/ThemeCommands.h"
#include "ThemeGame/SlotGame/Target/OutcomeRun.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "app/Options.h"
#include "app/Simulate.h"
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

// Everything one run owns, torn down in reverse.
struct Run {
  std::unique_ptr<engine::World> world;
  std::shared_ptr<sdk::SimulatedSdk> sdk;
  debug::Console console;

  ~Run() {
    sdk.reset();
    core::ResetAllSingletons();
    world.reset();
  }
};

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
                         for (size_t i = 1; i < words.size(); ++i) {
                           char* end = nullptr;
                           long v = std::strtol(words[i].c_str(), &end, 10);
                           if (end && *end == '\0' && !words[i].empty())
                             args.emplace_back(static_cast<int32_t>(v));
                           else
                             args.emplace_back(words[i]);
                         }
                         return debug::Result::Ok(cls->CallStatic(words[0], args).ToString());
                       });
}

bool Boot(const Options& o, Run& run) {
  if (!o.dataDir.empty()) core::Paths::SetDataDir(o.dataDir);
  if (!o.assetsDir.empty()) core::Paths::SetAssetsRoot(o.assetsDir);

  engine::WorldConfig config;
  config.seed = o.seed;
  config.dataDir = core::Paths::DataDir();
  config.virtualClock = o.virtualClock;
  if (o.epoch) config.epoch = *o.epoch;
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
  RegisterShopCommands(run.console);
  RegisterTraceCommands(run.console);
  RegisterPopupCommands(run.console);
  RegisterSlotGame::RunBeforeFirstScene(run.world->scenes());
  if (o.sdk == "sim") {
    sdk::SdkSettings settings;
    settings.deviceId = o.deviceId;
    run.sdk = sdk::SimulatedSdk::Create(*run.world, settings);
    run.sdk->RegisterCommands(run.console);
    if (!o.sdkScript.empty()) {
      auto report = run.sdk->LoadScript(o.sdkScript);
      if (!report.loaded) {
        core::Log::Errorf("cannot read the SDK script {}", o.sdkScript);
        return false;
      }
    }
  }
  return true;
}

int RunThemeMode(const Options& o) {
  auto result = RunThemeDump(o.themeId, o.themeDump);
  std::printf("%s\n", result.output.c_str());
  return result.ok ? 0 : 1;
}

int RunOutcomesMode(const Options& o) {
  return RunOutcomes(o.themeId, o.outcomeSpins, o.seed, o.segment, o.economy, std::cout);
}

int RunScriptMode(const Options& o, Run& run) {
  auto report = debug::RunScriptFile(run.console, o.scriptFile);
  if (!report.loaded) {
    core::Log::Errorf("cannot read the script {}", o.scriptFile);
    return 2;
  }
  std::printf("%s\n", report.Summary().c_str());
  if (report.failed > 0) return 1;
  if (o.strict && core::Log::Count(core::LogLevel::Error) > 0) return 1;
  return 0;
}

}  // namespace

int Main(int argc, char** argv) {
  Options o;
  CLI::App cli{"slotgame: a social-casino slot-machine game, headless on a deterministic frame loop"};
  cli.set_version_flag("--version", kVersion);
  cli.require_subcommand(1);

  std::string clock = "virtual", tz;
  cli.add_option("--data-dir", o.dataDir, "Save and cache directory (default $XDG_DATA_HOME/slotgame)");
  cli.add_option("--assets", o.assetsDir, "Assets root holding resources/ and streaming/");
  cli.add_option("--seed", o.seed, "World seed for every random stream")->capture_default_str();
  cli.add_option("--clock", clock, "system | virtual | virtual:EPOCH")->capture_default_str();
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
  cli.add_flag("-v,--verbose", o.verbose, "Log info lines too (default: warnings and errors)");

  auto* script = cli.add_subcommand("script", "Run console lines headless on the virtual clock");
  script->add_option("FILE", o.scriptFile, "Script file")->required();
  script->add_flag("--strict", o.strict, "Fail on any error-level log line");

  auto* theme = cli.add_subcommand("theme", "Slot themes on the built-in data");
  theme->require_subcommand(1);
  auto* themeLoad =
      theme->add_subcommand("load", "Load a theme; --dump prints it, saves, reloads and compares");
  themeLoad->add_option("THEME", o.themeId, "Theme id, e.g. theme_fixtureplain")->required();
  themeLoad->add_flag("--dump", o.themeDump, "Print the theme and check its record round trip");

  auto* outcomes = cli.add_subcommand("outcomes", "Decide and draw N outcomes of a theme and check them");
  outcomes->add_option("THEME", o.themeId, "Theme id")->required();
  outcomes->add_option("--n", o.outcomeSpins, "Paid spins")->capture_default_str();
  outcomes->add_option("--segment", o.segment, "Player segment text name (default normal_user)");
  outcomes->add_flag("--economy", o.economy, "Send every spin down the economy path");

  app::SimulateOptions sim;
  auto* simulate = app::AddSimulateCommand(cli, sim);

  // Global options may also follow the mode ("outcomes THEME --seed 7").
  for (auto* sub : cli.get_subcommands({}))
    sub->fallthrough();
  theme->fallthrough();
  themeLoad->fallthrough();

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }

  if (!ParseClock(clock, o)) {
    std::fprintf(stderr, "--clock: expected system, virtual or virtual:EPOCH, got %s\n", clock.c_str());
    return 2;
  }
  if (!tz.empty()) {
    o.utcOffset = ParseUtcOffset(tz);
    if (!o.utcOffset) {
      std::fprintf(stderr, "--tz: expected ±HH:MM, got %s\n", tz.c_str());
      return 2;
    }
  }
  core::Log::SetMinLevel(o.verbose ? core::LogLevel::Info : core::LogLevel::Warning);
  if (!o.logFile.empty()) {
    auto sink = std::make_shared<core::FileSink>(o.logFile);
    if (!sink->ok()) {
      std::fprintf(stderr, "--log: cannot open %s\n", o.logFile.c_str());
      return 2;
    }
    core::Log::AddSink(sink);
  }

  // Simulation runs its games on worker threads, each with its own World.
  if (*simulate) return app::RunSimulate(sim);

  Run run;
  if (!Boot(o, run)) return 2;
  if (*script) return RunScriptMode(o, run);
  if (*themeLoad) return RunThemeMode(o);
  if (*outcomes) return RunOutcomesMode(o);
  return 2;
}

}  // namespace app
