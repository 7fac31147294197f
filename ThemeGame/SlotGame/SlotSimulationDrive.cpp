// The simulation's between-round drives: forcing a feature, switching bets,
// restarting the game, and the state digests they compare; the full game's
// stall watch. Each counts paid spins and acts only between rounds.

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <map>
#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/TaskEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotSimulation.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameTheme.h"
#include "platform/engine/FrameLoop.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Root.h"
#include "platform/ui/Window.h"

namespace {

// The outcome generator's forcing flags (the debug panel's switches).
constexpr const char* kForceRespinFlag = "plumbox_gravid_fern_47";
constexpr const char* kForceFreeFlag = "Test_Ani_free2";
constexpr size_t kMismatchNotes = 5;

}  // namespace

struct SlotSimulation::Drive {
  ~Drive();
  std::string kind;  // respin, free, bonus, card, meter
  std::string type;  // the meter's type; empty: the first
  // Each bet's digest when the game last left it.
  std::map<uint64_t, std::string> betDigests;
  // What bindings retired by a restart counted.
  HeadlessUiBinding::Ledger ledger;
  HeadlessUiBinding::Counters counters;
  // What the free spins won: the record wins from a free spin's start to the next spin's.
  num::BigInt freeWins;
  num::BigInt segmentStart;
  bool inFreeSpin = false;
  int spinHandle = -1;
  // The stall watch.
  double still = 0;
  uint64_t taps = 0;
  bool spinning = false;
  int openWindows = 0;
};

SlotSimulation::Drive::~Drive() {
  if (spinHandle >= 0) SlotEvent::RemoveEvent("spin", spinHandle);
}

void SlotSimulation::CloseSpinSegment() {
  Drive& d = *drive_;
  if (!active_) return;
  const num::BigInt& now = active_->ledger().wins;
  if (d.inFreeSpin) d.freeWins += now - d.segmentStart;
  d.segmentStart = now;
  d.inFreeSpin = false;
}

bool SlotSimulation::BootDrives() {
  drive_ = std::make_shared<Drive>();
  Drive& d = *drive_;
  const SlotSimulationSetup& s = setup_;
  result_.drives = !s.forceFeature.empty() || s.betSwitchEvery > 0 || s.restartEvery > 0;
  result_.forceFeature = s.forceFeature;
  if (result_.drives) {
    d.spinHandle = SlotEvent::RegisterEvent("spin", [this](const std::any& data) {
      const auto* e = std::any_cast<TaskEvent>(&data);
      if (!e || (e->_type != "time" && e->_type != "free")) return;
      CloseSpinSegment();
      drive_->inFreeSpin = e->_type == "free";
    });
  }
  if (!s.forceFeature.empty()) {
    const size_t colon = s.forceFeature.find(':');
    d.kind = s.forceFeature.substr(0, colon);
    if (colon != std::string::npos) d.type = s.forceFeature.substr(colon + 1);
    if (d.kind != "respin" && d.kind != "free" && d.kind != "bonus" && d.kind != "meter" &&
        d.kind != "quickfire" && d.kind != "card" && d.kind != "activity") {
      result_.error =
          "cannot force " + s.forceFeature +
          ": expected respin, respin:TYPE, free, bonus, card, quickfire, activity, meter or meter:TYPE";
      return false;
    }
    if (!d.type.empty() && d.kind != "meter" && d.kind != "respin") {
      result_.error = "cannot force " + s.forceFeature + ": only a meter or a respin takes a type";
      return false;
    }
  }
  if (s.betSwitchEvery > 0) {
    // The bet bar must offer three bets at least: the level that opens them.
    SlotBet& bets = SlotBet::Inst();
    SlotPlayer* player = SlotPlayer::Inst();
    for (size_t tries = 0; player && tries < bets._betLevels.size(); ++tries) {
      game().UpdateMaxBetLevel();
      if (bets._maxBetLevel - game().GetMinBetLevel() + 1 >= 3) break;
      const size_t next = static_cast<size_t>(std::max<int>(bets._maxBetLevel + 1, 0));
      if (next >= bets._betLevels.size()) break;
      const int unlock = bets._betLevels[next].first;
      player->SetLevel(std::max(player->GetLevel() + 1, unlock - 1));
    }
    game().UpdateMaxBetLevel();
    if (bets._maxBetLevel - game().GetMinBetLevel() + 1 < 3) {
      result_.error = setup_.themeId + ": the bet bar offers fewer than three bets at any level";
      return false;
    }
    game().UpdateBetLevel(false, false, true, false);
    if (player) result_.level = player->GetLevel();
    result_.betLevel = player ? player->GetBetLevel() : 0;
    result_.bet = game().GetBet();
  }
  if (s.betSwitchEvery > 0 || s.restartEvery > 0) VisitBet(game().GetBet());
  return true;
}

bool SlotSimulation::BetweenRounds() {
  if (!drive_) return true;
  const uint64_t done = result_.rounds;
  if (done > 0 && setup_.restartEvery > 0 && done % setup_.restartEvery == 0 && !Restart()) return false;
  // The game may move the bet itself (a level-up's higher bet): every bet played counts as visited.
  if (setup_.betSwitchEvery > 0) VisitBet(game().GetBet());
  if (done > 0 && setup_.betSwitchEvery > 0 && done % setup_.betSwitchEvery == 0 && !SwitchBet())
    return false;
  if (!drive_->kind.empty() && setup_.forceEvery > 0 && (done + 1) % setup_.forceEvery == 0 &&
      !ForceFeature())
    return false;
  return true;
}

bool SlotSimulation::ForceFeature() {
  Drive& d = *drive_;
  SlotGame& g = game();
  // A feature the theme draws itself is forced at that draw.
  if (g.gameTheme && g.gameTheme->ForceFeature(d.kind, d.type)) {
    ++result_.forced;
    return true;
  }
  if (d.kind == "meter") {
    for (const auto& meter : g._collects) {
      if (meter && (d.type.empty() || meter->_type == d.type)) {
        meter->_forceFill = true;
        ++result_.forced;
        return true;
      }
    }
    result_.error = setup_.themeId + " has no meter" + (d.type.empty() ? "" : " of type " + d.type);
    return false;
  }
  const bool economy = g._isNewStrategy || (SlotPlayer::Inst() && SlotPlayer::Inst()->_isVip);
  // The target-set path forces the free game of its "big_win" set; without
  // it (or without free games) the switch would be ignored.
  const bool canFree = !g._freeGameList.empty() &&
                       (economy || (g._controller && g._controller->_targets.count("big_win") > 0));
  if (d.kind == "free" && canFree) {
    SlotDB::Inst("default").SetBool(kForceFreeFlag, true);
    ++result_.forced;
    return true;
  }
  if (d.kind == "respin" && !d.type.empty()) {
    result_.error = setup_.themeId + " has no respin of type " + d.type;
    return false;
  }
  if (d.kind == "respin" && economy && g._RESPIN >= 0) {
    SlotDB::Inst("default").SetBool(kForceRespinFlag, true);
    ++result_.forced;
    return true;
  }
  result_.error = setup_.themeId + " cannot be forced into " + setup_.forceFeature +
                  (d.kind == "respin" ? ": its outcome generator plays no respin game"
                   : d.kind == "free" ? ": it has no free game its outcome generator can be made to draw"
                                      : ": it has no such feature");
  return false;
}

bool SlotSimulation::SwitchBet() {
  // The bet bar's plus: the next bet, the lowest after the highest.
  SlotBet& bets = SlotBet::Inst();
  const int next =
      bets.PlayerBetLevel() + 1 > bets._maxBetLevel ? game().GetMinBetLevel() : bets.PlayerBetLevel() + 1;
  const uint64_t to = next >= 0 && static_cast<size_t>(next) < bets._betLevels.size()
                          ? bets._betLevels[static_cast<size_t>(next)].second
                          : 0;
  auto& visited = result_.betsVisited;
  const bool seen = std::find(visited.begin(), visited.end(), to) != visited.end();
  // What the game parked under the bet, against what it restores.
  const std::string parked = seen ? StateDigest(to) : std::string();
  game().UpdateBetLevel(true, false, false, true);
  ++result_.betSwitches;
  const uint64_t now = game().GetBet();
  VisitBet(now);
  if (seen && now == to) {
    const std::string restored = StateDigest(to);
    if (restored != parked) {
      ++result_.betMismatches;
      NoteMismatch(fmt::format("back at bet {}", to), parked, restored);
    }
  }
  return true;
}

void SlotSimulation::VisitBet(uint64_t bet) {
  auto& visited = result_.betsVisited;
  auto at = std::lower_bound(visited.begin(), visited.end(), bet);
  if (at == visited.end() || *at != bet) visited.insert(at, bet);
}

bool SlotSimulation::Restart() {
  Drive& d = *drive_;
  SlotGame& g = game();
  const std::string before = StateDigest(0);
  // What the binding counted goes on in the run's figures.
  d.ledger.bets += active_->ledger().bets;
  d.ledger.wins += active_->ledger().wins;
  const HeadlessUiBinding::Counters& c = active_->counters();
  d.counters.freeGames += c.freeGames;
  d.counters.freeGameRetriggers += c.freeGameRetriggers;
  d.counters.respinGames += c.respinGames;
  d.counters.respinRounds += c.respinRounds;
  d.counters.respinCoins += c.respinCoins;
  d.counters.respinPay += c.respinPay;
  d.counters.levelUps += c.levelUps;
  CloseSpinSegment();
  CloseFreeSegment();
  if (setup_.full) {
    LeaveScreen();
  } else {
    active_ = nullptr;
    binding_.reset();
  }
  // Leaving saves; loading reads it all back from the data directory.
  g.Clear();
  if (!g.TryLoadGame(setup_.themeId) || !g._controller) {
    result_.error = setup_.themeId + " did not load again after a restart";
    return false;
  }
  g.UpdateBetLevel(false, false, true, false);
  if (setup_.full) {
    if (!EnterScreen()) return false;
  } else {
    binding_ = std::make_unique<HeadlessUiBinding>(g, nullptr);
    active_ = binding_.get();
  }
  ++result_.restarts;
  // The new binding's ledger starts again from 0.
  CloseFreeSegment(false);
  const std::string after = StateDigest(0);
  if (after != before) {
    ++result_.restartMismatches;
    NoteMismatch(fmt::format("restart {}", result_.restarts), before, after);
  }
  return true;
}

std::string SlotSimulation::StateDigest(uint64_t bet) const {
  const SlotGame& g = *SlotGame::Inst();
  std::string out;
  for (const auto& m : g._collects) {
    if (!m) continue;
    // Every bet's state alike, the live one filed under its bet: loading may
    // put the player on another bet (a risen bet floor), which loses nothing.
    std::map<uint64_t, SlotCollect::BetSnapshot> all(m->_betSnapshots.begin(), m->_betSnapshots.end());
    all[m->_currentBet] = SlotCollect::BetSnapshot{m->_collectCount, m->_completeCount, m->_grids};
    out += fmt::format("meter {}:", m->_type);
    for (const auto& [b, snap] : all) {
      if (bet != 0 && b != bet) continue;
      // A bet with nothing collected holds what no entry holds: loading onto a
      // risen bet floor adds one such, and loses nothing.
      const bool empty = snap.collectCount == 0 && snap.completeCount == 0 &&
                         std::find(snap.grids.begin(), snap.grids.end(), true) == snap.grids.end();
      if (empty) continue;
      std::string marks;
      for (bool x : snap.grids)
        marks.push_back(x ? '1' : '0');
      out +=
          fmt::format(" at {} count {} level {} grids {};", b, snap.collectCount, snap.completeCount, marks);
    }
    out += "\n";
  }
  if (g.gameTheme) g.gameTheme->AddStateDigest(out, bet);
  return out;
}

void SlotSimulation::NoteMismatch(const std::string& what, const std::string& before,
                                  const std::string& after) {
  if (result_.mismatchNotes.size() >= kMismatchNotes) return;
  // The first line that differs says enough.
  size_t at = 0;
  while (at < before.size() && at < after.size() && before[at] == after[at])
    ++at;
  auto line = [at](const std::string& t) {
    const size_t start = t.rfind('\n', at == 0 ? 0 : at - 1);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    return t.substr(from, t.find('\n', from) - from);
  };
  result_.mismatchNotes.push_back(fmt::format("{}: \"{}\" became \"{}\"", what, line(before), line(after)));
}

bool SlotSimulation::WatchStall(uint64_t events, bool spinning, int openWindows,
                                const std::string& unanswered) {
  Drive& d = *drive_;
  const bool tweens = tween::TweenClock::ui().HasActive() || tween::TweenClock::lib().HasActive();
  const bool moved = events != d.taps || spinning != d.spinning || openWindows != d.openWindows || tweens;
  d.taps = events;
  d.spinning = spinning;
  d.openWindows = openWindows;
  d.still = moved ? 0 : d.still + engine::FrameLoop::kFrameDt;
  if (setup_.stallSeconds <= 0 || d.still < setup_.stallSeconds) return true;
  std::string on = spinning ? "the spin (the reels or a theme hook never ended it)" : "nothing the bot knows";
  if (openWindows > 0) {
    const ui::Window* top = ui::Root::Inst().TopWindow();
    const std::string name = !top                                              ? std::string()
                             : top->content() && !top->content()->name.empty() ? top->content()->name
                                                                               : top->name;
    on = fmt::format("{} open window{} the bot cannot close{}", openWindows, openWindows == 1 ? "" : "s",
                     name.empty() ? std::string() : " (top: \"" + name + "\")");
  }
  if (!unanswered.empty()) on += ", after the UI message " + unanswered + " sent with no handler";
  result_.error =
      fmt::format("stalled round: nothing moved for {:.0f} virtual s, waiting on {}", d.still, on);
  return false;
}

void SlotSimulation::RetiredCounts(SlotSimulationResult& r) const {
  if (!drive_) return;
  const Drive& d = *drive_;
  if (r.drives) {
    // The engine's own features the theme has, beside what it publishes, with their shares.
    const SlotGame* g = SlotGame::Inst();
    if (g && g->_RESPIN >= 0) {
      FeatureStats::Feature& respin = r.features["respin game"];
      respin.counts[FeatureStats::kTriggers] = r.respinGames + d.counters.respinGames;
      respin.coins[FeatureStats::kWon] = r.respinPay + d.counters.respinPay;
    }
    if (g && !g->_freeGameList.empty()) {
      FeatureStats::Feature& free = r.features["free game"];
      free.counts[FeatureStats::kTriggers] = r.freeGames + d.counters.freeGames;
      num::BigInt freeWins = d.freeWins;
      if (d.inFreeSpin && active_) freeWins += active_->ledger().wins - d.segmentStart;
      free.coins[FeatureStats::kWon] = freeWins;
    }
  }
  r.bets += d.ledger.bets;
  r.wins += d.ledger.wins;
  r.freeGames += d.counters.freeGames;
  r.freeGameRetriggers += d.counters.freeGameRetriggers;
  r.respinGames += d.counters.respinGames;
  r.respinRounds += d.counters.respinRounds;
  r.respinCoins += d.counters.respinCoins;
  r.respinPay += d.counters.respinPay;
}

void SlotSimulationResult::MergeDrives(const SlotSimulationResult& o) {
  drives = drives || o.drives;
  if (forceFeature.empty()) forceFeature = o.forceFeature;
  forced += o.forced;
  betSwitches += o.betSwitches;
  for (uint64_t bet : o.betsVisited) {
    auto at = std::lower_bound(betsVisited.begin(), betsVisited.end(), bet);
    if (at == betsVisited.end() || *at != bet) betsVisited.insert(at, bet);
  }
  restarts += o.restarts;
  restartMismatches += o.restartMismatches;
  betMismatches += o.betMismatches;
  for (const std::string& note : o.mismatchNotes) {
    if (mismatchNotes.size() < kMismatchNotes) mismatchNotes.push_back(note);
  }
}
