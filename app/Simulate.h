#pragma once
// The simulate mode: plays a theme headless for many paid spins and reports
// what it paid (return to player, hit rate, feature rates, win multiples),
// how fast it ran and whether the coins balance exactly.

#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
}
struct SlotSimulationResult;

namespace app {

struct SimulateOptions {
  std::string theme;
  uint64_t spins = 10000;
  // Threads that take the games in turn; 0: one per core.
  int threads = 1;
  // The games the spins are split into; 0: one per kSpinsPerGame spins.
  uint64_t games = 0;
  uint64_t seed = 1;
  // -1: the lowest selectable level.
  int betLevel = -1;
  bool betGiven = false;  // --bet-level given: the --full bot keeps that bet
  // A segment name ("normal", "NORMAL_PLAYER", "pay1") or number; empty: the new player's.
  std::string playerType;
  // The player's level for the run (as the console's "level" sets it); -1: the new player's.
  int playerLevel = -1;
  // The timed activities of "Configs/ac" run beside the spins; off, none does.
  bool activities = false;
  // Decimal coins.
  std::string startCoins = "1000000000000";
  bool json = false;
  // The whole headless game (reels, chain, presentation) on the virtual clock.
  bool full = false;
  bool seedGiven = false;  // --seed on the mode itself; else the global one holds
  // Between-round drives, each counting paid spins (0: off).
  std::string forceFeature;  // respin, respin:TYPE, free, bonus, meter or meter:TYPE
  uint64_t forceEvery = 1;
  uint64_t betSwitchEvery = 0;
  uint64_t restartEvery = 0;
  // --full: virtual seconds without any movement that fail the run.
  uint64_t stallSeconds = 600;
  // A, B or C: the A/B group, as the remote "game_strategy" value gives it; empty: as the SDK answers.
  std::string abGroup;

  // From the global options. The run makes its own folder in dataDir
  // (empty: $TMPDIR) and removes it at the end, also on SIGINT, SIGTERM and SIGHUP.
  std::string dataDir;
  std::string assetsRoot;
  bool virtualClock = true;
  std::optional<int64_t> epoch;
  std::optional<int32_t> utcOffset;
  bool simulatedSdk = false;
  std::string deviceId;
  bool offline = false;
  std::string logFile;
};

// Adds the subcommand "simulate THEME --spins N [--games G] [--threads T] [--seed S]
// [--bet-level L] [--player-type T] [--player-level L] [--activities] [--start-coins C] [--json] [--full]
// [--force-feature F [--force-every N]] [--bet-switch-every N]
// [--restart-every N] [--stall-seconds S] [--ab-group A|B|C]" to
// cli, filling options when it is parsed.
CLI::App* AddSimulateCommand(CLI::App& cli, SimulateOptions& options);

// Runs the simulation and prints its report on stdout, with a progress bar on
// stderr when that is a terminal and the run takes longer than a second.
// 0: done and the ledger exact; 1: a game failed or the ledger did not hold;
// 2: bad options; 3: the data directory cannot be used.
int RunSimulate(const SimulateOptions& options);

// The report printed by RunSimulate.
std::string FormatSimulateReport(const SlotSimulationResult& result, bool json);

}  // namespace app
