/*
 * Plans a coin respin feature in advance and then plays it out one step at a time. MakePlan draws
 * the reward, the coin cells and a queue of steps; Apply takes one step from that queue and
 * reports its coins. StartRespinFeature writes those coins into the game, installs the handler for
 * the step's end and rolls the feature reels, and the handler either completes the feature or
 * starts the next step. BuildBoard has to run beforehand for there to be reels to roll, and
 * ShowCounter follows the hits and misses.
 */
#include "ThemeGame/Themes/Themes/ThemeMinerTreasure/StartRespinController.h"

#include <algorithm>
#include <utility>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/SlotCollect.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/ui/Component.h"
#include "platform/ui/SkeletonLoader.h"

// ---- planning ----

void StartRespinController::MakePlan(Plan& plan, const Rules& rules, int32_t target, uint64_t historyBet) {
  // With keepRecords the icons of an earlier plan stay, and just the cells drawn this time get new
  // coins; otherwise the board starts empty.
  if (!rules.keepRecords) {
    plan.icons.assign(kCells, Icon{});
    plan.reward = 0;
  }
  plan.icons.resize(kCells);
  plan.frames.clear();
  // A history bet of 0 would divide by zero; it plans as 1.
  const uint64_t hb = std::max<uint64_t>(historyBet, 1);
  const float t = static_cast<float>(std::max(target, 0));
  // The reward in bets is b times the target plus a random share of up to a times the target. With
  // the miner's 0.1 and 0.06, a target of 50 gives 5 to 8 bets, or 500 to 800 at a history bet of
  // 100.
  const float inBets = SlotRandom::GetSlotRandom(0.0f, rules.a * t) + rules.b * t;
  plan.reward = static_cast<uint64_t>(inBets * static_cast<float>(hb));

  const int64_t m =
      std::max<int64_t>(std::min<int64_t>(static_cast<int64_t>(plan.reward / hb), kMaxCells), rules.capFloor);
  const int least = std::clamp(rules.least, 1, kMaxCells);
  // The number of coins lies between least and m. For the miner, a reward of 650 at a history bet
  // of 100 is 6 bets, which capFloor raises to 13, so n runs from 8 towards 13, within kMaxCells.
  // Should m fall below least, the span is 0 and n is least.
  const int span = static_cast<int>(std::max<int64_t>(m - least, 0));
  const int n = std::min(least + static_cast<int>(SlotRandom::GetSlotRandom(0.0f, static_cast<float>(span))),
                         kMaxCells);
  const std::vector<uint16_t> cells = SlotTools::RandomIdx(kCells, static_cast<uint16_t>(n));

  // Spent in half bets; below a history bet of 2 half a bet would be 0 and
  // the rest would never run out, so a coin is then worth 1.
  const uint64_t half = std::max<uint64_t>(hb / 2, 1);
  for (uint16_t cell : cells)
    plan.icons[cell].coin = half;
  // Each drawn cell already holds one half bet, and the remainder goes out in halves to random
  // drawn cells. With a reward of 650, halves of 50 and 10 cells, 150 is left, so three more
  // halves are dealt and one cell may get several.
  auto rest = static_cast<int64_t>(plan.reward) - static_cast<int64_t>(half) * static_cast<int64_t>(n);
  while (rest >= 1 && !cells.empty()) {
    const uint16_t cell = cells[static_cast<size_t>(SlotRandom::GetSlotRandom(0, n - 1))];
    plan.icons[cell].coin += half;
    rest -= static_cast<int64_t>(half);
  }

  // Steps from the end of the draw order, each after 0-2 empty steps.
  size_t left = cells.size();
  while (left > 0) {
    const int empties = SlotRandom::GetSlotRandom(0, 2);
    for (int e = 0; e < empties; ++e)
      plan.frames.emplace_back();
    // A step brings two coins when the draw gives 5, otherwise one, and never more than are left.
    // As left counts down, each drawn cell lands in exactly one step.
    const size_t size = std::min<size_t>(SlotRandom::GetSlotRandom(0, 5) == 5 ? 2 : 1, left);
    Frame step;
    for (size_t k = 0; k < size; ++k)
      step.icons.push_back(cells[--left]);
    plan.frames.push_back(std::move(step));
  }
  // The counter's 3, 2, 1 after the last coin.
  for (int e = 0; e < 3; ++e)
    plan.frames.emplace_back();
}

// An empty queue means that no feature is under way, so the first call plans one. Each call uses
// up one step, and true marks the last; calling again after that plans a new feature.
bool StartRespinController::Apply(Plan& plan, const Rules& rules, int32_t target, uint64_t historyBet,
                                  const Listener& listener) {
  if (plan.frames.empty()) MakePlan(plan, rules, target, historyBet);
  Frame step = std::move(plan.frames.front());
  plan.frames.pop_front();
  for (uint16_t cell : step.icons) {
    if (listener) listener(cell, cell < plan.icons.size() ? plan.icons[cell].coin : 0);
  }
  return plan.frames.empty();
}

// A hit puts the counter back to kCounter. A miss lowers it and tells whether it is still drawn,
// judged by the value before the miss: with hideAtOrBelow 1, going from 3 to 2 and from 2 to 1 is
// drawn, and from 1 to 0 is hidden.
bool StartRespinController::CountStep(int& counter, int hitCount, int hideAtOrBelow) {
  if (hitCount > 0) {
    counter = kCounter;
    return true;
  }
  const int old = counter--;
  return old > hideAtOrBelow;
}

// ---- the miner's planner ----

StartRespinController::RespinController& StartRespinController::RespinController::Inst() {
  return core::Lazy<RespinController>::Inst();
}

bool StartRespinController::RespinController::Apply(const SlotCollect& collect, const Listener& listener) {
  return StartRespinController::Apply(plan, MinerRules(), collect.GetTargetCount(), SlotTools::HistoryBet(),
                                      listener);
}

const StartRespinController::Rules& StartRespinController::MinerRules() {
  static const Rules rules = [] {
    Rules r;
    r.a = 0.06f;
    r.b = 0.1f;
    r.least = 8;
    r.capFloor = 13;
    r.coinSymbol = 8;
    r.keepRecords = true;
    r.counterAnims = {"spins_1", "spins_2", "spins_3"};
    r.hideAtOrBelow = 1;
    r.skeletonScale = 1.3f;
    return r;
  }();
  return rules;
}

// ---- the step loop ----

namespace {

// One step's board and hit count, shared because the handler reads the count after this call has
// returned. Cells without a new coin stay 0.
struct StepContext {
  std::vector<uint16_t> resultSymbols = std::vector<uint16_t>(StartRespinController::kCells, 0);
  int hitCount = 0;
};

}  // namespace

StartRespinController::StartRespinController(Rules rules, Source source)
    : rules_(std::move(rules)), source_(std::move(source)) {}

void StartRespinController::StartRespinFeature(std::shared_ptr<StartRespinController> self,
                                               std::shared_ptr<SlotCollect> collect,
                                               StepSetter respinHandlerSetter,
                                               std::function<void(uint64_t)> completeListener,
                                               std::function<void(int)> hitListener) {
  SlotGame* game = SlotGame::Inst();
  // The complete listener is called even here, with the planner's reward if there is one, so that
  // the caller is not left waiting.
  if (!self || !collect || !game || !self->source_.apply) {
    core::Log::Error("StartRespinController: a feature step without its game, meter or planner; it ends");
    if (completeListener) completeListener(self && self->source_.reward ? self->source_.reward() : 0);
    return;
  }
  auto ctx = std::make_shared<StepContext>();
  const uint16_t coinSymbol = self->rules_.coinSymbol;
  // Whether this is the last step is known before the reels move, but it is acted on in the
  // handler, after they have stopped.
  const bool done = self->source_.apply(*collect, [game, ctx, coinSymbol](uint16_t cell, uint64_t coin) {
    if (cell >= ctx->resultSymbols.size()) return;
    ctx->resultSymbols[cell] = coinSymbol;
    game->_coins[cell] = coin;
    game->_occupiedCells[cell] = true;
    ++ctx->hitCount;
  });
  if (game->_controller) game->_controller->RandomSymbols(kRows, ctx->resultSymbols);

  auto step = [self, collect, respinHandlerSetter, completeListener, hitListener, done, ctx] {
    SlotGame* g = SlotGame::Inst();
    if (done) {
      if (g) {
        // The feature's coins and occupied cells are removed before the complete listener runs, so
        // that they do not carry over to what follows.
        for (uint16_t cell = 0; cell < kCells; ++cell)
          g->_coins.erase(cell);
        g->_occupiedCells.clear();
      }
      if (completeListener) completeListener(self->source_.reward ? self->source_.reward() : 0);
      return;
    }
    if (hitListener) hitListener(ctx->hitCount);
    StartRespinFeature(self, collect, respinHandlerSetter, completeListener, hitListener);
  };
  // Installed before anything rolls, because the end of the step is reported through OnReelDone
  // and needs its handler in place by then.
  if (respinHandlerSetter) respinHandlerSetter(step);

  std::vector<std::shared_ptr<SlotReel>> reels;
  for (const auto& reel : game->_featureReels) {
    if (reel) reels.push_back(reel);
  }
  if (reels.empty()) {
    // No board to roll (headless, or a package without feature reels): the
    // step ends on the next frame as if its reels had stopped.
    SlotTools::LaterCall(0, [] {
      if (SlotGame* g = SlotGame::Inst()) g->OnReelDone();
    });
    return;
  }
  for (size_t i = 0; i < reels.size(); ++i) {
    // The column comes from the reel itself and not from i, since BuildBoard skips missing reels
    // and the list may have gaps. Cells run row by row: with five columns, column 2 of row 1 is
    // cell 7.
    const int column = std::clamp(reels[i]->GetReelIdx(), 0, kColumns - 1);
    std::vector<uint16_t> syms;
    syms.reserve(kRows);
    for (int row = 0; row < kRows; ++row)
      syms.push_back(ctx->resultSymbols[static_cast<size_t>(column + kColumns * row)]);
    SlotReel::Action stopped;
    // Just the last reel in the list carries the callback, so OnReelDone is called once for the
    // step and not once per reel.
    if (i + 1 == reels.size()) {
      stopped = [] {
        if (SlotGame* g = SlotGame::Inst()) g->OnReelDone();
      };
    }
    reels[i]->Roll(syms, std::move(stopped), false);
  }
}

// ---- the board ----

void StartRespinController::BuildBoard(const std::shared_ptr<ui::Component>& gameView) {
  SlotGame* game = SlotGame::Inst();
  if (!game || !gameView) return;
  game->_featureReels.clear();
  const int columns = std::max(game->_col, 1);
  for (int i = 0; i < columns; ++i) {
    const std::string name = "feature_r" + std::to_string(i + 1);
    auto reel = gameView->Child<ui::Component>(name);
    if (!reel) {
      core::Log::Errorf("StartRespinController: {} has no feature reel \"{}\"", game->_gameId(), name);
      continue;
    }
    game->_featureReels.push_back(std::make_shared<SlotReel>(reel, i, static_cast<uint16_t>(kRows),
                                                             static_cast<uint16_t>(columns), false));
  }
  // The old effect is disposed before its replacement is built on the new reels.
  if (game->_featureEffect) game->_featureEffect->Dispose();
  game->_featureEffect = std::make_shared<SlotEffect>();
  game->_featureEffect->Init(gameView->Child<ui::Component>("effect_feature"), game->_featureReels,
                             game->_effectDef, kRows, columns);
}

void StartRespinController::PlayCounter(const std::shared_ptr<ui::SkeletonLoader>& gameMode,
                                        const Rules& rules, int left) {
  if (!gameMode || left < 1 || left > kCounter) return;
  gameMode->SetVisible(true);
  // The names run from the full counter down: with kCounter 3, left 3 plays the first, 2 the
  // second and 1 the third. The range check above keeps the index within them.
  SkeletonLoaderExtend::SafelyPlayOnce(gameMode, rules.counterAnims[static_cast<size_t>(kCounter - left)]);
}

// Lets CountStep move the counter and then shows the outcome: a hit plays the reset sound, if one
// is set, and leaves the skeleton as it is, while a miss plays the lowered number or hides the
// skeleton.
void StartRespinController::ShowCounter(const std::shared_ptr<ui::SkeletonLoader>& gameMode,
                                        const Rules& rules, int& counter, int hitCount) {
  const bool drawn = CountStep(counter, hitCount, rules.hideAtOrBelow);
  if (hitCount > 0) {
    if (!rules.resetSound.empty()) SlotAudio::Inst().PlaySoundLong(rules.resetSound);
    return;
  }
  if (!drawn) {
    if (gameMode) gameMode->SetVisible(false);
    return;
  }
  PlayCounter(gameMode, rules, counter);
}
