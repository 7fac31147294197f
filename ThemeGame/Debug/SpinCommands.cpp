/*
 * Plays N paid spins of the loaded theme and adds them to running totals that the spin probes
 * read. Spin checks the world, the range, the theme and the player, then takes one of two paths: a
 * ScreenBot when the game screen has a live spin button, a HeadlessUiBinding otherwise. Both loops
 * work alike: note how many spins have ended, tap, step frames until idle, and check that the
 * number rose. The first spin that fails stops the run, and the reply still tells how many were
 * done.
 */
#include "ThemeGame/Debug/SpinCommands.h"

#include <fmt/format.h>

#include <string>

#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotShop/ShopCommands.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/ScreenBot.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/GameUI/SlotGameUIDownBar.h"
#include "ThemeGame/SlotGame/HeadlessUiBinding.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/core/Lazy.h"
#include "platform/debug/Console.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/World.h"
#include "platform/ui/Button.h"

namespace {

using debug::Result;

// A line long enough for a soak, short enough never to look hung.
constexpr int64_t kMaxSpins = 100000;
// Ten minutes of game time: the longest presentation ends well within it.
constexpr int kSpinMaxFrames = 60 * 60 * 10;

// Totals over all spin lines since the start of the process; nothing here sets them back.
struct SpinState {
  uint64_t count = 0;
  num::BigInt bets;  // every line's, from the spins' own records
  num::BigInt won;
};

SpinState& State() {
  return core::Lazy<SpinState>::Inst();
}

std::string Gold(const num::BigInt& v) {
  return SlotTools::FormatGold(v);
}

// The state, its button and the button's life are tested in that order, since each may be missing
// when no game screen is up.
bool ScreenShows() {
  const auto& state = SlotGameUI::Inst().downBar().spinState();
  return state && state->spinBtn && ui::Alive(state->spinBtn);
}

// On the game screen a player taps its spin button and answers what the spins
// bring (free-game wheels, feature windows, level-ups), as the simulator's bot.
Result SpinOnScreen(SlotGame& game, engine::World& world, int64_t spins) {
  // Used without a null check because Spin has already made sure that a player is logged in.
  SlotPlayer* player = SlotPlayer::Inst();
  ScreenBot bot(game, 1);
  engine::FrameLoop loop(world);
  const num::BigInt coinsBefore = player->GetGold();
  const uint64_t bet = game.GetBet();
  int64_t done = 0;
  std::string stop;
  // Steps frames and lets the bot act after each one until it is idle, or gives up after
  // kSpinMaxFrames. An idle bot costs no frame, and the last check covers a bot that became idle
  // on the final tick.
  auto settle = [&] {
    for (int i = 0; i < kSpinMaxFrames; ++i) {
      if (bot.idle()) return true;
      loop.Step();
      bot.Tick();
    }
    return bot.idle();
  };
  // A window left open or a spin under way is dealt with first, so it is not counted as one of
  // this line's spins.
  if (!settle()) return Result::Fail("the game screen is busy");
  for (; done < spins; ++done) {
    const uint64_t ended = bot.spinsEnded();
    if (!bot.Spin()) {
      stop = "the spin button is busy";
      break;
    }
    // A frame passes before settle, which would return at once if the bot still read as idle right
    // after the tap.
    loop.Step();
    if (!settle()) {
      stop = "a spin did not end within ten minutes of game time";
      break;
    }
    // Idle again with no spin ended means the tap started nothing; a balance below the bet gives
    // the reason.
    if (bot.spinsEnded() == ended) {
      stop = player->GetGold() < num::BigInt(game.GetBet()) ? "out of coins" : "the spin did not start";
      break;
    }
  }
  // Every break comes before the loop's increment, so done counts finished spins only. If 5 are
  // asked for and the coins run out at the fourth tap, it is 3, and those 3 count although the
  // line fails. Bets and wins are summed on the headless path only, from its ledger.
  State().count += static_cast<uint64_t>(done);
  const std::string summary =
      fmt::format("{} spins of {} on its screen at bet {}: coins {} -> {}", done, game.GetGameId(),
                  Gold(num::BigInt(bet)), Gold(coinsBefore), Gold(player->GetGold()));
  if (!stop.empty()) return Result::Fail(fmt::format("{} after {}", stop, summary));
  return Result::Ok(summary);
}

Result Spin(const debug::Arg& a) {
  engine::World* world = engine::World::Current();
  if (!world) return Result::Fail("no world is running");
  // The spin loops step frames themselves, which must not happen inside a frame already being
  // stepped.
  if (world->stepping()) return Result::Fail("cannot spin while a frame is being stepped");
  if (a.integer < 1 || a.integer > kMaxSpins)
    return Result::Fail(fmt::format("expects N from 1 to {}", kMaxSpins));
  SlotGame* game = SlotGame::Inst();
  if (!game || !game->IsThemeLoaded()) return Result::Fail("no theme is loaded (theme load THEME)");
  // Logs in before the player is fetched, as both paths read the balance through that pointer.
  ShopConsoleLogin();
  SlotPlayer* player = SlotPlayer::Inst();
  if (!player) return Result::Fail("no player could log in");
  if (ScreenShows()) return SpinOnScreen(*game, *world, a.integer);

  HeadlessUiBinding binding(*game, world);
  engine::FrameLoop loop(*world);
  const num::BigInt coinsBefore = player->GetGold();
  // Read before the first tap, so that the differences below hold this line's bets and wins only.
  const num::BigInt betsBefore = binding.ledger().bets;
  const num::BigInt winsBefore = binding.ledger().wins;
  const uint64_t bet = game->GetBet();
  int64_t done = 0;
  std::string stop;
  for (; done < a.integer; ++done) {
    const uint64_t ended = binding.spinsEnded();
    if (!binding.Tap()) {
      stop = "the spin button is busy";
      break;
    }
    binding.Pump();
    // A frame per spin at least, so its delayed calls come due.
    loop.Step();
    // The wait is skipped when the single frame above was enough; otherwise frames run until the
    // binding is idle or the limit is reached.
    if (!binding.idle() && !loop.RunUntil([&binding] { return binding.idle(); }, kSpinMaxFrames)) {
      stop = "a spin did not end within ten minutes of game time";
      break;
    }
    // The same test as on the screen: no new ended spin means the tap did not lead to one.
    if (binding.spinsEnded() == ended) {
      stop = binding.outOfCoins() ? "out of coins" : "the spin did not start";
      break;
    }
  }
  // Added before the failure check, so spins finished ahead of a stop still reach the probes.
  SpinState& state = State();
  state.count += static_cast<uint64_t>(done);
  state.bets += binding.ledger().bets - betsBefore;
  state.won += binding.ledger().wins - winsBefore;
  const std::string summary =
      fmt::format("{} spins of {} at bet {}: coins {} -> {} (bets {}, wins {})", done, game->GetGameId(),
                  Gold(num::BigInt(bet)), Gold(coinsBefore), Gold(player->GetGold()),
                  Gold(binding.ledger().bets - betsBefore), Gold(binding.ledger().wins - winsBefore));
  if (!stop.empty()) return Result::Fail(fmt::format("{} after {}", stop, summary));
  return Result::Ok(summary);
}

}  // namespace

void RegisterSpinCommands(debug::Console& console) {
  console.Register("spin", "N: N paid spins of the loaded theme on the headless spin button",
                   debug::ArgKind::Int, Spin);
  // Read when asked and valid before any spin: the state then holds its zero defaults.
  console.RegisterProbe("spin.count", [] { return std::to_string(State().count); });
  console.RegisterProbe("spin.bets", [] { return State().bets.ToString(); });
  console.RegisterProbe("spin.won", [] { return State().won.ToString(); });
}
