/*
 * Plays a run of feature spins on several reel sets at once and pays their wins as one sum. Next
 * takes a spin from the pipeline and spins each set, SetStopped waits for the last stop, and
 * Settle books the win and leads back to Next, until no spins are left and onEnd is called.
 * Callbacks hold a weak pointer and a generation number, so those that arrive after Dispose or
 * belong to an earlier spin are ignored.
 */
#include "ThemeGame/Themes/Themes/ExtraReelSetSpins.h"

#include <utility>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotEvent/UniValue.h"
#include "SlotCore/SlotCore/SlotPlayer.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SlotWin_.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotReel/Reel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"

std::shared_ptr<ExtraReelSetSpins> ExtraReelSetSpins::Create(Setup setup) {
  // The object must be owned by a shared_ptr, because weak_from_this would otherwise give an empty
  // pointer and no stop would be counted.
  return std::shared_ptr<ExtraReelSetSpins>(new ExtraReelSetSpins(std::move(setup)));
}

ExtraReelSetSpins::ExtraReelSetSpins(Setup setup) : setup_(std::move(setup)) {
  SlotGame* game = SlotGame::Inst();
  if (setup_.wild < 0 && game) setup_.wild = game->_WILD;
  const auto wild = static_cast<uint16_t>(setup_.wild);
  const uint16_t cols = setup_.cols;
  std::vector<bool> wildColumn(cols, false);
  for (int c : setup_.wildColumns) {
    if (c >= 0 && c < cols) wildColumn[static_cast<size_t>(c)] = true;
  }
  for (const auto& root : setup_.roots) {
    auto set = std::make_unique<Reel>(root, setup_.rows, cols);
    if (setup_.skeletonScale > 0) {
      if (SlotEffect* effect = set->GetSlotEffect()) effect->SetSkeletonScale(setup_.skeletonScale);
    }
    const uint16_t rows = setup_.rows;
    // Everything is captured by copy because the listeners outlive the constructor. With 5 columns
    // and 3 rows, wild column 2 fills cells 2, 7 and 12. The occupied cells are cleared first, as
    // all sets write to the same game-wide map.
    auto placeWilds = [wildColumn, wild, rows, cols](Reel::Grid& grid) {
      SlotGame* g = SlotGame::Inst();
      if (g) g->_occupiedCells.clear();
      for (uint16_t c = 0; c < cols; ++c) {
        if (!wildColumn[c]) continue;
        for (uint16_t r = 0; r < rows; ++r) {
          const auto cell = static_cast<uint16_t>(c + r * cols);
          if (cell >= grid.size()) continue;
          grid[cell] = wild;
          if (g) g->_occupiedCells[cell] = true;
        }
      }
    };
    // The copy has to be made before the move on the next line empties placeWilds.
    if (setup_.quickFireShares) set->beforeSpinListener = placeWilds;
    set->afterSpinListener = std::move(placeWilds);
    // Rolling or stopped, a wild column shows nothing but wilds.
    set->setSymbolListener = [wildColumn, wild, cols](SymbolNode& node, uint16_t symbol, uint16_t cell,
                                                      bool end) {
      const bool isWild = cols > 0 && wildColumn[cell % cols];
      node.SetFrame(isWild ? wild : symbol, end);
    };
    sets_.push_back(std::move(set));
  }
}

ExtraReelSetSpins::~ExtraReelSetSpins() {
  Dispose();
}

void ExtraReelSetSpins::Start(std::shared_ptr<SpinPipeline> context) {
  // The pipeline is locked again at each use, so its owner must keep it alive; once it is gone,
  // Next ends the run.
  context_ = std::move(context);
  Next();
}

void ExtraReelSetSpins::Dispose() {
  if (disposed_) return;
  disposed_ = true;
  // Makes the number held by pending callbacks stale.
  ++generation_;
  for (auto& set : sets_)
    set->Dispose();
  sets_.clear();
}

void ExtraReelSetSpins::Next() {
  // A set that stops at once can lead back here from inside the loop below. Noting the request and
  // returning turns that recursion into another pass, so the stack does not grow with the spin
  // count.
  if (looping_) {
    again_ = true;
    return;
  }
  looping_ = true;
  do {
    again_ = false;
    if (disposed_) break;
    std::shared_ptr<SpinPipeline> context = context_.lock();
    if (!context || context->spinTime == 0) {
      // Cleared before onEnd, so that the callback may call Start again; otherwise Next would only
      // note the request.
      looping_ = false;
      if (setup_.onEnd) setup_.onEnd();
      return;
    }
    // Counted down before the event, which therefore carries the spins left after this one: 3
    // becomes 2.
    --context->spinTime;
    SlotEvent::Trigger("set-feature-spin", UniValue(static_cast<int32_t>(context->spinTime)));
    if (setup_.beforeSpin) setup_.beforeSpin();
    if (setup_.quickFireShares) {
      const std::vector<uint16_t> shares = setup_.quickFireShares();
      for (size_t i = 0; i < sets_.size(); ++i)
        sets_[i]->SetQfCount(i < shares.size() ? shares[i] : 0);
    }
    const uint64_t generation = ++generation_;
    // Set in full before the first Spin, since a set may stop during that call.
    pending_ = sets_.size();
    // Without sets Settle finds a sum of 0 and asks for the next spin, so the remaining spins are
    // counted down in this loop.
    if (pending_ == 0) {
      Settle();
      continue;
    }
    std::weak_ptr<ExtraReelSetSpins> weak = weak_from_this();
    // Copied: a stop may dispose the sets from inside the loop.
    std::vector<Reel*> sets;
    for (auto& set : sets_)
      sets.push_back(set.get());
    for (Reel* set : sets) {
      // Disposal destroys the sets, so the copied pointers may be used only after this check.
      if (disposed_ || generation != generation_) break;
      set->Spin([weak, generation] {
        if (auto self = weak.lock()) self->SetStopped(generation);
      });
    }
  } while (again_);
  looping_ = false;
}

void ExtraReelSetSpins::SetStopped(uint64_t generation) {
  if (disposed_ || generation != generation_ || pending_ == 0) return;
  if (--pending_ != 0) return;
  // The optional hook runs once, after the last stop, and the lines wait until it calls back.
  if (!setup_.beforeLines) {
    Settle();
    return;
  }
  std::weak_ptr<ExtraReelSetSpins> weak = weak_from_this();
  setup_.beforeLines([weak, generation] {
    auto self = weak.lock();
    if (self && !self->disposed_ && generation == self->generation_) self->Settle();
  });
}

void ExtraReelSetSpins::Settle() {
  uint64_t sum = 0;
  // Each set shows its own lines; the coins go once, for all of them.
  for (auto& set : sets_)
    sum += set->OnWin(WIN_RESULT_TYPE::NORMAL, {});
  lastWin_ = sum;
  // A spin without a win goes on at once, with no booking, win display or pause.
  if (sum == 0) {
    Next();
    return;
  }
  if (std::shared_ptr<SpinPipeline> context = context_.lock()) context->OnWin(sum, true);
  if (SlotPlayer* player = SlotPlayer::Inst()) player->UpdateGold(num::BigInt(sum), true);
  FeatureStats::Inst().Book(setup_.feature, setup_.kind, num::BigInt(sum));
  if (setup_.winEvents) {
    if (SlotGame* game = SlotGame::Inst()) game->TriggerWinEvent(sum);
  }
  std::weak_ptr<ExtraReelSetSpins> weak = weak_from_this();
  // Checked only after the win display and the pause have passed, so a run disposed in the
  // meantime does not spin again.
  const uint64_t generation = generation_;
  const float pause = setup_.pauseAfterWin;
  SlotUIMaster::Inst().TriggerWin(
      sum,
      [weak, generation, pause] {
        SlotTools::LaterCall(pause, [weak, generation] {
          auto self = weak.lock();
          if (self && !self->disposed_ && generation == self->generation_) self->Next();
        });
      },
      true);
}

std::vector<int> ExtraReelSetSpins::ColumnsOfCode(int code, int cols) {
  std::vector<int> out;
  for (int rest = code < 0 ? -code : code; rest > 0; rest /= 10) {
    // Digits are read from the right and inserted at the front, which keeps their written order.
    // With 5 columns, code 305 gives columns 2 and 4: the 0 is dropped and each digit is lowered
    // by one.
    const int digit = rest % 10;
    if (digit >= 1 && digit <= cols) out.insert(out.begin(), digit - 1);
  }
  return out;
}

int32_t ExtraReelSetSpins::DrawPair(std::span<const int32_t> pairs, int32_t total) {
  if (pairs.size() < 2) return pairs.empty() ? 0 : pairs[0];
  const int32_t k = SlotTools::RandomSelect(pairs, total, 2, 1);
  // The selected index counts pairs, so 1 in the list 7, 1, 9, 3 points to 9. An index outside the
  // list, a negative one included, falls back to the first value.
  const size_t at = static_cast<size_t>(k) * 2;
  return at < pairs.size() ? pairs[at] : pairs[0];
}
