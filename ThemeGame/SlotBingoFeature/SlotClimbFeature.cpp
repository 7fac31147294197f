/*
 * Runs a strip of coins that moves one slot left on each spin and sometimes drops a symbol on the
 * 5x3 board that is matched to one of those coins. Init checks the grid, fills the strip and
 * remembers where its slots rest. Apply then picks a cell and the coin that belongs to it,
 * advances the coin data, starts the slide and passes the cell to the listener. The data moves at
 * once while the components catch up when the slide ends, so results never depend on the
 * animation. PlayEffect and StopEffect work from the state the last Apply left, and Reset drops
 * it.
 */
#include "ThemeGame/SlotBingoFeature/SlotClimbFeature.h"

#include <any>
#include <string>

#include "SlotCore/ABTest/ABTestManager.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "platform/core/Lazy.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenClock.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/PackageRegistry.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Transition.h"

namespace {

// Shared id of all slot slides, so one kill call reaches the whole strip.
constexpr const char* kStrip = "climb-strip";
constexpr const char* kFeature = "climb";

// Weights over 100, in the order of the values they pick.
constexpr int32_t kKindBase[] = {80, 5, 15};
constexpr int32_t kKindFree[] = {80, 10, 10};
constexpr int32_t kCoinBase[] = {60, 20, 15, 5};
constexpr int32_t kCoinFree[] = {70, 15, 10, 5};
constexpr int32_t kCoinValues[] = {5, 7, 9, 10};
constexpr int32_t kBigBase[] = {80, 20};
constexpr int32_t kBigFree[] = {95, 5};
constexpr int32_t kBigValues[] = {15, 20};
// Index 1 is the win, so a free spin wins on a weight of 20 in 100.
constexpr int32_t kWinFree[] = {80, 20};

// Callers use the result as an index into the value list that runs parallel to the weights, so
// both lists must keep the same order and length.
int32_t Pick(std::span<const int32_t> ws) {
  return SlotTools::RandomSelect(ws, 100, 1, 0);
}

ui::Ptr<ui::Component> FeatureReel(const SlotClimbFeature::View& view) {
  return view ? std::dynamic_pointer_cast<ui::Component>(view->FindChild("feature_reel")) : nullptr;
}

}  // namespace

SlotClimbFeature& SlotClimbFeature::Inst() {
  return core::Lazy<SlotClimbFeature>::Inst();
}

// Slots without a usable reel leave coinComps empty: spins still draw and advance coins, but
// nothing slides.
void SlotClimbFeature::Init(View view, int32_t sym) {
  SlotGame* game = SlotGame::Inst();
  col = game ? game->_col : -1;
  row = game ? game->_row : -1;
  if (col != 5 || row != 3) {
    // Columns 0..4 own slots 0..4 of the strip: any other grid has no strip.
    core::Log::Errorf("SlotClimbFeature: the grid is {}x{}, not 5x3; the climb strip is off", col, row);
    // A negative symbol is the off switch: Apply returns at once when it sees it.
    buffSym = -1;
    return;
  }
  buffSym = sym;
  gameView = view;
  coinComps = {};
  for (Coin& coin : coinDatas)
    coin = ProduceCoin(false);
  auto reel = FeatureReel(view);
  if (view && (!reel || reel->numChildren() < kSlots)) {
    core::Log::Errorf("SlotClimbFeature: {} has no \"feature_reel\" of {} slots; the coins run unseen",
                      view->name, kSlots);
  } else if (reel) {
    for (int i = 0; i < kSlots; ++i) {
      coinComps[static_cast<size_t>(i)] = std::dynamic_pointer_cast<ui::Component>(reel->GetChildAt(i));
      // Rest positions are taken before any slide, since Climb measures its step from them and
      // puts the slots back on them.
      restX_[static_cast<size_t>(i)] =
          coinComps[static_cast<size_t>(i)] ? coinComps[static_cast<size_t>(i)]->x() : 0;
    }
  }
  ShowCoins(false);
  SlotUIMaster::Inst().BindUI(SlotUIMSG::UPDATE_CLIMB_COIN, [](const std::any&, SlotNextAction) {
    SlotClimbFeature& f = SlotClimbFeature::Inst();
    // A new bet: the texts follow it.
    f.ShowCoins(false);
    f.SetReelPage("dark");
  });
}

// Returns a kind and a bet multiplier: kind 0 pays 5 to 10 bets, kind 1 pays 15 or 20, and kind 2
// carries no multiplier. A base draw of kind 0 and then index 2 gives {0, 9}.
SlotClimbFeature::Coin SlotClimbFeature::ProduceCoin(bool free) {
  const int32_t kind = Pick(free ? std::span<const int32_t>(kKindFree) : std::span<const int32_t>(kKindBase));
  if (kind == 0) {
    const int32_t i = Pick(free ? std::span<const int32_t>(kCoinFree) : std::span<const int32_t>(kCoinBase));
    return {0, kCoinValues[i]};
  }
  if (kind == 1) {
    const int32_t i = Pick(free ? std::span<const int32_t>(kBigFree) : std::span<const int32_t>(kBigBase));
    return {1, kBigValues[i]};
  }
  return {2, 0};
}

void SlotClimbFeature::ShowCoin(const ui::Ptr<ui::Component>& slot, const Coin& coin, int id,
                                bool freeGame) const {
  if (!ui::Alive(slot)) return;
  // The kind doubles as the controller's page index, so the pages must stay in kind order.
  if (slot->numControllers() > 0) slot->ControllerAt(0)->SetSelectedIndex(coin.first);
  if (coin.first == 0 || coin.first == 1) {
    if (auto text = slot->Child<ui::TextField>("coin")) {
      SlotGame* game = SlotGame::Inst();
      const uint64_t bet = game ? game->GetBet() : 0;
      // The product is taken in BigInt so that a large bet cannot wrap 64 bits. A bet of 1000 on a
      // coin of 7 formats 7000.
      text->SetVar("count", SlotTools::FormatGoldUnit(num::BigInt(bet) * num::BigInt(coin.second), 2));
      text->SetText(SlotTools::FormatGoldUnit(num::BigInt(bet) * num::BigInt(coin.second), 2));
    }
  }
  if (auto glow = slot->GetTransition(0)) {
    // In the base game odd ids glow, which are slots 0, 2 and 4: the same columns where a base win
    // can land. In free games all slots glow.
    if (freeGame || id % 2 == 1) {
      glow->Play({}, 0);
    } else {
      glow->Stop(true, false);
    }
  }
}

void SlotClimbFeature::ShowCoins(bool freeGame) const {
  for (int i = 0; i < kSlots; ++i)
    ShowCoin(coinComps[static_cast<size_t>(i)], coinDatas[static_cast<size_t>(i)], i + 1, freeGame);
}

void SlotClimbFeature::SetReelPage(const char* page) const {
  auto reel = FeatureReel(gameView);
  if (reel && reel->numControllers() > 0) reel->ControllerAt(0)->SetSelectedPage(page);
}

void SlotClimbFeature::Apply(const Listener& listener, bool freeGame) {
  if (buffSym < 0) return;
  free = freeGame;
  // Must run before Climb, because it reads the coin from the strip as it was before the move.
  ProduceBuffaloId(freeGame);
  Climb(freeGame);
  FeatureStats& stats = FeatureStats::Inst();
  // After Climb the last entry is the coin drawn on this spin.
  stats.Histogram(kFeature, freeGame ? "coin kinds drawn, free" : "coin kinds drawn", coinDatas.back().first);
  if (buffId < 0) {
    nowCoinData = {-1, -1};
    return;
  }
  if (win) {
    stats.Count(kFeature, freeGame ? "climb wins, free" : "climb wins");
    stats.Histogram(kFeature, freeGame ? "coin kinds won, free" : "coin kinds won", nowCoinData.first);
  }
  // Also called for a symbol placed without a win; the win flag tells the two apart.
  if (listener) listener(buffId, buffSym);
}

// Cells count row by row, five to a row. Leaves buffId at -1 when nothing is placed, which in free
// games is every spin that does not win.
void SlotClimbFeature::ProduceBuffaloId(bool freeGame) {
  win = false;
  buffId = -1;
  std::vector<int> weights;
  if (freeGame) {
    weights.assign(std::begin(kWinFree), std::end(kWinFree));
  } else if (AbTest* group = ABTestManager::Instance().abTest.get()) {
    weights = group->GetBingGoRate();
  } else {
    weights = {99, 2};
  }
  if (Pick(weights) == 1) {
    win = true;
    if (freeGame) {
      buffId = SlotRandom::GetSlotRandom(0, 14);
    } else {
      // Base wins use columns 0, 2 and 4: draws of 1 and 2 give 1 * 2 + 5 * 2 = 12, which is
      // column 2, row 2. Symbols that only show take columns 1 and 3, so the two never share a
      // column.
      buffId = SlotRandom::GetSlotRandom(0, 2) * 2 + 5 * SlotRandom::GetSlotRandom(0, 2);
    }
  } else if (!freeGame && SlotRandom::GetSlotRandom(0, 1) == 0) {
    // Placed without a win: it only shows.
    buffId = (SlotRandom::GetSlotRandom(0, 1) == 0 ? 1 : 3) + 5 * SlotRandom::GetSlotRandom(0, 2);
  }
  // Cell 7 gives column 2, row 1, and its coin is read from slot 3, which Climb then moves to slot
  // 2. With no cell, column -1 reads slot 0, and Apply overwrites that coin with {-1, -1}.
  buffCol = buffId < 0 ? -1 : buffId % 5;
  buffRow = buffId < 0 ? 0 : buffId / 5;
  // Before the coins advance: the coin that will arrive at the column's slot.
  nowCoinData = coinDatas[static_cast<size_t>(buffCol + 1)];
}

void SlotClimbFeature::Climb(bool freeGame) {
  // The model first: the coins move on now, whatever the strip shows.
  for (int i = 0; i + 1 < kSlots; ++i)
    coinDatas[static_cast<size_t>(i)] = coinDatas[static_cast<size_t>(i + 1)];
  coinDatas[kSlots - 1] = ProduceCoin(freeGame);

  tween::TweenClock& clock = tween::TweenClock::ui();
  // A slide still under way ends where it was going.
  clock.KillById(kStrip, true);
  if (!coinComps[0]) return;
  SetReelPage("bright");
  const float step = restX_[1] - restX_[0];
  // Raised only after the kill above, so a completion handler run by that kill still matches its
  // own number, while one from an older slide is ignored later.
  const int scroll = ++scrolls_;
  for (int k = 0; k < kSlots; ++k) {
    auto slot = coinComps[static_cast<size_t>(k)];
    if (!slot) continue;
    const float from = restX_[static_cast<size_t>(k)];
    // The tween holds the slot weakly, so a slide does not keep a removed component alive.
    std::weak_ptr<ui::Component> weak = slot;
    auto t = clock.To<float>(from, from - step, kScrollSeconds, [weak](float x) {
      if (auto s = weak.lock(); ui::Alive(s)) s->SetX(x);
    });
    t.SetId(kStrip);
    // All slides last equally long, so the last slot's completion stands for the whole strip.
    if (k == kSlots - 1) {
      t.OnComplete([scroll, freeGame] {
        SlotClimbFeature& f = SlotClimbFeature::Inst();
        if (scroll != f.scrolls_) return;
        // Each component now sits one place to the left, so the array is rotated to match and the
        // leftmost one is reused at the right end. Putting them on their rest positions and
        // repainting from coinDatas then shows the new coin there.
        ui::Ptr<ui::Component> first = f.coinComps[0];
        for (int i = 0; i + 1 < kSlots; ++i)
          f.coinComps[static_cast<size_t>(i)] = f.coinComps[static_cast<size_t>(i + 1)];
        f.coinComps[kSlots - 1] = first;
        for (int i = 0; i < kSlots; ++i) {
          if (auto s = f.coinComps[static_cast<size_t>(i)]; ui::Alive(s))
            s->SetX(f.restX_[static_cast<size_t>(i)]);
        }
        f.ShowCoins(freeGame);
        if (!freeGame) f.SetReelPage("dark");
      });
    }
  }
}

void SlotClimbFeature::Reset() {
  // Ends the slides without completing them, before the components and coins they belong to are
  // dropped.
  tween::TweenClock::ui().KillById(kStrip, false);
  buffSym = -1;
  buffId = -1;
  buffCol = -1;
  buffRow = 0;
  win = false;
  coinComps = {};
  coinDatas = {};
  nowCoinData = {-1, -1};
  gameView.reset();
  buffNode.reset();
  col = row = -1;
  free = false;
}

void SlotClimbFeature::StartShock() {
  if (auto t = gameView ? gameView->GetTransition(0) : nullptr) t->Play();
}

void SlotClimbFeature::PlayEffect(const View& node) {
  // Only a kind 2 coin matched on a free spin earns a badge.
  if (nowCoinData.first <= 1 || !free || buffCol < 0) return;
  const auto& cells = SlotEffect::Inst().GetEffectNodes();
  const auto c = static_cast<size_t>(buffCol);
  const auto r = static_cast<size_t>(buffRow);
  const View cell = c < cells.size() && r < cells[c].size() ? cells[c][r] : nullptr;
  if (!cell || node != cell) {
    buffNode.reset();
    return;
  }
  // Clearing the flag limits the badge to one try per Apply, even if creating it fails below.
  free = false;
  SlotGame* game = SlotGame::Inst();
  const std::string pkg = game ? game->GetGameId() : std::string();
  auto badge =
      std::dynamic_pointer_cast<ui::Component>(ui::PackageRegistry::Inst().CreateObject(pkg, "free_count"));
  if (!badge) {
    core::Log::Errorf("SlotClimbFeature: {} has no \"free_count\"; no badge", pkg);
    return;
  }
  badge->SetPivot(0.5f, 0.5f, true);
  // StopEffect finds the badge by this name, so the two must agree.
  badge->name = "11";
  cell->AddChild(badge);
  buffNode = cell;
}

void SlotClimbFeature::StopEffect() {
  if (buffNode) {
    if (auto badge = buffNode->FindChild("11")) {
      buffNode->RemoveChild(*badge, true);
    }
  }
  buffNode.reset();
}
