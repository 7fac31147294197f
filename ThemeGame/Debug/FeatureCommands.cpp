/*
 * Registers console lines and probes that step the bet, force a feature, and read what the loaded
 * theme's meters and bingo card hold for each bet. The central piece is Describe, which gathers
 * the bets known to the meters, the card and the card files and renders them as text. "feature
 * remember" writes that text to a file, and the feature.restored probe builds it again and
 * compares the two byte for byte. Commands go through Loaded, so they fail without a theme, while
 * most probes answer "none", "no" or "0" in that case.
 */
#include "ThemeGame/Debug/FeatureCommands.h"

#include <fmt/format.h>

#include <cstdlib>
#include <set>
#include <string>

#include "SlotCore/SlotCore/SlotDB.h"
#include "ThemeGame/SlotBingoFeature/SlotBingoFeature.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameTheme.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/ByteReader.h"
#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/debug/Console.h"

namespace {

using debug::Result;

// Null both when there is no game controller and when it has no theme loaded, so callers need a
// single check.
SlotGame* Loaded() {
  SlotGame* game = SlotGame::Inst();
  return game && game->IsThemeLoaded() ? game : nullptr;
}

// The text is part of what feature.restored compares, so a field left out here is not checked, and
// a changed format makes files kept earlier differ. A grid with value 3 and target 5 prints as
// "3/5 ", and a jackpot name follows a colon before the space.
std::string CardText(const SlotBingoFeature::Card& c) {
  std::string out;
  for (const BingoGrid& g : c.grids)
    out += fmt::format("{}/{}{} ", g.value, g.target, g.jackpot.empty() ? "" : ":" + g.jackpot);
  out += fmt::format("| active {} | held {} | lines {} | extra {} | level {}", fmt::join(c.activedCells, ","),
                     fmt::join(c.selectedCells, ","), fmt::join(c.selectedLines, ","),
                     fmt::join(c.extraCells, ","), c.betLevel);
  return out;
}

// The card a bet's file holds, or "none".
std::string CardFile(const std::string& gameId, uint64_t bet) {
  // Game id "abc" at bet 500 gives "abc_500sbgf"; CardBets takes the same pattern apart, so the
  // two must change together.
  const std::string name = gameId + "_" + std::to_string(bet) + "sbgf";
  if (!SlotDB::IsFileExist(name)) return "none";
  SlotBingoFeature::Card c;
  // Stays false unless the callback runs and ReadBody accepts the body, so a file that exists but
  // gives no card reads "unreadable" and not "none".
  bool good = false;
  SlotDB::ReadDB(name, [&](core::ByteReader& r, int32_t, int32_t salt) {
    good = SlotBingoFeature::ReadBody(r, salt, 5, 5, c);
  });
  return good ? CardText(c) : "unreadable";
}

// The bets whose card has a file.
std::set<uint64_t> CardBets(const std::string& gameId) {
  // A set keeps the bets sorted and free of duplicates, whatever order the directory listing has.
  std::set<uint64_t> bets;
  const std::string prefix = gameId + "_";
  for (const std::string& name : core::Files::List(SlotDB::RootDir())) {
    // At least one character must stand between prefix and suffix: for prefix "abc_", "abc_sbgf"
    // has 8 characters and is skipped, "abc_5sbgf" has 9 and goes on. The length test also comes
    // first so that size() - 4 cannot wrap below zero.
    if (name.rfind(prefix, 0) != 0 || name.size() <= prefix.size() + 4 ||
        name.substr(name.size() - 4) != "sbgf")
      continue;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    // Digits only, which keeps out a game whose id extends this one: for "abc", the file
    // "abc_x_5sbgf" leaves "x_5" and is dropped.
    if (digits.find_first_not_of("0123456789") == std::string::npos && !digits.empty())
      bets.insert(std::stoull(digits));
  }
  return bets;
}

// Every bet's meters and card as text: the live state for the bet each holds
// now, the parked one (or the file) for the others.
std::string Describe(SlotGame& game) {
  const std::string& id = game._gameId();
  SlotBingoFeature& card = SlotBingoFeature::Inst();
  const bool hasCard = game._hasBingoFeature && card.attached();
  // Bets come from every meter and from the card, in ascending order, so the same state gives the
  // same text each time. With meter A at bet 100 holding a snapshot for 200, and meter B at 100
  // with none, both bets are listed and B reads "none" under 200.
  std::set<uint64_t> bets;
  for (const auto& m : game._collects) {
    bets.insert(m->_currentBet);
    for (const auto& [bet, s] : m->_betSnapshots)
      bets.insert(bet);
  }
  if (hasCard) {
    bets.insert(card._currentBet);
    for (uint64_t bet : CardBets(id))
      bets.insert(bet);
  }
  std::string out;
  for (uint64_t bet : bets) {
    out += fmt::format("bet {}\n", bet);
    for (const auto& m : game._collects) {
      // The live values win over a snapshot of the same bet, which may be older.
      if (bet == m->_currentBet) {
        out += fmt::format("  meter {}: {} at level {}\n", m->_type, m->_collectCount, m->_completeCount);
      } else if (auto it = m->_betSnapshots.find(bet); it != m->_betSnapshots.end()) {
        out += fmt::format("  meter {}: {} at level {}\n", m->_type, it->second.collectCount,
                           it->second.completeCount);
      } else {
        out += fmt::format("  meter {}: none\n", m->_type);
      }
    }
    // The card of the current bet is read from memory; the others are read from their files.
    if (hasCard)
      out += "  card " + (bet == card._currentBet ? CardText(card.card()) : CardFile(id, bet)) + "\n";
  }
  return out;
}

// One file per game id, so each "feature remember" replaces what the last one kept for that game.
std::string RememberPath(const std::string& gameId) {
  return core::Paths::DataDir() + "/" + gameId + ".features.txt";
}

Result Bet(const debug::Arg& a) {
  SlotGame* game = Loaded();
  if (!game) return Result::Fail("no theme is loaded (theme load THEME)");
  // Needed because the call below only tests for "up"; without this check any other word would
  // count as down.
  if (a.text != "up" && a.text != "down") return Result::Fail("expects up or down");
  const uint64_t before = game->GetBet();
  game->UpdateBetLevel(a.text == "up", false, false, true);
  // The bet is read again after the call, so a step that changes nothing still succeeds and shows
  // the same number twice.
  return Result::Ok(fmt::format("bet {} -> {}", before, game->GetBet()));
}

// Turns a probe's argument into an index into _collects, or -1 when it is empty, holds a non-digit
// (a minus sign too) or lies past the end. With three meters "2" gives 2 and "3" gives -1.
int MeterIndex(std::string_view arg, SlotGame& game) {
  const std::string s(arg);
  if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos) return -1;
  const int i = std::stoi(s);
  return i < static_cast<int>(game._collects.size()) ? i : -1;
}

}  // namespace

void RegisterFeatureCommands(debug::Console& console) {
  console.Register("bet", "up | down: the bet control's plus or minus", debug::ArgKind::Text, Bet);
  console.Register(
      "feature force", "KIND[:TYPE]: the loaded theme's own forcing, as simulate's --force-feature",
      debug::ArgKind::Text, [](const debug::Arg& a) {
        SlotGame* game = Loaded();
        if (!game || !game->gameTheme) return Result::Fail("no theme is loaded");
        // Only the first colon splits: "a:b:c" gives kind "a" and type "b:c". Without a colon the
        // whole text is the kind and the type is empty.
        const size_t colon = a.text.find(':');
        const std::string kind = a.text.substr(0, colon);
        const std::string type = colon == std::string::npos ? std::string() : a.text.substr(colon + 1);
        if (!game->gameTheme->ForceFeature(kind, type))
          return Result::Fail(game->_gameId() + " cannot force " + a.text);
        return Result::Ok("forced " + a.text + " on the next paid spin");
      });
  console.Register("feature remember",
                   "keeps every bet's meters and card of the loaded theme for a later run",
                   debug::ArgKind::None, [](const debug::Arg&) {
                     SlotGame* game = Loaded();
                     if (!game) return Result::Fail("no theme is loaded");
                     // The same text goes to the file and back to the console, so the reply shows
                     // exactly what a later run is compared with.
                     const std::string text = Describe(*game);
                     if (!core::AtomicWrite(RememberPath(game->_gameId()), text))
                       return Result::Fail("cannot write " + RememberPath(game->_gameId()));
                     return Result::Ok(text);
                   });
  console.RegisterProbe("feature.restored", [] {
    SlotGame* game = Loaded();
    if (!game) return std::string("no");
    const auto kept = core::Files::ReadAll(RememberPath(game->_gameId()));
    // With nothing kept, only a first run (variable unset or "1") answers "first". A run numbered
    // 2 or higher answers "no", since an earlier run was expected to leave a file.
    if (!kept) {
      const char* run = std::getenv("SLOTGAME_SCRIPT_RUN");
      return std::string(!run || std::string(run) == "1" ? "first" : "no");
    }
    const std::string now = Describe(*game);
    if (std::string(kept->begin(), kept->end()) == now) return std::string("yes");
    // Both texts are logged in full so that the differing line can be found.
    core::Log::Errorf("feature.restored: kept\n{}now\n{}", std::string(kept->begin(), kept->end()), now);
    return std::string("no");
  });
  // Shared body of the meter probes: finds the meter by index and prints what pick returns, or
  // "none" without a theme or a valid index. The probes capture it by value because they outlive
  // this function.
  auto meter = [](std::string_view arg, auto pick) {
    SlotGame* game = Loaded();
    const int i = game ? MeterIndex(arg, *game) : -1;
    return i < 0 ? std::string("none") : std::to_string(pick(*game->_collects[static_cast<size_t>(i)]));
  };
  console.RegisterArgProbe("meter.count", [meter](std::string_view a) {
    return meter(a, [](const SlotCollect& m) { return m._collectCount; });
  });
  console.RegisterArgProbe("meter.level", [meter](std::string_view a) {
    return meter(a, [](const SlotCollect& m) { return m._completeCount; });
  });
  console.RegisterArgProbe("meter.bets", [meter](std::string_view a) {
    return meter(a, [](const SlotCollect& m) {
      // The set counts a bet once even when it is both current and in a snapshot, and bet 0 is
      // left out. Current bet 100 with snapshots for 0, 100 and 200 gives 2.
      std::set<uint64_t> bets{m._currentBet};
      for (const auto& [bet, s] : m._betSnapshots)
        bets.insert(bet);
      bets.erase(0);
      return bets.size();
    });
  });
  console.RegisterProbe("card.bet", [] { return std::to_string(SlotBingoFeature::Inst()._currentBet); });
  console.RegisterProbe("card.active",
                        [] { return std::to_string(SlotBingoFeature::Inst().activedCells.size()); });
  console.RegisterProbe("card.complete",
                        [] { return std::string(SlotBingoFeature::Inst().IsComplete() ? "true" : "false"); });
  // Counts files, not cards in memory: the current bet's card adds to it only once it has a file.
  console.RegisterProbe("card.files", [] {
    SlotGame* game = Loaded();
    return game ? std::to_string(CardBets(game->_gameId()).size()) : std::string("0");
  });
}
