/*
 * Loads and leaves themes from the console, prints a theme's data and tests that its saved record
 * survives a round trip. RunThemeDump first sets up what a load needs, in order: game controller,
 * asset package, storage root, bet ladder, audio catalog, the theme's own package. With the dump
 * flag it then describes the theme, clears the game so that the record is saved, loads it again
 * and compares the record's bytes. The probes at the end read the theme's state and what the
 * feature singletons still hold, so a script can check them after a load or a leave.
 */
#include "ThemeGame/Debug/ThemeCommands.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SlotCore/LegacyThemeAdapter/SlotGame.h"
#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotDB.h"
#include "ThemeGame/SlotBingoFeature/SlotCoinFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotStickyFeature.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotBet.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinController.h"
#include "ThemeGame/SlotReel/SlotSymbolController.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"
#include "platform/core/ByteWriter.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/World.h"
#include "platform/task/TaskHost.h"

namespace {

// Bet levels the dump lists.
constexpr size_t kLadderLevels = 10;
// The storage root a dump uses when nobody has logged in.
constexpr const char* kDumpUuid = "theme-dump";

std::string Join(const std::vector<int32_t>& v) {
  return fmt::format("{}", fmt::join(v, " "));
}

// A negative id means the theme has no such symbol and prints as "-"; 0 is a valid id and prints
// as a number.
std::string Special(int32_t id) {
  return id < 0 ? std::string("-") : std::to_string(id);
}

// Identifies a file by device and inode together, because an inode number is unique only within
// its device. Two paths or two moments with equal ids mean the same file.
struct FileId {
  dev_t device;
  ino_t inode;
  bool operator==(const FileId&) const = default;
};

// No value for an empty path or when stat fails, as it does for a file that was never saved.
std::optional<FileId> IdOf(const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

// The record's body with a fixed salt, so two saves of the same state compare equal.
core::Bytes RecordBytes(const SlotGame& game) {
  core::ByteWriter w;
  game.WriteRecord(w, 0);
  return w.bytes();
}

// A readable part of the record, for people. The verdict rests on RecordBytes, so a record can
// count as changed while this text stays the same.
std::string DescribeRecord(const SlotGame& game) {
  const SlotBet& bets = SlotBet::Inst();
  std::vector<std::string> jackpots;
  for (const auto& [name, jackpot] : game._jackpots)
    jackpots.push_back(fmt::format("{} {}", name, jackpot->_progressived));
  std::string out =
      fmt::format("  jackpots: {}\n",
                  jackpots.empty() ? std::string("none") : fmt::format("{}", fmt::join(jackpots, ", ")));
  out += fmt::format("  average bet {} over {} paid spins\n", bets._gameHistoryBet, bets._historyBetTime);
  // Meters are named by their index here, the same index the meter probes take.
  for (size_t i = 0; i < game._collects.size(); ++i) {
    const SlotCollect& c = *game._collects[i];
    out +=
        fmt::format("  meter {}: count {}, level {}, reward {}, {} bet snapshots, bet {}\n", i,
                    c._collectCount, c._completeCount, c._realReward, c._betSnapshots.size(), c._currentBet);
  }
  return out;
}

std::string Dump(SlotGame& game) {
  std::string out;
  // May be null for an id that is not registered; the dump then prints "?" as the type.
  const auto* type = SlotGameThemeRegister::GetThemeHandlerType(game.GetGameId());
  out += fmt::format("theme {} ({})\n", game.GetGameId(), type ? type->fullName : std::string("?"));
  out += fmt::format(
      "grid: {} columns x {} rows; wild {}, scatter {}, bonus {}, jackpot {}, respin {} (rate {})\n",
      game._col, game._row, Special(game._WILD), Special(game._SCATTER), Special(game._BONUS),
      Special(game._JACKPOT), Special(game._RESPIN), game._respinRate);
  out += fmt::format("outcome generator: {}\n", game._controller ? "from controller.json" : "none");

  out += fmt::format("paylines ({}), rows per column from the bottom:\n", game._payLines.size());
  // Each entry of a line is the row in one column, so "0 1 2 1 0" is a line that climbs two rows
  // and comes down again.
  for (size_t i = 0; i < game._payLines.size(); ++i)
    out += fmt::format("  {:>2}: {}\n", i, Join(game._payLines[i]));

  out += fmt::format("pay table ({} symbols), pays for runs of 2, 3, ...:\n", game._payTable.size());
  // The position in the list gives the run length, starting at 2: pays "0 5 20" mean nothing for
  // two, 5 for three and 20 for four.
  for (const auto& [symbol, pays] : game._payTable) {
    out += fmt::format("  {:>2}{}: {}\n", symbol, symbol == game._SCATTER ? " (scatter, x total bet)" : "",
                       Join(pays));
  }

  out += fmt::format("jackpots ({}):\n", game._jackpotList.size());
  // These are the configured jackpots; the progressive amounts kept in the record come from
  // _jackpots and are printed by DescribeRecord.
  for (const auto& j : game._jackpotList) {
    out += fmt::format(
        "  {}: {} bets, {}% of each bet, from bet level {}, {} symbols, rate {}, time {}s, shows {}\n",
        j->_name, j->_betTimes, j->_betPercent, j->_betLevel, j->_triggerCount, j->_rate, j->time,
        j->Coins());
  }

  out += fmt::format("free games ({}):\n", game._freeGameList.size());
  // An empty type prints as "-" so that the column is never blank.
  for (const auto& f : game._freeGameList) {
    out += fmt::format("  {}: type {}, {} scatters, {} spins, rate {}\n", f->_name,
                       f->_type.empty() ? std::string("-") : f->_type, f->_symbolCount, f->_bonusCount,
                       f->_rate);
  }

  out += fmt::format("meters ({}):\n", game._collects.size());
  for (const auto& c : game._collects) {
    out += fmt::format("  {}: symbol {}, target {} (+{} per cycle, top {}), reward {} ({})\n", c->_type,
                       c->_symbol, c->GetTargetCount(), c->_step, c->_topCount, c->_reward, c->GetReward_());
  }
  // Optional: the section is left out for a theme without a merge rule.
  if (game._mergeConfig) {
    out += fmt::format("merge rule: symbol {}, by column {}\n", game._mergeConfig->symbol,
                       game._mergeConfig->col);
  }

  const SlotBet& bets = SlotBet::Inst();
  // Keeps the loop inside the ladder when it is short: 4 levels show 4, 25 levels show 10.
  const size_t shown = std::min(kLadderLevels, bets._betLevels.size());
  out +=
      fmt::format("bet ladder (first {} of {} levels; max level {}, lowest selectable {}, current bet {}):\n",
                  shown, bets._betLevels.size(), bets.GetMaxBetLevel(), bets.GetMinBetLevel(), bets.GetBet());
  for (size_t i = 0; i < shown; ++i) {
    out += fmt::format("  {:>2}: from level {}, bet {}\n", i, bets._betLevels[i].first,
                       bets._betLevels[i].second);
  }
  return out;
}

}  // namespace

// With dump false it stops after the load. With dump true it also saves and reloads, so the
// theme's record file is rewritten, and on success the theme is left loaded.
debug::Result RunThemeDump(const std::string& themeId, bool dump) {
  engine::World* world = engine::World::Current();
  if (!world) return debug::Result::Fail("no world is running");
  // The steps below run frames of their own, which must not start inside another frame.
  if (world->stepping()) return debug::Result::Fail("cannot load a theme while a frame is being stepped");

  // Installs the slot game's handler only when no controller exists. If one does but is not a
  // ThemeGame controller, the next check reports it and does not replace it.
  if (!LegacySlot::SlotGame::Inst()) RegisterSlotGame::RegisterSlotGameHandler();
  SlotGame* game = SlotGame::Inst();
  if (!game) return debug::Result::Fail("the installed game controller is not the slot game");

  // Opening the package is a task that advances with frames, so frames are stepped here, at most
  // 600, until it is done. A package that is already open skips this.
  if (!AssetManager::defaultPackage()) {
    bool done = false;
    AssetManager::Instance()->sceneObject()->host().Start(AssetManager::Initialize(),
                                                          [&done] { done = true; });
    if (!engine::FrameLoop(*world).RunUntil([&done] { return done; }, 600))
      return debug::Result::Fail("the asset package did not open");
  }
  // Only an unset root is filled in, so a logged-in player's storage is kept. It must come before
  // the load, which works with the record stored there.
  if (SlotDB::RootDir().empty()) SlotDB::InitWithUUID(kDumpUuid);
  // Read once; a ladder that is already filled stays as it is.
  if (SlotBet::Inst()._betLevels.empty()) SlotBet::Inst().ReadConfig();

  // The audio component reads its catalog on its first frame; a package
  // registered before that would load no sounds for the whole visit.
  if (SlotAudio::Inst().customCatalog().empty()) engine::FrameLoop(*world).Step();
  AssetManager::AddPackageToUi(themeId);  // its sounds, as the game's loading page registers them
  if (!game->TryLoadGame(themeId)) return debug::Result::Fail(themeId + ": no theme of that id");
  // A plain load ends here, before anything is cleared or saved.
  if (!dump) return debug::Result::Ok("loaded " + themeId);

  std::string out = Dump(*game);
  // Taken before Clear, while the state that is about to be saved is still in memory.
  const core::Bytes before = RecordBytes(*game);
  const std::string beforeText = DescribeRecord(*game);
  // Leaving saves the record; loading again reads it back. A save replaces
  // the file by a rename, so a file that is still the same one was not saved.
  const std::optional<FileId> oldFile = IdOf(SlotDB::FilePath(themeId));
  game->Clear();
  const std::optional<FileId> newFile = IdOf(SlotDB::FilePath(themeId));
  // Two ways to fail: there is no file after leaving, or it is the very file from before, which
  // means nothing new was written.
  if (!newFile || newFile == oldFile)
    return debug::Result::Fail(
        fmt::format("{}: the record could not be saved under {}", themeId, SlotDB::RootDir()));
  // Loads the same theme from the record just written, so what is compared next has gone through
  // the file.
  if (!game->TryLoadGame(themeId)) return debug::Result::Fail(themeId + ": the reload failed");
  const core::Bytes after = RecordBytes(*game);
  out += fmt::format("record \"{}\" saved ({} bytes of body):\n{}", themeId, before.size(), beforeText);
  // The bodies are compared as written, both with salt 0. When they differ, the record is
  // described again, so it can be held against the text printed above it.
  if (before == after) {
    out += "reloaded: record unchanged\n";
  } else {
    out += "reloaded: record CHANGED:\n" + DescribeRecord(*game);
  }
  return debug::Result::Ok(out);
}

debug::Result RunThemeLeave() {
  SlotGame* game = SlotGame::Inst();
  if (!game || !game->IsThemeLoaded()) return debug::Result::Fail("no theme is loaded");
  // Copied before Clear, since the reply still needs the id once the theme is gone.
  const std::string themeId = game->GetGameId();
  // The lobby's way out: the theme's hook, the game screen's destroy, the lobby's load.
  game->GameToMianClearAction();
  // The order counts: the theme's hook runs while the theme is still loaded, then the game is
  // cleared, and the main load comes last.
  game->Clear();
  game->LoadMain();
  return debug::Result::Ok("left " + themeId);
}

void RegisterThemeProbes(debug::Console& console) {
  // Looks the controller up at each probe, since it may not exist yet when the probes are
  // registered.
  auto game = [] { return SlotGame::Inst(); };
  auto number = [](auto n) { return std::to_string(n); };
  console.RegisterProbe("theme.id", [game] {
    SlotGame* g = game();
    return g && g->IsThemeLoaded() ? g->GetGameId() : std::string("none");
  });
  console.RegisterProbe("theme.loaded", [game] {
    SlotGame* g = game();
    return std::string(g && g->IsThemeLoaded() ? "true" : "false");
  });
  // Asks only for a controller, not for a loaded theme, so it also shows meters that remain after
  // a theme was left.
  console.RegisterProbe("theme.meters",
                        [game, number] { return number(game() ? game()->_collects.size() : 0); });
  console.RegisterProbe("theme.jackpots",
                        [game, number] { return number(game() ? game()->_jackpots.size() : 0); });
  // Adds up both reel lists, so a theme with a second set counts all its reels.
  console.RegisterProbe("theme.reels", [game, number] {
    SlotGame* g = game();
    return number(g ? g->_reels.size() + g->_reels2.size() : 0);
  });
  console.RegisterProbe("sticky.count",
                        [number] { return number(SlotStickyFeature::Inst().stickySymbols.size()); });
  console.RegisterProbe("exclude.count",
                        [number] { return number(SlotExcludeFeature::Inst().symbols().size()); });
  // Prints the flags stored for the given symbol id, or 0 when the symbol is not in the map.
  console.RegisterArgProbe("exclude.flags", [number](std::string_view arg) {
    const auto& symbols = SlotExcludeFeature::Inst().symbols();
    auto it = symbols.find(std::stoi(std::string(arg)));
    return number(it == symbols.end() ? 0 : it->second);
  });
  console.RegisterProbe("coin.symbol", [number] { return number(SlotCoinFeature::Inst().sym); });
  // The table may be absent, which reads as 0, the same as an empty one.
  console.RegisterProbe("coin.table", [number] {
    const auto& weights = SlotCoinFeature::Inst().weights;
    return number(weights ? weights->size() : 0);
  });
  // Each listener that is set adds one, so the answer runs from 0 to 5; it tells how many are set
  // but not which.
  console.RegisterProbe("cells.listeners", [number] {
    const SlotSymbolController& c = SlotSymbolController::Inst();
    return number(int{static_cast<bool>(c._onStandListener)} + static_cast<bool>(c._onHitListener) +
                  static_cast<bool>(c._onClickableListener) + static_cast<bool>(c._onClickListener) +
                  static_cast<bool>(c._onClearListener));
  });
  console.RegisterProbe("effect.cells", [number] { return number(SlotEffect::Inst().slotCells.size()); });
  // Either 0 or 1, as there is a single listener to look at.
  console.RegisterProbe("effect.listeners", [number] {
    return number(int{static_cast<bool>(SlotEffect::Inst().filterationListener)});
  });
  console.RegisterProbe("respin.symbol", [number] { return number(SlotRespinMaster::Inst()._symbol); });
  console.RegisterProbe("respin.frames",
                        [number] { return number(SlotRespinMaster::Inst()._frames.size()); });
  console.RegisterProbe("spins.count", [number] { return number(SpinController::Inst().spinCount); });
}

// Registers the two theme commands and, through RegisterThemeProbes, the probes as well, so one
// call sets up everything here.
void RegisterThemeCommands(debug::Console& console) {
  console.Register("theme load", "THEME [--dump]: loads a theme; --dump lists its data and checks its record",
                   debug::ArgKind::Text, [](const debug::Arg& a) {
                     std::vector<std::string> words = debug::SplitWords(a.text);
                     std::string themeId;
                     bool dump = false;
                     // The flag may stand before or after the id: "--dump X" and "X --dump" mean
                     // the same. A second id is refused, not ignored.
                     for (const auto& w : words) {
                       if (w == "--dump") {
                         dump = true;
                       } else if (themeId.empty()) {
                         themeId = w;
                       } else {
                         return debug::Result::Fail("expects THEME [--dump]");
                       }
                     }
                     // Catches an empty line and a lone "--dump".
                     if (themeId.empty()) return debug::Result::Fail("expects THEME [--dump]");
                     return RunThemeDump(themeId, dump);
                   });
  console.Register("theme leave",
                   "leaves the loaded theme as the lobby does (its hook, the screen's destroy)",
                   debug::ArgKind::None, [](const debug::Arg&) { return RunThemeLeave(); });
  RegisterThemeProbes(console);
}
