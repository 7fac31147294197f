#pragma once
// SlotSimulation: one headless game that plays a theme for many spins and
// measures it (return to player, hits, features, the coin ledger);
// RunSlotSimulation splits a run into games the threads take in turn.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "platform/num/BigInt.h"

class SlotGame;
class HeadlessUiBinding;
namespace core {
class RunCache;
}  // namespace core
namespace engine {
class World;
class FrameLoop;
}  // namespace engine

// What one run plays with.
struct SlotSimulationSetup {
  std::string themeId;
  uint64_t seed = 1;
  // -1: the lowest selectable level. A level the player's level does not
  // unlock raises the player to the level that unlocks it.
  int betLevel = -1;
  // A SlotPlayerType name ("NORMAL_PLAYER", "normal", "pay1", ...) or number;
  // empty: the segment the new player record starts with.
  std::string playerType;
  // The player's level (0-based, as SlotPlayer keeps it); -1: the new player's.
  int playerLevel = -1;
  // The timed activities of "Configs/ac" run: made and readied at boot, their
  // in-game icons bound by the game screen. Off: the registry builds none.
  bool activities = false;
  num::BigInt startCoins = num::BigInt(1000000000000LL);
  // The whole game on the virtual clock: the theme's game screen, whose spin
  // button a seeded bot taps, answering every window (ScreenBot: video
  // offers taken one time in two, offered choices picked uniformly); the
  // controller, generator and evaluation alone otherwise.
  bool full = false;
  // Full mode: the bot's bet stays the one it started on (a level-up's raise
  // is taken back before the next spin), as it does without the screen.
  bool holdBet = false;
  // Where the built-in resources and the streaming assets are; empty: this
  // thread's defaults (core::Paths).
  std::string resourcesDir;
  std::string streamingDir;
  std::string assetsRoot;
  // Each game makes its own data folder in here; empty: $TMPDIR.
  std::string dataRoot;
  // The game's data folder instead, kept with its folders but emptied of
  // files before and after the game: the run's workers reuse one a thread,
  // as making and removing folders is most of what a short game's set-up costs.
  std::string dataDir;
  // The asset package's cache folder; empty: the game's data folder's. The
  // games of a run share one: they fetch nothing (no asset server is set on
  // their threads), so it only ever holds the built-in list, written once.
  std::string assetCacheDir;
  // The game's clock; no epoch: a fixed one, no offset: UTC.
  bool virtualClock = true;
  std::optional<int64_t> epoch;
  std::optional<int32_t> utcOffset;
  // Between-round drives, each counting paid spins and acting only between
  // rounds (0: off; see SlotSimulationDrive.cpp).
  // "respin", "free", "bonus", "meter" or "meter:TYPE": every forceEvery-th
  // paid spin triggers it, through the outcome generator's forcing flags or
  // the theme's own forcing hook.
  std::string forceFeature;
  uint64_t forceEvery = 1;
  // Moves to the next bet the bet bar offers (the player's level raised to
  // open at least three).
  uint64_t betSwitchEvery = 0;
  // Leaves the game (which saves it), loads it again from the data directory
  // and re-enters (in full mode its game screen too, with the bot bound again).
  uint64_t restartEvery = 0;
  // Full mode: a round in which nothing moves (no spin start, tap, UI
  // message or running tween) for this long in virtual seconds fails the run.
  double stallSeconds = 600;
  // Called on the game's thread once its World exists (the app adds the
  // simulated SDK there); what it returns lives until just before the World goes.
  std::function<std::shared_ptr<void>(engine::World&)> onWorld;
  // What the games of a run read the same way (the asset manifest, the UI
  // packages, the data files), parsed by the first and shared read-only by
  // all; RunSlotSimulation makes one a run. Null: the game reads its own.
  std::shared_ptr<core::RunCache> runCache;
};

// The spread of returns, sample by sample (a paid spin with all it led to,
// or a whole game): the return is sum(won) / sum(bet), and its interval
// follows from the spread of won - return x bet.
struct ReturnMoments {
  uint64_t n = 0;
  double won = 0, bet = 0, wonWon = 0, betBet = 0, wonBet = 0;

  void Add(double w, double b) {
    ++n;
    won += w;
    bet += b;
    wonWon += w * w;
    betBet += b * b;
    wonBet += w * b;
  }
  void Merge(const ReturnMoments& o);
  double Return() const { return bet > 0 ? won / bet : 0.0; }
  // Half the width of the return's 95 % interval; 0 below two samples.
  double HalfWidth95() const;
};

// What a run measured. Coins are exact; a round is one paid spin with all
// it led to (free games, features).
struct SlotSimulationResult {
  // The player state used.
  std::string themeId;
  std::string playerType;
  int level = 0;
  int betLevel = 0;
  uint64_t bet = 0;
  uint64_t seed = 0;
  int threads = 1;
  // The games the spins were split into (RunSlotSimulation), and the most spins one played.
  uint64_t games = 1;
  uint64_t spinsPerGame = 0;
  // The theme's features need the game screen: the run played it the full way.
  bool screenFallback = false;

  uint64_t rounds = 0;
  uint64_t freeSpins = 0;
  uint64_t hits = 0;  // rounds that won anything
  uint64_t freeGames = 0;
  uint64_t freeGameRetriggers = 0;
  uint64_t respinGames = 0;
  uint64_t respinRounds = 0;  // respins played after the triggering spins
  uint64_t respinCoins = 0;   // coins the respin games landed
  num::BigInt respinPay;      // what those coins paid
  uint64_t jackpots = 0;
  uint64_t bonusGames = 0;
  // Round win / the bet of the spin that paid, summed, and the largest.
  double winMultipleSum = 0;
  double maxWinMultiple = 0;
  // Per round, and per game (the games' totals, in order).
  ReturnMoments spinReturns;
  ReturnMoments gameReturns;

  num::BigInt startCoins;
  num::BigInt endCoins;
  // Counted from the spins' records (HeadlessUiBinding::Ledger), not from the crediting.
  num::BigInt bets;
  num::BigInt wins;
  // What the game credited beside the spins: level-up rewards, video doubles, features' own payouts.
  num::BigInt rewards;
  // start - bets + wins + rewards = end held on every game of the run: the
  // balance changed by exactly what the records say was bet and won.
  bool ledgerExact = true;
  bool outOfCoins = false;
  double seconds = 0;  // wall time of the spins
  // Log lines the games repeated too often to show (RunSlotSimulation).
  uint64_t hiddenLogLines = 0;
  // Full mode: UI lookups that missed (ui::Diagnostics), with the first few paths.
  bool screen = false;
  uint64_t uiMisses = 0;
  std::vector<std::string> uiMissNotes;
  // Each game's theme-map state at its end (A/B group C), in game order.
  std::vector<std::string> themeMap;
  // What the features published while the rounds played (FeatureStats).
  FeatureStats::Data features;
  // The between-round drives: set when any was asked for, so the report
  // prints their lines (and only then).
  bool drives = false;
  std::string forceFeature;
  uint64_t forced = 0;  // paid spins a feature was forced on
  uint64_t betSwitches = 0;
  std::vector<uint64_t> betsVisited;  // ascending
  uint64_t restarts = 0;
  // State digests that differed after a restart / on returning to a bet.
  uint64_t restartMismatches = 0;
  uint64_t betMismatches = 0;
  // The first few mismatches, named.
  std::vector<std::string> mismatchNotes;
  std::string error;
  // The error is the caller's: a setting the theme cannot take (a bet level
  // past its bet table).
  bool badSetting = false;

  bool ok() const { return error.empty(); }
  // Folds another game's run into this one.
  void Merge(const SlotSimulationResult& other);
  void MergeDrives(const SlotSimulationResult& other);
};

// Boots a World, logs a player in, loads the theme and binds the headless
// UI, all on the calling thread, which must have no World of its own; every
// singleton it touches is this thread's. Nothing is saved.
class SlotSimulation {
 public:
  explicit SlotSimulation(SlotSimulationSetup setup);
  ~SlotSimulation();
  SlotSimulation(const SlotSimulation&) = delete;
  SlotSimulation& operator=(const SlotSimulation&) = delete;

  bool ok() const { return result_.error.empty(); }
  // Plays up to `rounds` more rounds; stops early when the coins run out or
  // a spin does not end. Adds each finished round to `progress` when given.
  void Run(uint64_t rounds, std::atomic<uint64_t>* progress = nullptr);
  // The result so far, with the ledger checked now.
  SlotSimulationResult result() const;

  SlotGame& game();
  // Fast: its own; full: the game screen's feature windows.
  HeadlessUiBinding& binding() { return *active_; }
  engine::World& world() { return *world_; }

 private:
  struct Impl;
  bool Boot();
  bool PlayRound();
  // Books the record wins since the last spin started to the feature whose
  // free games they are, when that spin was free (FeatureStats::FreeGamesOf);
  // without `book`, only starts the next segment.
  void CloseFreeSegment(bool book = true);
  // Full mode with the bet held: the bet it started on, should the game have moved it.
  void HoldBet();
  // Books a round that ended: its win since winsBefore.
  bool CountRound(const num::BigInt& winsBefore);
  // Steps frames (pumping taps) until no spin runs; false past the bound.
  bool Settle(int maxFrames);
  // [SlotSimulationDrive.cpp] What the drives do before a paid spin; false stops the run.
  bool BootDrives();
  bool BetweenRounds();
  bool ForceFeature();
  bool SwitchBet();
  void VisitBet(uint64_t bet);
  // Books the record wins since the last spin's start to the free spins when that spin was free.
  void CloseSpinSegment();
  bool Restart();
  // The meters' state and the theme's stored keys, as text: all of it, or
  // only what belongs to `bet`.
  std::string StateDigest(uint64_t bet) const;
  void NoteMismatch(const std::string& what, const std::string& before, const std::string& after);
  // Full mode, once a frame: false (with the error set) once nothing moved
  // for the stall time. `events` grows with every tap and UI message;
  // `unanswered` names the round's last UI message sent with no handler.
  bool WatchStall(uint64_t events, bool spinning, int openWindows, const std::string& unanswered);
  // Full mode: the theme's game screen entered with the bot bound to it, and left.
  bool EnterScreen();
  void LeaveScreen();
  // Full mode: counts the UI messages and notes those nobody answers.
  void WatchMessages();
  // Adds what bindings a restart retired had counted.
  void RetiredCounts(SlotSimulationResult& r) const;

  SlotSimulationSetup setup_;
  std::unique_ptr<Impl> impl_;
  std::unique_ptr<engine::World> world_;
  std::unique_ptr<engine::FrameLoop> loop_;
  std::unique_ptr<HeadlessUiBinding> binding_;
  HeadlessUiBinding* active_ = nullptr;
  SlotSimulationResult result_;
  struct Drive;
  // Shared only so its type may stay in the drive's file.
  std::shared_ptr<Drive> drive_;
};

// "NORMAL_PLAYER", "normal" and "1" all name the same segment; false for none.
bool ParseSlotPlayerType(const std::string& text, SlotPlayerType& out);

// The kind of a log line a run shows once: numbers standing alone count as
// one ("bet 2000" and "bet 4000"), and so do a path's indices ("r1/n2"),
// digits inside a name are the name's ("egypt_wild4_1" and "egypt_wild3_1"
// are two items).
std::string SimulationLogKind(std::string_view text);

// Spins a game of the default split plays at most: the split depends on the
// spins alone, never on the machine.
constexpr uint64_t kSpinsPerGame = 10000;
// The games a run of `rounds` spins is split into by default.
uint64_t DefaultSimulationGames(uint64_t rounds);

// Plays `rounds` rounds split into `games` games (0: DefaultSimulationGames),
// game i with the seed seed + i x a fixed odd step (the first keeps the
// given one), taken in turn by `threads` threads (0: one per core), with the
// calling thread's asset directories unless the setup names them. The games'
// results are added in game order: the same report for every thread count.
// `progress` (may be empty) is called on the calling thread about ten times a
// second with the rounds done. The games log to stderr, each line shown once
// a run (lines differing only in numbers count as one). The games share one
// core::RunCache and one asset cache folder, and each thread one data folder
// it empties between its games: a game makes only its player, records and draws.
SlotSimulationResult RunSlotSimulation(const SlotSimulationSetup& setup, uint64_t rounds, int threads,
                                       const std::function<void(uint64_t done)>& progress = {},
                                       uint64_t games = 0);
