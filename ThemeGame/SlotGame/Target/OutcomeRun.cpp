/*
 * Plays a number of paid spins of one theme, prints a statistics report and answers with an exit
 * code. After the segment and theme are accepted, the shared singletons are set up, and a loop
 * plays each paid spin and any free game it wins; the free game runs through the same single-spin
 * routine. All counts gather in one Stats object. Along the way each outcome is checked for a
 * losing grid that pays and for a free-game plan with the wrong length or sum, and such failures
 * decide the exit code.
 */
#include "ThemeGame/SlotGame/Target/OutcomeRun.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <numeric>
#include <ostream>
#include <string_view>

#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "ThemeGame/SlotGame/SlotController.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotGame/Target/OutcomeRig.h"
#include "platform/core/Log.h"

namespace {

using Kind = TargetController::OutcomeKind;
// The names are indexed by the numeric value of the outcome kind, so their order must follow that
// enum.
constexpr std::array<std::string_view, 6> kKindNames = {"lost",    "win",    "free",
                                                        "jackpot", "respin", "must-win"};
// Free spins one paid spin may lead to, retriggers included.
constexpr int kMaxFreeSpins = 1000;

size_t KindIndex(Kind k) {
  return static_cast<size_t>(k);
}

// The share of each entry under the cumulative walk: the draw is uniform in
// [0, 1], so a running sum past 1 is cut there and a shortfall goes to the last.
void AddWeights(const std::vector<Target>& set, std::array<double, 6>& expected) {
  // Rates 0.5, 0.3, 0.1 give shares 0.5, 0.3 and 0.2, the last taking the shortfall. Rates 0.7,
  // 0.6, 0.2 give 0.7, 0.3 and 0.
  double before = 0.0;
  for (size_t i = 0; i < set.size(); ++i) {
    const double after = std::min(1.0, before + static_cast<double>(set[i]._rate));
    double share = after - before;
    if (i + 1 == set.size()) share = 1.0 - before;
    Kind k = Kind::LOST;
    switch (set[i]._type) {
      case TargetType::JACKPOT:
        k = Kind::JACKPOT;
        break;
      case TargetType::FREE:
        k = Kind::FREE;
        break;
      case TargetType::WIN:
        k = Kind::WIN;
        break;
      case TargetType::MUST_WIN:
        k = Kind::MUST_WIN;
        break;
      case TargetType::LOST:
        k = Kind::LOST;
        break;
    }
    // Several targets may have the same kind, and the array runs on over the spins, so it holds a
    // sum that the report divides by weighedSpins.
    expected[KindIndex(k)] += std::max(0.0, share);
    before = after;
  }
}

struct Stats {
  std::array<int64_t, 6> kinds{};
  std::array<double, 6> expected{};
  // Paid spins whose target set was known; the divisor for expected.
  int64_t weighedSpins = 0;
  int64_t paidSpins = 0;
  int64_t freeSpins = 0;
  int64_t lineWins = 0;
  int64_t freeGames = 0;
  int64_t jackpots = 0;
  int64_t respins = 0;
  // Base and free wins leave out jackpot coins, which are kept in jackpotWin whichever spin won
  // them.
  uint64_t baseWin = 0;
  uint64_t freeWin = 0;
  uint64_t jackpotWin = 0;
  int64_t violations = 0;
  int64_t plansChecked = 0;
  int64_t plansFailed = 0;
  double seconds = 0.0;
  int64_t grids = 0;
};

// The plan made during the last outcome, if any: its length and its sum.
void CheckPlan(OutcomeRig& rig, Stats& st, std::ostream& out) {
  const TargetController& c = *rig.controller;
  // A plan stamped with another spin was not made by this outcome, and checking it again would
  // count it twice.
  if (c._lastPlan.spin != c._spinCount) return;
  ++st.plansChecked;
  const TargetController::PlanRecord& p = c._lastPlan;
  const std::shared_ptr<SlotFreeGame> f = rig.CurrentFreeGame();
  // A bought game is expected to have five entries more than its bonus count, so 10 becomes 15.
  // Without a current free game there is no length to compare with, and the plan's own count is
  // used.
  const int32_t wantCount = f ? f->_bonusCount + (p.bought ? 5 : 0) : p.count;
  double sum = 0.0;
  // A bought plan must fill the whole list, while a triggered one is a slice of it. A slice that
  // runs past the end leaves the sum at 0, which fails unless the planned total is about 0 too.
  if (p.bought) {
    sum = std::accumulate(c._freeWins.begin(), c._freeWins.end(), 0.0);
  } else if (p.start + static_cast<size_t>(p.count) <= c._freeWins.size()) {
    sum = std::accumulate(c._freeWins.begin() + static_cast<std::ptrdiff_t>(p.start),
                          c._freeWins.begin() + static_cast<std::ptrdiff_t>(p.start + p.count), 0.0);
  }
  // The tolerance grows with the total but has a floor: a total of 50 may be off by 0.005, a total
  // of 0.2 by 0.0001.
  const double tolerance = 1e-4 * std::max(1.0, static_cast<double>(p.total));
  const bool lengthOk =
      p.count == wantCount && (!p.bought || c._freeWins.size() == static_cast<size_t>(p.count));
  if (!lengthOk || std::abs(sum - p.total) > tolerance) {
    ++st.plansFailed;
    // The first five failures are printed; later ones are just counted.
    if (st.plansFailed <= 5) {
      out << fmt::format("plan check failed: {} plan of {} entries (want {}) sums to {:.4f}, want {:.4f}\n",
                         p.bought ? "bought" : "triggered", p.count, wantCount, sum, p.total);
    }
  }
}

// One outcome: generated, evaluated, counted; a won free game is played out.
void OneSpin(OutcomeRig& rig, Stats& st, bool freeSpin, std::ostream& out) {
  TargetController& c = *rig.controller;
  SlotController& economy = SlotController::Inst();
  const bool economyPath = rig.economy || rig.data._isVip;
  if (!economyPath) {
    // The "spin" task events: "time" and "gold" per paid spin, "free" per free spin.
    c.TriggerSpin();
    if (!freeSpin) c.TriggerSpin();
  } else if (!freeSpin) {
    economy.OnSpin();
  }
  if (!freeSpin && !economyPath) {
    // The set is read after the task events and before the draw, so the expected shares belong to
    // the set in force when the spin starts.
    if (const std::vector<Target>* set = c.CurrentTargets()) {
      AddWeights(*set, st.expected);
      ++st.weighedSpins;
    }
  }
  // Spin empties the results but not this flag, so it has to be set for paid and free spins alike.
  rig.win._isFreeSpin = freeSpin;
  rig.Spin();
  ++st.grids;

  const uint64_t w = rig.TotalWin();
  if (!freeSpin) {
    ++st.paidSpins;
    // Kinds are counted for paid spins alone, because the expected weights are gathered for those
    // alone.
    ++st.kinds[KindIndex(c._lastOutcome)];
  } else {
    ++st.freeSpins;
  }
  // An outcome drawn as lost must leave the record empty, in free spins as well; any result at all
  // counts, even one without coins.
  if (c._lastOutcome == Kind::LOST && !rig.win._wins.empty()) ++st.violations;
  if (c._lastOutcome == Kind::RESPIN) ++st.respins;
  if (rig.Has(WIN_RESULT_TYPE::NORMAL)) ++st.lineWins;
  // Jackpot coins are split off so the report can add its three parts without counting them twice:
  // a win of 5000 with a jackpot of 4000 puts 1000 under base or free.
  const uint64_t jackpot =
      rig.Has(WIN_RESULT_TYPE::JACKPOT) ? rig.win._wins.at(WIN_RESULT_TYPE::JACKPOT)._totalWin : 0;
  if (rig.Has(WIN_RESULT_TYPE::JACKPOT)) ++st.jackpots;
  st.jackpotWin += jackpot;
  (freeSpin ? st.freeWin : st.baseWin) += w - jackpot;
  if (w > 0) economy.OnReward(rig.bet, w);
  CheckPlan(rig, st, out);
}

void PlayFreeGame(OutcomeRig& rig, Stats& st, std::ostream& out) {
  const std::shared_ptr<SlotFreeGame> f = rig.CurrentFreeGame();
  if (!f || f->_bonusCount < 1) return;
  ++st.freeGames;
  TargetController& c = *rig.controller;
  c.OnFreeGameStart();
  std::shared_ptr<SpinPipeline> context = SpinPipeline::Create(static_cast<int>(f->_bonusCount), 0, true);
  int played = 0;
  // The cap ends the game even with spins left, so a theme that keeps retriggering cannot hold the
  // run up for ever.
  while (context->spinTime > 0 && played < kMaxFreeSpins) {
    --context->spinTime;
    ++played;
    OneSpin(rig, st, true, out);
    const uint64_t w = rig.TotalWin();
    if (w > 0) context->OnWin(w, true);
    if (rig.Has(WIN_RESULT_TYPE::FREEGAME)) {
      // A negative bonus count is raised to 0 first, since -1 cast to 16 bits would award 65535
      // spins.
      if (const std::shared_ptr<SlotFreeGame> again = rig.CurrentFreeGame())
        context->OnWinAdditionalSpinTime(static_cast<uint16_t>(std::max<int16_t>(0, again->_bonusCount)));
    }
  }
  // Takes away the free game's context before the next paid spin.
  SpinPipeline::DestroyCurrent();
  c.OnFreeGameEnd();
  rig.win._isFreeSpin = false;
}

}  // namespace

int RunOutcomes(const std::string& themeId, int64_t n, uint64_t seed, const std::string& segment,
                bool economy, std::ostream& out, const std::function<void(int64_t done)>& progress) {
  const std::string segmentText = segment.empty() ? "normal_user" : segment;
  const std::optional<SlotPlayerType> type = SlotTools::ToPlayerType(segmentText);
  if (!type) {
    out << "unknown segment \"" << segmentText << "\" (new_user, normal_user, game_user, retention_user, "
        << "pay1_user .. pay4_user, lost_user)\n";
    return 1;
  }
  std::string error;
  std::unique_ptr<OutcomeRig> rig = OutcomeRig::FromPackage(themeId, &error);
  if (!rig) {
    out << error << "\n";
    return 1;
  }
  // The argument can add the economy path but cannot turn off one that the theme asks for.
  rig->economy = rig->economy || economy;
  const bool economyPath = rig->economy || rig->data._isVip;

  // Per-spin texts would drown the report; warnings and errors still show.
  const core::LogLevel level = core::Log::MinLevel();
  // Both early returns lie above this point, so a refused run leaves the log level and the shared
  // singletons alone.
  core::Log::SetMinLevel(core::LogLevel::Warning);
  // Seeding after the rig is built keeps any draws made during loading from shifting the sequence
  // the spins see.
  SlotRandom::SeedForTests(seed);
  // Jackpot coins are priced at the rig's bet.
  SlotBet::Inst()._betLevels = {{1, rig->bet}};
  SlotController& eco = SlotController::Inst();
  // The economy and the rig's generator each keep their own segment, so both have to be told.
  eco.OnPlayerTypeChanged(*type);
  rig->controller->SwitchTarget(*type);
  SpinPipeline::DestroyAll();
  // Contexts left from an earlier run are gone by now, and the paid spins start from a fresh one
  // without free spins.
  SpinPipeline::Create(0, 0, false);

  Stats st;
  // The whole loop is timed: a clock read per spin would cost more than the outcome itself.
  const auto t0 = std::chrono::steady_clock::now();
  for (int64_t i = 0; i < n; ++i) {
    // Called at 0, 4096, 8192 and so on; the final count is not reported.
    if (progress && i % 4096 == 0) progress(i);
    OneSpin(*rig, st, false, out);
    // The record is tested before the free game starts, because its spins overwrite it.
    if (rig->Has(WIN_RESULT_TYPE::FREEGAME)) PlayFreeGame(*rig, st, out);
  }
  st.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  SpinPipeline::DestroyAll();
  core::Log::SetMinLevel(level);

  out << fmt::format("theme {}  path {}  segment {}  paid spins {}  seed {}\n", themeId,
                     economyPath ? "economy" : "target sets", segmentText, n, seed);
  out << fmt::format("{:<10}{:>10}{:>9}", "kind", "count", "share");
  if (!economyPath) out << fmt::format("{:>10}{:>8}", "weight", "z");
  out << "\n";
  for (size_t k = 0; k < kKindNames.size(); ++k) {
    // The guard covers a run with no paid spins, which would divide by zero.
    const double share =
        st.paidSpins ? static_cast<double>(st.kinds[k]) / static_cast<double>(st.paidSpins) : 0;
    out << fmt::format("{:<10}{:>10}{:>8.3f}%", kKindNames[k], st.kinds[k], share * 100);
    if (!economyPath && st.weighedSpins > 0) {
      // The z score sets the count against a binomial spread. For 10000 spins and a share of 0.2
      // the mean is 2000 and the deviation 40, so a count of 2080 shows 2.00. A share of 0 or 1
      // has no spread and shows 0.
      const double p = st.expected[k] / static_cast<double>(st.weighedSpins);
      const double sd = std::sqrt(static_cast<double>(st.paidSpins) * p * (1 - p));
      const double mean = static_cast<double>(st.paidSpins) * p;
      const double z = sd > 0 ? (static_cast<double>(st.kinds[k]) - mean) / sd : 0.0;
      out << fmt::format("{:>9.3f}%{:>8.2f}", p * 100, z);
    }
    out << "\n";
  }
  // Free spins stake nothing, so their wins are measured against paid bets: 1000 paid spins at
  // 10000 stake 10000000 coins, and 9500000 won coins make 95%.
  const double staked = static_cast<double>(st.paidSpins) * static_cast<double>(rig->bet);
  const auto pct = [staked](uint64_t coins) {
    return staked > 0 ? 100.0 * static_cast<double>(coins) / staked : 0;
  };
  out << fmt::format("evaluated: {} line wins, {} free games ({} free spins), {} jackpots, {} respin games\n",
                     st.lineWins, st.freeGames, st.freeSpins, st.jackpots, st.respins);
  out << fmt::format("RTP {:.2f}% (base lines and scatters {:.2f}%, free spins {:.2f}%, jackpots {:.2f}%)\n",
                     pct(st.baseWin + st.freeWin + st.jackpotWin), pct(st.baseWin), pct(st.freeWin),
                     pct(st.jackpotWin));
  // These coins stay out of the RTP line above and are shown as an addition to it.
  if (st.respins > 0) {
    out << fmt::format(
        "respin games as scripted: {:.2f}% more (paid by the hold-and-spin game, not the grids)\n",
        pct(rig->respinCoins));
  }
  out << fmt::format("losing-grid violations: {}\n", st.violations);
  out << fmt::format("plan-sum checks: {} passed, {} failed\n", st.plansChecked - st.plansFailed,
                     st.plansFailed);
  // Grids include free spins, so this rate can be higher than paid spins per second.
  const double sps = st.seconds > 0 ? static_cast<double>(st.grids) / st.seconds : 0.0;
  out << fmt::format("spins per second: {:.0f} ({} grids generated and evaluated in {:.3f} s)\n", sps,
                     st.grids, st.seconds);
  // The RTP and z values are for reading and do not affect the result.
  return st.violations == 0 && st.plansFailed == 0 ? 0 : 1;
}
