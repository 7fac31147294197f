/*
 * Turns command-line options into a headless slot simulation, and its result into a text or JSON
 * report and an exit code. AddSimulateCommand binds the parser to an options struct; RunSimulate
 * later reads that struct, checks values the parser let through, makes a scratch folder and fills
 * the setup for RunSlotSimulation. The setup carries a callback that prepares a game's world with
 * its log file, network state and simulated SDK. FormatSimulateReport then derives the rates from
 * the raw totals. The scratch folder must exist before the simulation starts its threads, and it
 * goes when RunSimulate returns.
 */
#include "app/Simulate.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "app/Options.h"
#include "app/Progress.h"
#include "app/RunFolder.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/engine/Application.h"
#include "platform/engine/World.h"
#include "platform/json/Write.h"
#include "platform/num/BigInt.h"
#include "sdk_bridge/SimulatedSdk.h"

namespace app {
namespace {

// Well past any level the level table knows.
constexpr int kMaxPlayerLevel = 100000;
// A round in full mode is bounded by an hour of game time anyway.
constexpr uint64_t kMaxStallSeconds = 3600;

// Gives 0 for a zero or negative divisor, so a result without spins or bets prints zeros instead
// of inf or nan.
double Ratio(double a, double b) {
  return b > 0 ? a / b : 0.0;
}

// Checks the spelling alone; whether the theme has such a feature is not known here. The plain
// names are repeated in the option's help and in RunSimulate's error text, so a new one belongs in
// all three places.
bool ValidForceFeature(const std::string& f) {
  if (f == "respin" || f == "free" || f == "bonus" || f == "meter" || f == "quickfire" || f == "card" ||
      f == "activity")
    return true;
  // The length tests demand at least one character after the colon: "meter:" has six and is
  // refused, "meter:x" has seven and passes. The type after the colon is not looked at.
  return (f.size() > 6 && f.compare(0, 6, "meter:") == 0) ||
         (f.size() > 7 && f.compare(0, 7, "respin:") == 0);
}

// "1 in 245.3 (0.408%)", or "none".
std::string Rate(uint64_t count, uint64_t rounds) {
  // Returning early also keeps 1.0 / share from dividing by zero. For 4 in 1000 the share is
  // 0.004, which prints as "4 (1 in 250.0 spins, 0.400%)".
  if (count == 0 || rounds == 0) return "none";
  const double share = Ratio(static_cast<double>(count), static_cast<double>(rounds));
  return fmt::format("{} (1 in {:.1f} spins, {:.3f}%)", count, 1.0 / share, share * 100.0);
}

// "2:15,3:4": a histogram's buckets in order with their counts.
std::string HistogramText(const std::map<int64_t, uint64_t>& h) {
  // The map iterates in ascending bucket order, and the text still being empty marks the first
  // entry, which gets no comma before it.
  std::string out;
  for (const auto& [bucket, n] : h)
    out += fmt::format("{}{}:{}", out.empty() ? "" : ",", bucket, n);
  return out;
}

// What a feature paid: its own credits and its share of the spins' records.
num::BigInt FeaturePay(const FeatureStats::Feature& f) {
  num::BigInt paid;
  // Either entry may be missing, and a missing one adds nothing. Both are summed because a feature
  // can pay credits of its own and also through the spins' records.
  for (const char* name : {"paid", FeatureStats::kWon}) {
    if (auto it = f.coins.find(name); it != f.coins.end()) paid += it->second;
  }
  return paid;
}

// Flat keys, "feature.<feature>.<name>", so the report stays one object of scalars.
void AddFeaturesJson(json::OrderedMap& m, const FeatureStats::Data& features) {
  // Counts, coins and histograms of a feature share one key space, so a name used in two of these
  // maps would produce the same key twice. Coins go out as decimal strings because a BigInt may
  // not fit a JSON number exactly.
  for (const auto& [feature, f] : features) {
    const std::string prefix = "feature." + feature + ".";
    for (const auto& [name, n] : f.counts)
      m.Set(prefix + name, static_cast<int64_t>(n));
    for (const auto& [name, coins] : f.coins)
      m.Set(prefix + name, coins.ToString());
    for (const auto& [name, h] : f.histograms)
      m.Set(prefix + name, HistogramText(h));
  }
}

void AddDrivesJson(json::OrderedMap& m, const SlotSimulationResult& r) {
  // Without a drive none of these keys appear, so a reader of the JSON must treat them as
  // optional.
  if (!r.drives) return;
  m.Set("force_feature", r.forceFeature);
  m.Set("forced", static_cast<int64_t>(r.forced));
  m.Set("bet_switches", static_cast<int64_t>(r.betSwitches));
  // The bets are joined into one string rather than an array, which keeps the report an object of
  // scalars.
  std::string bets;
  for (uint64_t b : r.betsVisited)
    bets += fmt::format("{}{}", bets.empty() ? "" : ",", b);
  m.Set("bets_visited", bets);
  m.Set("restarts", static_cast<int64_t>(r.restarts));
  m.Set("restart_mismatches", static_cast<int64_t>(r.restartMismatches));
  m.Set("bet_mismatches", static_cast<int64_t>(r.betMismatches));
}

// One block a feature: its counts (with how often per paid spin), its coins
// (with their share of the bets) and its histograms.
std::string FeaturesText(const SlotSimulationResult& r) {
  if (r.features.empty()) return {};
  std::string out = "features\n";
  for (const auto& [feature, f] : r.features) {
    // Every rate below is per paid spin (r.rounds) and every percentage is taken from the totals
    // of the whole run, so blocks of different features can be compared directly.
    out += fmt::format("  {}\n", feature);
    for (const auto& [name, n] : f.counts)
      out += fmt::format("    {:<22} {}\n", name, Rate(n, r.rounds));
    for (const auto& [name, coins] : f.coins)
      out += fmt::format("    {:<22} {} ({:.4f}% of the bets)\n", name, coins.ToString(),
                         Ratio(coins.ToDouble(), r.bets.ToDouble()) * 100.0);
    for (const auto& [name, h] : f.histograms) {
      // The line is left open here, since a mean may still follow; the newline is added after
      // that.
      out += fmt::format("    {:<22} {}", name, HistogramText(h));
      // A win counted in bets also says its mean.
      if (name.size() >= 7 && name.compare(name.size() - 7, 7, "in bets") == 0) {
        // The mean weighs each bucket by its count: "2:15,3:4" gives (30 + 12) / 19, printed as
        // 2.21. An empty histogram has n at 0 and prints no mean.
        double sum = 0, n = 0;
        for (const auto& [bucket, count] : h) {
          sum += static_cast<double>(bucket) * static_cast<double>(count);
          n += static_cast<double>(count);
        }
        if (n > 0) out += fmt::format(" (mean {:.2f})", sum / n);
      }
      out += "\n";
    }
    // The share is printed for features that carry a trigger count; others get just their own
    // lines. With 50 paid, 900 won and 1000 bet it reads 5.5556% of the RTP and 5.0000% of the
    // bets.
    if (f.counts.count(FeatureStats::kTriggers) > 0) {
      const double paid = FeaturePay(f).ToDouble();
      out += fmt::format("    {:<22} {:.4f}% of the RTP ({:.4f}% of the bets)\n", "share",
                         Ratio(paid, r.wins.ToDouble()) * 100.0, Ratio(paid, r.bets.ToDouble()) * 100.0);
    }
  }
  return out;
}

// The lines of the between-round drives, printed only when one was asked for.
std::string DrivesText(const SlotSimulationResult& r) {
  if (!r.drives) return {};
  std::string out;
  if (!r.forceFeature.empty())
    out += fmt::format("forced      {} on {} paid spins\n", r.forceFeature, r.forced);
  std::string bets;
  for (uint64_t b : r.betsVisited)
    bets += fmt::format("{}{}", bets.empty() ? "" : ", ", b);
  // Depends on the visited list and not on the switch count, so a run that stayed on one recorded
  // bet still shows it with 0 switches.
  if (!bets.empty()) out += fmt::format("bets        {} switches, visited {}\n", r.betSwitches, bets);
  out += fmt::format("restarts    {}\n", r.restarts);
  out += fmt::format("state       restart mismatches {}, bet mismatches {}\n", r.restartMismatches,
                     r.betMismatches);
  for (const std::string& note : r.mismatchNotes)
    out += fmt::format("  mismatch  {}\n", note);
  return out;
}
}  // namespace

// The parser keeps references into o, both as option targets and in the callbacks below, so o must
// outlive the parse. Values are written while cli parses, not when this returns.
CLI::App* AddSimulateCommand(CLI::App& cli, SimulateOptions& o) {
  auto* sub = cli.add_subcommand("simulate", "Play a theme headless for many spins and report what it pays");
  sub->add_option("THEME", o.theme, "Theme id, e.g. theme_fixtureplain")->required();
  AddUnsignedOption(*sub, "--spins", o.spins, 1, kMaxSpins, "Paid spins to play");
  // The default 0, which leaves the split to the simulation, lies below the range given here; it
  // is reached by leaving the option out. The two drives --bet-switch-every and --restart-every
  // work the same way, with 0 meaning off.
  AddUnsignedOption(*sub, "--games", o.games, 1, kMaxSpins,
                    "Games the spins are split into, each with a seed of its own (default: one per 10000 "
                    "spins); the report depends on the spins, the games and the seed alone");
  AddWholeOption(*sub, "--threads", o.threads, 0, kMaxThreads,
                 "Threads that take the games in turn (0: one per core); only the speed line depends on it");
  // The callback runs when the option is present, so an explicit --seed 1 can be told from the
  // default 1 and wins over the global seed.
  AddUnsignedOption(*sub, "--seed", o.seed, 0, UINT64_MAX,
                    "Seed of the first game; the others derive theirs from it (default: the global --seed)")
      ->each([&o](const std::string&) { o.seedGiven = true; });
  // Presence is recorded apart from the value, because -1 is both the default and a valid
  // argument. RunSimulate passes the flag on as holdBet.
  AddWholeOption(*sub, "--bet-level", o.betLevel, -1, kMaxBetLevel,
                 "Bet level (-1: the lowest selectable); with --full the bot keeps it through level-ups")
      ->each([&o](const std::string&) { o.betGiven = true; });
  sub->add_option("--player-type", o.playerType,
                  "Player segment: new, normal, game, loyal, pay1..pay4, lost");
  // The default of -1, meaning the new player's level, is outside this range and stands for an
  // option not given.
  AddWholeOption(
      *sub, "--player-level", o.playerLevel, 0, kMaxPlayerLevel,
      "The player's level for the run, as the console's \"level\" sets it (default: the new player's)");
  sub->add_flag("--activities", o.activities,
                "Run the timed activities of \"Configs/ac\" beside the spins; a section per activity "
                "counts its items earned, flown and the spins they resumed");
  // Kept as text so that amounts beyond 64 bits survive; RunSimulate parses it. The default shown
  // in the help is the value o.startCoins holds at this call.
  sub->add_option("--start-coins", o.startCoins, "Coins the player starts with")->capture_default_str();
  sub->add_flag("--json", o.json, "Print the report as one JSON object");
  sub->add_flag(
      "--full", o.full,
      "Run the whole game on the virtual clock: a seeded bot taps the game screen's spin button and "
      "answers every window (a video offer taken one time in two, offered choices picked uniformly)");
  sub->add_option(
      "--force-feature", o.forceFeature,
      "Trigger a feature every --force-every paid spins: respin, respin:TYPE, free, bonus, card, quickfire, "
      "activity, meter or meter:TYPE (meter: that spin fills the theme's first meter, or the one of that "
      "type; activity: the theme's activity rule fires on that spin)");
  AddUnsignedOption(*sub, "--force-every", o.forceEvery, 1, kMaxSpins, "Paid spins between forced features");
  AddUnsignedOption(
      *sub, "--bet-switch-every", o.betSwitchEvery, 1, kMaxSpins,
      "Move to the next bet the bet bar offers every N paid spins (the player's level opens three)");
  AddUnsignedOption(
      *sub, "--restart-every", o.restartEvery, 1, kMaxSpins,
      "Leave, save, load the game again from the data directory and re-enter every N paid spins");
  AddUnsignedOption(*sub, "--stall-seconds", o.stallSeconds, 1, kMaxStallSeconds,
                    "With --full: a round in which nothing moves for S virtual seconds fails the run");
  // Other letters are refused during the parse, which lets RunSimulate treat whatever is neither C
  // nor B as group A.
  sub->add_option("--ab-group", o.abGroup,
                  "The A/B group (A, B or C), set as the remote \"game_strategy\" value; group C plays the "
                  "theme map, whose tasks and levels the report shows")
      ->check(CLI::IsMember({"A", "B", "C"}));
  return sub;
}

// Takes everything from r and plays nothing itself. Both formats share the ratios computed first,
// so they agree on RTP, hit rate, mean multiple and speed.
std::string FormatSimulateReport(const SlotSimulationResult& r, bool json) {
  const double rtp = Ratio(r.wins.ToDouble(), r.bets.ToDouble());
  const double hitRate = Ratio(static_cast<double>(r.hits), static_cast<double>(r.rounds));
  // Divides by all paid spins, not by hits, so losing spins pull the mean down: a sum of 450 over
  // 1000 spins gives 0.45.
  const double meanMultiple = Ratio(r.winMultipleSum, static_cast<double>(r.rounds));
  // Counts paid spins alone; free spins take time but do not raise the figure.
  const double speed = Ratio(static_cast<double>(r.rounds), r.seconds);
  const std::string ledger = r.ledgerExact ? "exact" : "MISMATCH";
  if (json) {
    json::OrderedMap m;
    m.Set("theme", r.themeId);
    m.Set("player_type", r.playerType);
    m.Set("level", r.level);
    m.Set("bet_level", r.betLevel);
    m.Set("bet", static_cast<int64_t>(r.bet));
    m.Set("start_coins", r.startCoins.ToString());
    m.Set("seed", static_cast<int64_t>(r.seed));
    m.Set("threads", r.threads);
    m.Set("games", static_cast<int64_t>(r.games));
    if (r.screenFallback) m["played_with_screen"] = true;
    m.Set("spins", static_cast<int64_t>(r.rounds));
    m.Set("free_spins", static_cast<int64_t>(r.freeSpins));
    m["rtp"] = rtp;
    m["rtp_95_by_spin"] = r.spinReturns.HalfWidth95();
    // A single game has no spread between games, so the key is left out then.
    if (r.screen && r.games > 1) m["rtp_95_by_game"] = r.gameReturns.HalfWidth95();
    m.Set("bets", r.bets.ToString());
    m.Set("wins", r.wins.ToString());
    m.Set("rewards", r.rewards.ToString());
    m.Set("end_coins", r.endCoins.ToString());
    m["hit_rate"] = hitRate;
    m.Set("free_games", static_cast<int64_t>(r.freeGames));
    m.Set("free_game_retriggers", static_cast<int64_t>(r.freeGameRetriggers));
    m["free_game_rate"] = Ratio(static_cast<double>(r.freeGames), static_cast<double>(r.rounds));
    m.Set("respin_games", static_cast<int64_t>(r.respinGames));
    m["respin_rate"] = Ratio(static_cast<double>(r.respinGames), static_cast<double>(r.rounds));
    m.Set("respin_rounds", static_cast<int64_t>(r.respinRounds));
    m.Set("respin_coins", static_cast<int64_t>(r.respinCoins));
    m.Set("respin_pay", r.respinPay.ToString());
    m["respin_rtp"] = Ratio(r.respinPay.ToDouble(), r.bets.ToDouble());
    m.Set("jackpots", static_cast<int64_t>(r.jackpots));
    m["jackpot_rate"] = Ratio(static_cast<double>(r.jackpots), static_cast<double>(r.rounds));
    m.Set("bonus_games", static_cast<int64_t>(r.bonusGames));
    m["mean_win_multiple"] = meanMultiple;
    m["max_win_multiple"] = r.maxWinMultiple;
    m["seconds"] = r.seconds;
    m["spins_per_second"] = speed;
    m.Set("ledger", ledger);
    m["out_of_coins"] = r.outOfCoins;
    if (r.screen) m.Set("ui_lookups_missed", static_cast<int64_t>(r.uiMisses));
    // One key a game, numbered from 1: "theme_map.1", "theme_map.2" and so on.
    for (size_t i = 0; i < r.themeMap.size(); ++i)
      m.Set(fmt::format("theme_map.{}", i + 1), r.themeMap[i]);
    AddFeaturesJson(m, r.features);
    AddDrivesJson(m, r);
    // The key exists just when the run failed, so its presence tells a partial report from a
    // complete one.
    if (!r.ok()) m.Set("error", r.error);
    return json::Write(m) + "\n";
  }
  std::string out;
  out += fmt::format("theme       {}\n", r.themeId);
  out += fmt::format("player      {}, level {}, bet level {} (bet {}), start coins {}\n", r.playerType,
                     r.level, r.betLevel, r.bet, r.startCoins.ToString());
  if (r.screenFallback)
    out += fmt::format(
        "screen      {}'s features play on its game screen: played as --full, on the bet held\n", r.themeId);
  // r.rounds counts paid spins, the divisor of the rates below; free spins are listed beside it
  // and do not enter them.
  out += fmt::format("spins       {} paid, {} free, {} game{} of up to {}, seed {}{}\n", r.rounds,
                     r.freeSpins, r.games, r.games == 1 ? "" : "s", r.spinsPerGame, r.seed,
                     r.outOfCoins ? " (ran out of coins)" : "");
  // A game's spins share its meters and its bets: with the screen, the games' own spread says more.
  const std::string byGame = r.screen && r.games > 1
                                 ? fmt::format(", +-{:.4f} by game", r.gameReturns.HalfWidth95() * 100.0)
                                 : std::string();
  out += fmt::format("RTP         {:.4f}% +-{:.4f} (95 % by spin{}) (won {} / bet {})\n", rtp * 100.0,
                     r.spinReturns.HalfWidth95() * 100.0, byGame, r.wins.ToString(), r.bets.ToString());
  out += fmt::format("hit rate    {:.4f}%\n", hitRate * 100.0);
  out += fmt::format("free games  {}, retriggers {}\n", Rate(r.freeGames, r.rounds), r.freeGameRetriggers);
  out += fmt::format("respins     {}\n", Rate(r.respinGames, r.rounds));
  // The check also keeps the averages per respin game below from dividing by zero.
  if (r.respinGames > 0) {
    const double games = static_cast<double>(r.respinGames);
    // The bet can change during a run, so a respin game's pay is measured against the average bet
    // of a paid spin. With 3000 paid over 2 games and a mean bet of 100, the line says 15.00x.
    const double meanBet = Ratio(r.bets.ToDouble(), static_cast<double>(r.rounds));
    out += fmt::format("  rounds    {} respins played, {:.2f} a game\n", r.respinRounds,
                       static_cast<double>(r.respinRounds) / games);
    out += fmt::format("  coins     {} landed, {:.2f} a game\n", r.respinCoins,
                       static_cast<double>(r.respinCoins) / games);
    out += fmt::format("  pay       {} ({:.4f}% of the bets, {:.1f}% of the wins, {:.2f}x the bet a game)\n",
                       r.respinPay.ToString(), Ratio(r.respinPay.ToDouble(), r.bets.ToDouble()) * 100.0,
                       Ratio(r.respinPay.ToDouble(), r.wins.ToDouble()) * 100.0,
                       Ratio(r.respinPay.ToDouble(), games * meanBet));
  }
  out += fmt::format("jackpots    {}\n", Rate(r.jackpots, r.rounds));
  if (r.bonusGames > 0) out += fmt::format("bonus games {}\n", Rate(r.bonusGames, r.rounds));
  out += FeaturesText(r);
  out += DrivesText(r);
  out += fmt::format("win         mean {:.4f}x, max {:.2f}x the bet of the spin\n", meanMultiple,
                     r.maxWinMultiple);
  out += fmt::format("speed       {:.0f} spins/s ({:.2f} s, {} thread{})\n", speed, r.seconds, r.threads,
                     r.threads == 1 ? "" : "s");
  // Bets and wins as the spins' records give them; the end is the balance.
  const std::string rewards = r.rewards == num::BigInt(0) ? "" : " + rewards " + r.rewards.ToString();
  // Prints the balance as a sum that can be checked by hand: start 1000 - bets 300 + wins 250 +
  // rewards 20 = end 970. The sign comes from ledgerExact; nothing is added up again here.
  out += fmt::format("ledger      {} (start {} - bets {} + wins {}{} {} end {}; from the spins' records)\n",
                     ledger, r.startCoins.ToString(), r.bets.ToString(), r.wins.ToString(), rewards,
                     r.ledgerExact ? "=" : "!=", r.endCoins.ToString());
  for (size_t i = 0; i < r.themeMap.size(); ++i) {
    out += r.themeMap.size() == 1 ? std::string("theme map\n") : fmt::format("theme map, game {}\n", i + 1);
    out += r.themeMap[i];
  }
  if (r.screen) {
    out += fmt::format("ui lookups  {} missed\n", r.uiMisses);
    for (const std::string& note : r.uiMissNotes)
      out += fmt::format("  missed    {}\n", note);
  }
  if (!r.ok()) out += fmt::format("error       {}\n", r.error);
  return out;
}

// Option checks come first and return 2 before anything touches the disk; folder trouble returns
// 3. From then on the exit code depends on the simulation.
int RunSimulate(const SimulateOptions& o) {
  // Text that is not a whole number gives an empty optional, which must be tested before the
  // comparison reads it. Zero coins pass.
  const std::optional<num::BigInt> coins = num::BigInt::Parse(o.startCoins);
  if (!coins || *coins < num::BigInt(0)) {
    std::fprintf(stderr, "--start-coins: expected a whole number of coins, got %s\n", o.startCoins.c_str());
    return 2;
  }
  if (!o.forceFeature.empty() && !ValidForceFeature(o.forceFeature)) {
    std::fprintf(
        stderr,
        "--force-feature: expected respin, respin:TYPE, free, bonus, card, quickfire, activity, meter "
        "or meter:TYPE, got %s\n",
        o.forceFeature.c_str());
    return 2;
  }
  // The parsed type serves this check alone; the setup below receives the original text.
  SlotPlayerType type = SlotPlayerType::UNKNOWN_PLAYER;
  if (!o.playerType.empty() && !ParseSlotPlayerType(o.playerType, type)) {
    std::fprintf(stderr,
                 "--player-type: expected new, normal, game, loyal, pay1..pay4, lost or a number, got %s\n",
                 o.playerType.c_str());
    return 2;
  }
  // The group reaches the game solely through the SDK's remote string set in the callback below,
  // so without the simulated SDK it would be silently ignored.
  if (!o.abGroup.empty() && !o.simulatedSdk) {
    std::fprintf(stderr, "--ab-group: the group is the SDK's remote value; it needs --sdk sim\n");
    return 2;
  }
  // An empty TMPDIR counts as unset and falls back to /tmp.
  const char* tmp = std::getenv("TMPDIR");
  const std::string parent = !o.dataDir.empty() ? o.dataDir : std::string(tmp && *tmp ? tmp : "/tmp");
  std::string why;
  if (!PrepareFolder(parent, &why)) {
    std::fprintf(stderr, "simulate: data directory %s: %s\n", parent.c_str(), why.c_str());
    return 3;
  }
  // Must come before RunSlotSimulation, so its threads inherit the blocked signals. Being declared
  // ahead of the setup and the result, the folder object is also destroyed after them.
  const std::unique_ptr<RunFolder> folder = RunFolder::Create(parent, "slotgame-simulate", &why);
  if (!folder) {
    std::fprintf(stderr, "simulate: %s\n", why.c_str());
    return 3;
  }
  // A throwaway folder: its saves need no fsync (still written whole, temp then rename).
  core::SetAtomicSync(false);
  SlotSimulationSetup setup;
  setup.dataRoot = folder->path();
  setup.assetsRoot = o.assetsRoot;
  setup.virtualClock = o.virtualClock;
  setup.epoch = o.epoch;
  setup.utcOffset = o.utcOffset;
  // Captures o by reference, which holds because o outlives the run below. The returned pointer
  // hands ownership of the SDK to the caller, with its type hidden; null means there is no SDK to
  // keep.
  setup.onWorld = [&o](engine::World& world) -> std::shared_ptr<void> {
    // Worker logs are per thread: each game writes its own lines to the file.
    if (!o.logFile.empty()) core::Log::AddSink(std::make_shared<core::FileSink>(o.logFile));
    if (o.offline) world.app().SetReachable(false);
    if (!o.simulatedSdk) return nullptr;
    sdk::SdkSettings settings;
    settings.deviceId = o.deviceId;
    // A run of millions of spins calls the SDK on each: kept, the calls would grow with the run.
    settings.keepRecords = false;
    auto sdk = sdk::SimulatedSdk::Create(world, settings);
    if (!o.abGroup.empty()) {
      // Group A maps to 0, B to 1 and C to 2. Doubled braces are literal ones in a format string,
      // so group C sends {"game_strategy": {"new_strategy": 2}}.
      const int strategy = o.abGroup == "C" ? 2 : o.abGroup == "B" ? 1 : 0;
      sdk->SetOrvelRemoteString("InterAdJson",
                                fmt::format(R"({{"game_strategy": {{"new_strategy": {}}}}})", strategy));
    }
    return sdk;
  };
  setup.themeId = o.theme;
  setup.seed = o.seed;
  setup.betLevel = o.betLevel;
  setup.playerType = o.playerType;
  setup.playerLevel = o.playerLevel;
  setup.activities = o.activities;
  setup.startCoins = *coins;
  setup.full = o.full;
  setup.holdBet = o.betGiven;
  setup.forceFeature = o.forceFeature;
  setup.forceEvery = o.forceEvery;
  setup.betSwitchEvery = o.betSwitchEvery;
  setup.restartEvery = o.restartEvery;
  setup.stallSeconds = static_cast<double>(o.stallSeconds);

  SlotSimulationResult result;
  {
    // The inner scope ends the progress line, and so wipes it, before any message or report is
    // printed; the result is declared outside to survive it.
    ProgressLine progress("simulate", o.spins);
    result = RunSlotSimulation(
        setup, o.spins, o.threads, [&progress](uint64_t done) { progress.Update(done); }, o.games);
  }
  if (result.hiddenLogLines > 0) {
    std::fprintf(stderr, "simulate: %llu repeated log lines not shown\n",
                 static_cast<unsigned long long>(result.hiddenLogLines));
  }
  // A run that failed after some spins falls through instead: its report is printed with the error
  // in it, and the exit code is 1.
  if (!result.ok() && result.rounds == 0) {
    // Nothing was played: there is nothing to report but why.
    std::fprintf(stderr, "simulate: %s\n", result.error.c_str());
    return result.badSetting ? 2 : 1;
  }
  const std::string report = FormatSimulateReport(result, o.json);
  std::fwrite(report.data(), 1, report.size(), stdout);
  std::fflush(stdout);
  // A state mismatch fails the run even when the coins balance, so scripts can rely on the exit
  // code without reading the report.
  const bool statesHeld = result.restartMismatches == 0 && result.betMismatches == 0;
  return result.ok() && result.ledgerExact && statesHeld ? 0 : 1;
}

}  // namespace app
