// Index: [SECTION] construction · [SECTION] roll and quick stop ·
// [SECTION] per-frame step and completion · [SECTION] symbols ·
// [SECTION] anticipation effect · [SECTION] accessors

#include "ThemeGame/SlotReel/SlotReel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "SlotCore/SlotCore/Assets/AssetManager.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotBingoFeature/SlotClimbFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotCoinFeature.h"
#include "ThemeGame/SlotBingoFeature/SlotExcludeFeature.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/Target/TargetController.h"
#include "ThemeGame/SlotReel/SlotSymbolController.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "platform/core/Log.h"
#include "platform/fx/Particle.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Component.h"
#include "platform/ui/Graph.h"
#include "platform/ui/SkeletonLoader.h"
#include "platform/ui/TextField.h"

namespace {

// The last 0.2 s of every roll and quick stop are the settle.
constexpr double kSettle = 0.2;
// A held completion (a stand listener claimed a cell) waits this long.
constexpr double kHeldCompletion = 0.3;

// std::fmod(x, span), to the bit, for every cell of every frame of a roll:
// with a quotient below 2^24 the quotient's floor in double is off by at most
// one and the rest is exact, so the correction gives fmod's exact result.
float WrapInto(float x, float span) {
  // The negated comparisons also catch NaN. Whatever the shortcut does not cover, such as a
  // negative x or a span of 0, gets fmod's own answer.
  if (!(x >= 0) || !(span > 0) || !std::isfinite(x) || !std::isfinite(span)) return std::fmod(x, span);
  // For x = 650 and span = 200, q is 3 and r is 50. A q below 2^24 times a 24-bit float span fits
  // a double's 53 bits, so the product is not rounded.
  const double q = std::floor(static_cast<double>(x) / span);
  if (q >= 16777216.0) return std::fmod(x, span);
  double r = static_cast<double>(x) - q * span;
  if (r < 0) {
    r += span;
  } else if (r >= span) {
    r -= span;
  }
  return static_cast<float>(r);
}

// WrapInto without its division: `laps` is the quotient of the node's last
// frame, which a roll moves by at most one. From there the rest is exact (see
// above), so once it falls in [0, span) it is fmod's result to the bit.
float WrapFrom(float x, float span, int32_t& laps) {
  constexpr int32_t kMaxLaps = 1 << 24;
  if (x >= 0 && span > 0 && std::isfinite(x) && std::isfinite(span) && laps >= 0 && laps < kMaxLaps) {
    int32_t q = laps;
    double r = static_cast<double>(x) - static_cast<double>(q) * span;
    // With span 100 and laps 2, x = 315 leaves 115; one correction gives 15 and laps 3. A value
    // that moved back, such as x = 195, leaves -5 and drops to the division below, which gives 95
    // and laps 1.
    for (int fix = 0; fix < 2 && r >= span; ++fix) {
      r -= span;
      ++q;
    }
    if (r >= 0 && r < span && q < kMaxLaps) {
      laps = q;
      return static_cast<float>(r);
    }
  }
  const float r = WrapInto(x, span);
  // The cap keeps the cast within int32_t. A stored 2^24 also fails the test at the top, so such a
  // node goes on using WrapInto.
  laps = x >= 0 && span > 0 && std::isfinite(x) && std::isfinite(span)
             ? static_cast<int32_t>(std::min(std::floor(static_cast<double>(x) / span), 16777216.0))
             : 0;
  return r;
}

SlotGameTheme<>* Theme() {
  SlotGame* game = SlotGame::Inst();
  return game ? game->gameTheme.get() : nullptr;
}

bool Holds(const std::vector<uint16_t>& syms, int32_t symbol) {
  // A negative id matches nothing. Without the test, -1 would be cast to 65535 and could match a
  // real entry.
  return symbol >= 0 && std::find(syms.begin(), syms.end(), static_cast<uint16_t>(symbol)) != syms.end();
}

void PlaySound(const char* name) {
  SlotAudio::Inst().PlaySound(name);
}

}  // namespace

// ---- [SECTION] construction ----

SlotReel::SlotReel(ui::Ptr<ui::Component> reel, int reelIdx_, uint16_t row_, uint16_t col_,
                   bool spectialSetSymbol)
    : root(reel),
      symCount(static_cast<uint16_t>(row_ + 1)),
      row(row_),
      col(col_),
      rootComp(reel),
      reelIdx(reelIdx_) {
  // The theme is looked up at each call, not captured, so the column may be built before the theme
  // is there; until then this listener sets nothing. It is chosen before the nodes are made
  // because the loop below already draws through Setter.
  if (spectialSetSymbol) {
    setSymbolListener = [](SymbolNode& n, uint16_t sym, uint16_t idx, bool end) {
      if (SlotGameTheme<>* theme = Theme()) theme->SetSymbol(n, sym, idx, end);
    };
  } else {
    ResetSymbolListener();
  }
  if (!rootComp) {
    core::Log::Errorf("SlotReel {}: no reel component", reelIdx);
    return;
  }

  std::vector<ui::Ptr<ui::Object>> children;
  // Looks for at least five cells even in a shorter column, each as "n1" or plain "1". Surplus
  // cells are dropped after sorting, so that the right ones go.
  const int wanted = std::max(row + 1, 5);
  for (int i = 1; i <= wanted; ++i) {
    auto child = rootComp->FindChild("n" + std::to_string(i));
    if (!child) child = rootComp->FindChild(std::to_string(i));
    if (child) children.push_back(std::move(child));
  }
  // Index 0 must be the lowest cell: y grows downwards, so a list that starts at the top is turned
  // round. Step, the result list and the cell numbers all count from the bottom.
  if (children.size() >= 2 && children[0]->y() < children[1]->y())
    std::reverse(children.begin(), children.end());
  // Keeps the visible rows and one more above them, through which symbols enter. As the list runs
  // upwards, pop_back removes the topmost cells.
  while (children.size() > static_cast<size_t>(row + 1))
    children.pop_back();
  if (children.size() < 2) core::Log::Errorf("SlotReel {}: {} needs two cells", reelIdx, rootComp->Path());

  for (size_t k = 0; k < children.size(); ++k) {
    const int i = static_cast<int>(k);
    // A missing effect is stored as null, so that stickys keeps the same indices as symbols.
    stickys.push_back(std::dynamic_pointer_cast<ui::SkeletonLoader>(
        rootComp->FindChild("effect_" + std::to_string(i + 1))));
    // Two numberings of one visible cell: by rows from the bottom, and by columns from the top.
    // With 5 columns and 3 rows, the lowest cell of column 2 is 2 in the first and 8 in the
    // second.
    auto node = std::make_shared<SymbolNode>(static_cast<uint16_t>(reelIdx + i * col),
                                             static_cast<uint16_t>(reelIdx * row + (row - 1 - i)),
                                             children[k], reelIdx);
    symbols.push_back(node);
    // Must be set before the Setter call below, because RandomSymbol draws from this range.
    symbolFrameCount = static_cast<uint16_t>(std::max(node->GetFrameCount(), 0));
    Setter(*node, static_cast<uint16_t>(RandomSymbol()), 0, false);
    node->Clear();
    // The rest position, to which rolls and Dispose bring the node back.
    oposes.push_back(children[k]->position());
  }

  // yOut lies one cell below the lowest rest position and yIn is the topmost one. Cells at 200,
  // 100, 0 and -100 give yOut = 300, yIn = -100 and yStep = 400, so yStep is a whole lap of the
  // strip, not one cell. A single cell gives a yStep of 0.
  if (!oposes.empty()) {
    const float y0 = oposes[0].y;
    const float y1 = oposes.size() > 1 ? oposes[1].y : y0;
    yIn = oposes.back().y;
    yOut = y0 + (y0 - y1);
    yStep = yOut - yIn;
  }

  SlotGame* game = SlotGame::Inst();
  SlotGameTheme<>* theme = Theme();
  const std::string particleName = theme ? theme->GetParticleName(reelIdx) : std::string();
  if (auto holder = std::dynamic_pointer_cast<ui::Graph>(rootComp->FindChild("particle"))) {
    std::shared_ptr<fx::ParticleObject> particle;
    if (!particleName.empty() && game)
      particle = AssetManager::GetInstantiateSceneObject(game->_gameId(), particleName, ".fx.json");
    if (!particle) {
      core::Log::Error("theme lack of particle " + particleName);
    } else {
      particle->localScale = {particle->localScale.x * 100, particle->localScale.y * 100, 1};
      particle->localRotation = {};
      holder->SetNativeObject(std::move(particle));
      // Under the new name, a column built later on the same component takes the else branch and
      // reuses this holder instead of filling it again. It stays hidden until
      // BeginNotifyReelEffect.
      holder->name = "particle1";
      holder->SetVisible(false);
      notifyEffect = holder;
    }
  } else {
    notifyEffect = rootComp->FindChild("particle1");
  }
}

// The roll and stop callbacks capture this, and the delay holds a completion listener; none of
// them may run once the column is gone.
SlotReel::~SlotReel() {
  rollTween_.Kill();
  stopTween_.Kill();
  delayTween_.Kill();
}

// ---- [SECTION] roll and quick stop ----

void SlotReel::Roll(const std::vector<uint16_t>& syms, Action listener, bool isLongRoll) {
  auto plan = std::make_shared<Plan>();
  plan->syms = syms;
  // Each column rolls one lap more than the one to its left, so they stop in turn, a third of a
  // second apart. Column 2 makes 6 laps in 2.2 s; with a yStep of 400 that is S = 2400.
  // nearWinCoef adds laps and, with them, time.
  plan->count = reelIdx + (isLongRoll ? 35 : 4) + static_cast<int>(nearWinCoef);
  S = yStep * static_cast<float>(plan->count);
  plan->length = S;
  // S / (3 x yStep) + 0.2 written without the lap, which is 0 on a broken column.
  plan->duration = plan->count / 3.0 + kSettle;
  plan->overshot = S > 0 ? static_cast<float>(5.0 / (S / plan->duration)) : 0.0f;
  // The anticipation starts 7/3 s before the end: a roll of 12 laps lasts 4.2 s and starts it at
  // about 1.87 s. A short roll gives a negative time, which counts as reached at once.
  plan->winCoefTime = plan->duration - 7.0 / 3.0;

  const int n = Parts();
  for (int i = 0; i < n; ++i) {
    // Starting from the rest positions makes whole laps end on them again. OnClear lets go of what
    // the symbols still showed from the last result.
    symbols[i]->SetY(oposes[i].y);
    SlotSymbolController::Inst().OnClear(*symbols[i]);
  }
  for (const ui::Vec2& p : oposes)
    plan->startY.push_back(p.y);
  plan->cells = Cells();

  SlotGame* game = SlotGame::Inst();
  plan->hasFreeSymbol = game && Holds(syms, game->_SCATTER);
  plan->hasBonusSymbol = game && Holds(syms, game->_BONUS);
  // Per-roll state: OfferStand may clear stopped, node 0 counts laps in iterSymbolCount, and
  // playSound lets the stop sounds and the stand offer happen once.
  stopped = true;
  iterSymbolCount = 0;
  playSound = true;

  auto& clock = tween::TweenClock::lib();
  // The value runs from 0 to the duration in that same time, so Step receives elapsed seconds. The
  // easing has to be linear, because Step shapes the settle itself.
  tween::Tween f =
      clock.To<double>(0.0, plan->duration, plan->duration, [this, plan](double v) { Step(*plan, v); });
  f.SetEase(tween::Ease::Linear).SetTarget(rootComp);
  tween::Sequence seq = clock.NewSequence();
  seq.Append(f).SetId("roll" + std::to_string(reelIdx)).SetTarget(rootComp);
  seq.OnComplete([this, listener = std::move(listener)] {
    // Puts the nodes exactly on their rest positions before the listener runs, removing what float
    // arithmetic left over.
    const size_t n = std::min(symbols.size(), oposes.size());
    for (size_t i = 0; i < n; ++i)
      symbols[i]->SetY(oposes[i].y);
    Finish(listener);
  });
  rollTween_ = seq;
}

// Replaces a running roll with a shorter one to a nearby lap boundary. False means nothing was
// changed: the roll goes on and keeps its own listener, while the one given here is dropped.
bool SlotReel::End(const std::vector<uint16_t>& syms, Action listener) {
  if (!rollTween_.IsActive() || yStep <= 0) return false;
  const double e = rollTween_.Elapsed();
  const double D = rollTween_.Duration();
  // Pixels per second before the settle. With S = 2400 and D = 2.2 that is 1200, so after 0.5 s
  // the strip has travelled d = 600.
  const double v = S / (D - kSettle);
  const double d = v * e;
  // With yStep = 400 and d = 600, g is 3 and the remaining length 600. What remains is more than
  // one lap and at most two, so each node still wraps at least once and can take its final symbol.
  const int g = static_cast<int>((d + yStep) / yStep) + 1;
  const double length = yStep * g - d;
  // Columns left of the middle stop a little sooner and those right of it later: with 5 columns
  // the shift runs from -0.06 to 0.06 s.
  const double duration = length / v + kSettle + (reelIdx - (col - 1) / 2) * 0.03;
  if (D - e <= duration) return false;

  auto plan = std::make_shared<Plan>();
  plan->quick = true;
  plan->syms = syms;
  // Counted from the start of the original roll. iterSymbolCount is not reset here, so the laps
  // already made still count.
  plan->count = g;
  plan->length = static_cast<float>(length);
  plan->duration = duration;
  plan->overshot = static_cast<float>(5.0 / (length / duration));
  SlotGame* game = SlotGame::Inst();
  plan->hasFreeSymbol = game && Holds(syms, game->_SCATTER);
  plan->hasBonusSymbol = game && Holds(syms, game->_BONUS);
  const int n = Parts();
  // Starts from where the nodes are now, not from the rest positions, so the picture does not
  // jump.
  for (int i = 0; i < n; ++i)
    plan->startY.push_back(symbols[i]->GetY());
  plan->cells = Cells();
  endLength = plan->length;
  endTime = static_cast<float>(duration);

  rollTween_.Pause();
  rollTween_.Kill(false);
  auto& clock = tween::TweenClock::lib();
  tween::Tween f = clock.To<double>(0.0, duration, duration, [this, plan](double v) { Step(*plan, v); });
  f.SetEase(tween::Ease::Linear).SetTarget(rootComp);
  tween::Sequence seq = clock.NewSequence();
  seq.Append(f).SetTarget(rootComp);
  seq.OnComplete([this, listener = std::move(listener)] { Finish(listener); });
  stopTween_ = seq;
  return true;
}

// ---- [SECTION] per-frame step and completion ----

std::vector<SlotReel::Plan::Cell> SlotReel::Cells() const {
  // A node's object is fixed when the node is made, and a roll keeps its nodes.
  std::vector<Plan::Cell> cells(symbols.size());
  for (size_t i = 0; i < symbols.size(); ++i)
    cells[i].root = symbols[i]->GetRoot().get();
  return cells;
}

int SlotReel::Parts() const {
  // The smallest of the three sizes, so after Dispose has emptied symbols there is nothing left to
  // move.
  return static_cast<int>(std::min({static_cast<size_t>(symCount), symbols.size(), oposes.size()}));
}

void SlotReel::Step(const Plan& plan, double f) {
  // Reaches 1 when the settle begins, 0.2 s before the end; up to there p is the share of the
  // travel already covered.
  double p = f / (plan.duration - kSettle);
  if (p > 1) {
    // The stop sound and the stand offer come as the settle begins, so stopped has its answer
    // before Finish reads it.
    if (playSound) {
      playSound = false;
      PlayStopSounds(plan);
      OfferStand();
    }
    // Starts the settle below the final place and comes back linearly by the end.
    const double over = plan.quick ? 3.0 * plan.overshot : plan.overshot;
    // Runs from 1 + 2 x over at the start of the settle, through 1 + over halfway, to exactly 1 at
    // the end.
    p = over + 1 - over * (f - plan.duration + 0.1) / 0.1;
  }
  // f carries the tween's single-precision progress; the slack keeps a round time on its frame.
  if (!plan.quick && nearWinCoef > 0 && f >= plan.winCoefTime - 1e-4) BeginNotifyReelEffect();

  const int n =
      std::min({Parts(), static_cast<int>(plan.startY.size()), static_cast<int>(plan.cells.size())});
  for (int i = 0; i < n; ++i) {
    Plan::Cell& at = plan.cells[static_cast<size_t>(i)];
    // Computed from the start position each time, not added to the last y, so errors do not build
    // up over a long roll.
    float y = plan.startY[i] + static_cast<float>(p) * plan.length;
    if (y > yOut) {
      if (plan.quick) {
        // Wraps in whole pixels. The test for a positive span avoids a modulo by zero.
        const int span = static_cast<int>(yOut - yIn);
        if (span > 0) y = yIn + static_cast<float>(static_cast<int>(y - yOut) % span);
      } else {
        float span = yOut - yIn;
        if (span <= 0) span = yStep;
        if (span > 0) {
          // With yIn = -100 and yOut = 300, a y of 950 is 650 past the exit; modulo 400 that is
          // 250, so the node stands at 150.
          float r = WrapFrom(y - yOut, span, at.laps);
          if (r < 0) r += span;
          y = yIn + r;
        }
      }
    }
    // The node still has its last position, so a smaller y means it has wrapped to the top and may
    // change its picture unseen. The settle also moves upwards, which is why p must be below 1.
    if (p < 1 && y < (at.root ? at.root->y() : 0.0f)) {
      // Node 0 is the lowest and wraps first in each lap, so its wraps count the laps. It has to
      // be handled before the others, which compare against the count.
      if (i == 0) ++iterSymbolCount;
      const auto cell = static_cast<uint16_t>(reelIdx + i * col);
      // Earlier laps and the extra row above the visible ones get fillers. In the last lap node i
      // takes syms[i], so the result list runs from the bottom up. With a count of 6, the sixth
      // wrap of node 0 opens that lap.
      if (iterSymbolCount < plan.count || i >= row) {
        Setter(*symbols[i], static_cast<uint16_t>(RandomSymbol()), cell, false);
      } else if (iterSymbolCount == plan.count && i < static_cast<int>(plan.syms.size())) {
        Setter(*symbols[i], plan.syms[i], cell, true);
      }
    }
    if (at.root) at.root->SetY(y);
  }
}

void SlotReel::PlayStopSounds(const Plan& plan) {
  if (!plan.quick) {
    // One sound per column: the scatter wins over the bonus, and the plain stop is heard when
    // neither is in the result.
    PlaySound(plan.hasFreeSymbol ? "scatter_down" : plan.hasBonusSymbol ? "bonus" : "reel_down");
    return;
  }
  if (plan.hasFreeSymbol) {
    PlaySound("scatter_down");
  } else if (plan.hasBonusSymbol) {
    PlaySound("bonus");
  }
  // A quick stop plays one "reel_down" for the whole grid.
  if (reelIdx == col - 1) PlaySound("reel_down");
}

void SlotReel::OfferStand() {
  // Goes on after a claim, so that each node is offered its stand; one claim is enough to hold the
  // completion.
  for (auto& node : symbols) {
    if (SlotSymbolController::Inst().OnStand(*node)) stopped = false;
  }
}

void SlotReel::Finish(Action listener) {
  SlotEvent::Trigger("spin-ending", UniValue::Empty());
  // The extra laps apply to one roll only, so nearWinCoef has to be set again before the next Roll
  // that should have them.
  nearWinCoef = 0;
  notifyStarted = false;
  if (notifyEffect) notifyEffect->SetVisible(false);
  if (!listener) return;
  if (stopped) {
    listener();
  } else {
    delayTween_ = tween::TweenClock::ui().Delay(kHeldCompletion, std::move(listener));
  }
}

// ---- [SECTION] symbols ----

void SlotReel::Setter(SymbolNode& n, uint16_t sym, uint16_t idx, bool end) {
  if (setSymbolListener) setSymbolListener(n, sym, idx, end);
}

void SlotReel::SetSymbol(SymbolNode& n, uint16_t sym, uint16_t idx, bool end) {
  n.SetFrame(sym, end);
  SlotGame* game = SlotGame::Inst();
  // Called for other symbols as well, because nodes are reused and one that showed the climbing
  // symbol must lose its mark.
  if (const int32_t buff = SlotClimbFeature::Inst().GetBuffSym(); buff >= 1) ShowClimbMark(n, sym == buff);
  if (n._coin) {
    if (end) {
      const uint64_t* coin = nullptr;
      if (game) {
        // Landed amounts are keyed by the cell number that Step passes, counted by rows from the
        // bottom. A cell without an entry hides its text, since the node may still show a filler's
        // amount.
        if (auto it = game->_coins.find(idx); it != game->_coins.end()) coin = &it->second;
      }
      if (coin) {
        n._coin->SetText(SlotTools::FormatGoldUnit(num::BigInt(*coin), 0, -1));
        n._coin->SetVisible(true);
      } else {
        n._coin->SetVisible(false);
      }
    } else {
      // A filler's amount is a multiple of the bet: 2.5 at a bet of 100 shows 250. A multiple of 0
      // or less means no coin.
      const float m = SlotCoinFeature::Inst().Apply(sym);
      if (m > 0) {
        const float bet = static_cast<float>(game ? game->GetBet() : 0);
        n._coin->SetText(SlotTools::FormatGoldUnit(num::BigInt(static_cast<int64_t>(m * bet)), 0, -1));
        n._coin->SetVisible(true);
      } else {
        n._coin->SetVisible(false);
      }
      return;
    }
  }
  if (end) {
    if (SlotGameTheme<>* theme = Theme()) theme->KnowSymOnReelDown2(sym);
  }
}

void SlotReel::ShowClimbMark(SymbolNode& n, bool climbing) {
  const ui::Ptr<ui::Object>& cell = n.GetRoot();
  auto comp = std::dynamic_pointer_cast<ui::Component>(cell);
  auto mark = comp ? comp->FindChild("n6") : nullptr;
  if (!mark) {
    core::Log::Errorf("SlotReel {}: a cell without \"n6\" under the climb feature", reelIdx);
    return;
  }
  mark->SetVisible(climbing);
  ui::Component* column = cell->parent();
  ui::Component* reels = column ? column->parent() : nullptr;
  // The climbing symbol is drawn over its neighbours and its column over the others.
  if (climbing) {
    if (column) column->SetChildIndex(*cell, 5);
    if (reels) reels->SetChildIndex(*column, 5);
  } else {
    if (column) column->SetChildIndex(*cell, 0);
    if (reels) reels->SetSortingOrder(0);
  }
}

int SlotReel::RandomSymbol() {
  const SlotPlayer* player = SlotPlayer::Inst();
  const SlotGameType kind =
      player && player->HasFreeSpin() ? SlotGameType::FREE_GAME : SlotGameType::MAIN_GAME;
  const SlotExcludeFeature& exclude = SlotExcludeFeature::Inst();
  int s = SlotRandom::GetSlotRandom(0, symbolFrameCount);
  // The first draw counts as a try, and the limit keeps a long exclusion list from looping without
  // end. The exclusions are asked for the current kind of game, so free spins may allow other
  // fillers than the main game.
  for (int tries = 1; tries < TargetController::kMaxSymbolDraws && exclude.IsExclude(s, kind); ++tries)
    s = SlotRandom::GetSlotRandom(0, symbolFrameCount);
  if (!exclude.IsExclude(s, kind)) return s;
  // The exclusions refuse (nearly) every frame: the first one they allow.
  for (int v = 0; v <= symbolFrameCount; ++v) {
    if (!exclude.IsExclude(v, kind)) return v;
  }
  core::Log::Errorf("SlotReel {}: every filler symbol 0..{} is excluded; showing {}", reelIdx,
                    symbolFrameCount, s);
  return s;
}

void SlotReel::UpdateRespinGold() {
  const int32_t respin = SlotRespinMaster::Inst()._symbol;
  if (respin <= 0) return;
  // Leaves out the extra row above the visible ones.
  const size_t n = std::min<size_t>(row, symbols.size());
  for (size_t i = 0; i < n; ++i) {
    SymbolNode& node = *symbols[i];
    if (node.GetFrame() + 1 == respin) node.RefreshDataCount();
  }
}

void SlotReel::SetAtnReelSymbols(const std::vector<int32_t>& list) {
  // ResetableSymbol::DrawFiller picks its fillers from this strip and uses the entries as 0-based
  // frames. An empty strip makes it draw from the picture's frames instead.
  alternativeReelSymbols = SlotTools::ConvertInt2Char(list);
}

void SlotReel::ClearSymbols() {
  for (auto& node : symbols)
    SlotSymbolController::Inst().OnClear(*node);
}

void SlotReel::ResetSymbolListener() {
  setSymbolListener = [this](SymbolNode& n, uint16_t sym, uint16_t idx, bool end) {
    SetSymbol(n, sym, idx, end);
  };
}

void SlotReel::Dispose() {
  const size_t n = std::min(symbols.size(), oposes.size());
  // The components outlive the nodes, and a column built on them later reads its rest positions
  // from where they stand. Left in the middle of a roll, they would give it a wrong yIn and yOut.
  for (size_t i = 0; i < n; ++i)
    symbols[i]->SetY(oposes[i].y);
  symbols.clear();
}

void SlotReel::Reset() {
  for (auto& node : symbols)
    node->Clear();
}

// ---- [SECTION] anticipation effect ----

void SlotReel::BeginNotifyReelEffect() {
  // Step calls this on each frame once the time is reached; the flag keeps the sound from starting
  // again. A column without an effect still plays the sound.
  if (notifyStarted) return;
  if (notifyEffect && !notifyEffect->visible()) {
    if (SlotGameTheme<>* theme = Theme()) theme->NowWillFreeGameInLastReel(reelIdx);
    notifyEffect->SetVisible(true);
  }
  SlotAudio::Inst().PlaySoundLong("notify");
  notifyStarted = true;
}

void SlotReel::EndNotifyReelEffect() {
  notifyStarted = false;
  if (notifyEffect) notifyEffect->SetVisible(false);
}

// ---- [SECTION] accessors ----

ui::Vec2 SlotReel::GetSymbolWorldPosition(int idx) const {
  auto node = GetSymbolNode(idx);
  if (!node || !node->GetRoot()) return {};
  // The pivot point, whether or not it is the anchor: local points count from the top left here.
  const ui::Object& o = *node->GetRoot();
  return o.LocalToGlobal({o.width() * o.pivot().x, o.height() * o.pivot().y});
}

int SlotReel::GetReelSize() const {
  return rootComp ? static_cast<int>(rootComp->width()) : 0;
}

std::shared_ptr<SymbolNode> SlotReel::GetSymbolNode(int index) const {
  // An index out of range gives null, which GetSymbolWorldPosition turns into a default position.
  if (index < 0 || index >= static_cast<int>(symbols.size())) return nullptr;
  return symbols[index];
}

void SlotReel::StickNotify(int index, bool yes) {
  // The index counts from the bottom, as in symbols. A cell without an effect is passed over.
  if (index < 0 || index >= static_cast<int>(stickys.size())) return;
  if (stickys[index]) stickys[index]->SetVisible(yes);
}
