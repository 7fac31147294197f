// Index: [SECTION] variants · [SECTION] planner · [SECTION] set-up ·
// [SECTION] round start · [SECTION] steps and end

#include "ThemeGame/Themes/Themes/GoldFrameRespin.h"

#include <fmt/format.h>

#include <algorithm>
#include <numeric>
#include <span>
#include <utility>

#include "SlotCore/SlotCore/SkeletonLoaderExtend.h"
#include "SlotCore/SlotCore/SlotAudio/SlotAudio.h"
#include "SlotCore/SlotCore/SlotRandom/SlotRandom.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/GameUI/GameUIKit.h"
#include "ThemeGame/GameUI/SlotGameUI.h"
#include "ThemeGame/SlotEffect/SlotEffect.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/SpinPipeline.h"
#include "ThemeGame/SlotReel/SingleReel.h"
#include "ThemeGame/SlotReel/SlotReel.h"
#include "ThemeGame/SlotReel/SymbolNode.h"
#include "platform/anim/SkeletonState.h"
#include "platform/core/Log.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/SkeletonLoader.h"

namespace {

// [SECTION] variants

constexpr int32_t kColumns = 5;
constexpr int32_t kRespinRows = 7;
constexpr int32_t kMainRows = 4;
constexpr const char* kFeature = "gold frame";

// (value, weight) pairs; every value equals its position.
constexpr int32_t kXBoosts[] = {0, 10, 1, 80, 2, 10};
constexpr int32_t kUpBoosts[] = {0, 10, 1, 50, 2, 30, 3, 10};
constexpr int32_t kCellsInStep[] = {0, 0, 1, 80, 2, 15, 3, 5};
constexpr int32_t kCoinMultiple[] = {0, 0, 1, 80, 2, 20};

int32_t Pick(std::span<const int32_t> pairs) {
  // The weights of each table above add up to 100, the total passed here; a table edited to
  // another sum would no longer match it.
  return SlotTools::RandomSelect(pairs, 100, 2, 1);
}

void StopLoader(const ui::Ptr<ui::SkeletonLoader>& loader) {
  if (!ui::Alive(loader)) return;
  loader->SetAnimation("", false);
  if (anim::SkeletonState* s = loader->statePtr()) s->ClearTracks();
}

// Cells are 7 x column + position, listed row by row from the top: the first nine are positions
// 0-2 of columns 1-3. The outer columns have positions 4-6 here, matching their start height of
// three rows.
const std::vector<int32_t> kPool27 = {7,  14, 21, 8, 15, 22, 9,  16, 23, 10, 17, 24, 4, 11,
                                      18, 25, 32, 5, 12, 19, 26, 33, 6,  13, 20, 27, 34};
// Cells 3 and 31 are added to the 27: position 3 of the outer columns, which start four rows high
// in the variant using this pool.
const std::vector<int32_t> kPool29 = {7,  14, 21, 8,  15, 22, 9,  16, 23, 3, 10, 17, 24, 31, 4,
                                      11, 18, 25, 32, 5,  12, 19, 26, 33, 6, 13, 20, 27, 34};
const std::vector<int32_t> kMiddleFrames = {1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 13, 14};
const std::vector<int32_t> kPirateOuterFrames = {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14};
// The top cell of the outer columns is left out.
const std::vector<int32_t> kScatter18 = {16, 17, 18, 10, 11, 12, 13, 14, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4};
const std::vector<int32_t> kScatter20 = {15, 16, 17, 18, 19, 10, 11, 12, 13, 14,
                                         5,  6,  7,  8,  9,  0,  1,  2,  3,  4};

}  // namespace

const GoldFrameVariant& WesterntalesVariant() {
  // Built on the first call and kept for the rest of the program. GoldFrameRespin holds its
  // variant by reference, so it needs an object that lives this long, not a temporary.
  static const GoldFrameVariant v = [] {
    GoldFrameVariant w;
    w.boostSymbol = 4;
    w.boostCount = 3;
    w.animPre = "western";
    w.pool = kPool27;
    w.startRows = {3, 4, 4, 4, 3};
    w.outerFrames = {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
    w.middleFrames = kMiddleFrames;
    w.scatterArea = kScatter18;
    w.skeletonScale = 1.5f;
    w.rowAnim = "western_row_";
    w.restore = GoldFrameVariant::Restore::Western;
    w.standAnim = "western_stand";
    w.notifyMiddle = true;
    return w;
  }();
  return v;
}

const GoldFrameVariant& GhostPirateVariant() {
  static const GoldFrameVariant v = [] {
    GoldFrameVariant w;
    w.boostSymbol = 8;
    w.boostCount = 3;
    w.animPre = "pirate";
    w.pool = kPool27;
    w.startRows = {3, 4, 4, 4, 3};
    w.outerFrames = kPirateOuterFrames;
    w.middleFrames = kMiddleFrames;
    w.scatterArea = kScatter18;
    w.skeletonScale = 1.5f;
    w.roundController = "pirate";
    w.rowAnim = "pirate_row_0";
    w.restore = GoldFrameVariant::Restore::Pirate;
    w.standAnim = "pirate_stand";
    w.notifyMiddle = true;
    return w;
  }();
  return v;
}

// skeletonScale and notifyMiddle keep their defaults, so InitSlotGame leaves the scale alone and
// GoldFrameTheme binds free games through its base class.
const GoldFrameVariant& NirvanaRebirthVariant() {
  static const GoldFrameVariant v = [] {
    GoldFrameVariant w;
    w.boostSymbol = 8;
    w.boostCount = 4;
    w.animPre = "phoenix";
    w.pool = kPool29;
    w.startRows = {4, 4, 4, 4, 4};
    w.outerFrames = kPirateOuterFrames;
    w.middleFrames = kMiddleFrames;
    w.scatterArea = kScatter20;
    w.roundController = "pirate";
    w.rowAnim = "phoenix_row_0";
    w.restore = GoldFrameVariant::Restore::Nirvana;
    w.standAnim = "stand";
    w.video = true;
    return w;
  }();
  return v;
}

// [SECTION] planner

GoldFramePlanner::Plan GoldFramePlanner::Make(const std::vector<int32_t>& poolIn,
                                              const std::vector<int32_t>& triggerIds, uint64_t bet) {
  // The plan is made by walking the respin counter ahead of the round: count is the steps left
  // before a landing is due, R the boosts and coins still to place. Steps are added until R is 0,
  // then three empty ones close the round.
  Plan plan;
  plan.frames.emplace_back();
  std::vector<int32_t> pool = poolIn;
  // Trigger cells are already taken. They are marked -1 rather than erased, because the draws
  // below rely on pool positions keeping their row. Trigger id 5, for example, becomes cell 5 + 3
  // + 3 = 11.
  for (int32_t v : triggerIds) {
    auto it = std::find(pool.begin(), pool.end(), RespinCell(v));
    if (it != pool.end()) *it = -1;
  }
  int32_t nx = Pick(kXBoosts);
  int32_t nu = Pick(kUpBoosts);
  // The coin quota is at least 2, so R starts above zero and the loop below runs at least once.
  int32_t nc = 2 + SlotRandom::GetSlotRandom(0, 3);
  plan.xBoosts = nx;
  plan.upBoosts = nu;
  plan.coins = nc;
  int32_t R = nx + nu + nc;
  const int32_t last = static_cast<int32_t>(pool.size()) - 1;
  // Pool position 9 is the last of the growable rows: it opens with the first up-boost.
  int32_t open = 10;
  int32_t count = 3;
  while (R >= 1) {
    GoldFrame F;
    --count;
    // When count reaches 0 the step has to land something, or the round would run out with quotas
    // unplaced. From 3 that allows two empty steps in a row at most; otherwise a step lands
    // something half of the time.
    if (count == 0 || SlotRandom::GetSlotRandom() < 0.5f) {
      // Capped by R, so a step can't ask for more cells than are left to place.
      const int32_t k = std::min(Pick(kCellsInStep), R);
      bool up = false;
      bool endedEarly = false;
      for (int32_t placed = 0; placed < k;) {
        // Draws again until it meets a cell not yet taken. Positions below open belong to rows not
        // shown yet and are out of reach.
        int32_t pos = SlotRandom::GetSlotRandom(open, last);
        while (pool[static_cast<size_t>(pos)] < 0)
          pos = SlotRandom::GetSlotRandom(open, last);
        const int32_t cell = pool[static_cast<size_t>(pos)];
        const int32_t column = Column(cell);
        // The column decides what may land: x-boosts in column 4, coins in columns 1-3, up-boosts
        // in column 0, one per step at most. Each branch pushes to all three lists, which must
        // stay parallel.
        if (column == 4 && nx > 0) {
          F._ids.push_back(cell);
          F._golds.push_back(0);
          F._boosts.push_back(true);
          --nx;
        } else if (column >= 1 && column <= 3 && nc > 0) {
          F._ids.push_back(cell);
          // With a bet of 100 a coin is worth 100 at weight 80 or 200 at weight 20; the zero entry
          // has no weight.
          F._golds.push_back(bet * static_cast<uint64_t>(Pick(kCoinMultiple)));
          F._boosts.push_back(false);
          --nc;
        } else if (column == 0 && nu > 0 && !up) {
          F._ids.push_back(cell);
          F._golds.push_back(0);
          F._boosts.push_back(true);
          --nu;
          up = true;
          count = 3;
        } else if (up && nx == 0 && nc == 0) {
          // One up-boost has landed in this step and only more of them remain, so no further draw
          // could succeed and the loop would not end. Setting count to 2 makes the next landing
          // due a step sooner; the _leftCount pass below does not read it.
          count = 2;
          endedEarly = true;
          break;
        } else {
          // This column's quota is used up, so the cell stays free and placed is unchanged: the
          // same slot is drawn again.
          continue;
        }
        // Taken cells leave the pool, so no cell is planned twice in a round.
        pool[static_cast<size_t>(pos)] = -1;
        --R;
        ++placed;
      }
      if (!endedEarly) count = 3;
      // The row an up-boost adds shows from the next step: a coin drawn into
      // it now would land unseen and never be paid.
      if (up) open -= 3;
    }
    plan.frames.push_back(std::move(F));
  }
  // These let the counter run out after the last landing.
  for (int i = 0; i < 3; ++i)
    plan.frames.emplace_back();
  // Writes the counter each step starts with: a landing puts the next step back to 3, an empty one
  // takes 1 off. A landing in step 1 followed by three empty steps gives 3, 3, 2, 1. Frame 0 is
  // skipped.
  int32_t l = 3;
  for (size_t i = 1; i < plan.frames.size(); ++i) {
    plan.frames[i]._leftCount = l;
    l = plan.frames[i]._ids.empty() ? l - 1 : 3;
  }
  return plan;
}

// [SECTION] set-up

void GoldFrameRespin::InitSlotGame(View view) {
  gameView = std::move(view);
  SlotGame* game = SlotGame::Inst();
  SlotRespinMaster& master = SlotRespinMaster::Inst();
  if (game) game->_disableSymbol = variant.boostSymbol;
  // Set for all three variants, not just the pirate one.
  master._isPirateTheme = true;
  master._pirateThemeBoostSymbolCount = variant.boostCount;
  master.SetAnimPre(variant.animPre);
  master._boost = variant.boostSymbol;
  mainReel = gameui::Need<ui::Component>(gameView, "main_reel");
  // The trigger ids of columns 1-3, all four rows.
  master._customRespinArea = {4, 8, 12, 5, 9, 13, 6, 10, 14, 7, 11, 15};
  // The game's areas use main-grid cells, 5 x row + column with row 0 at the bottom, while the
  // master's trigger ids are 4 x column + position from the top. Id 4 above and cell 16 below are
  // the same place.
  if (game) {
    game->_customArea = variant.scatterArea;
    game->_customScatterArea = variant.scatterArea;
    // The same twelve cells, row-major.
    game->_customRespinArea = {16, 17, 18, 11, 12, 13, 6, 7, 8, 1, 2, 3};
  }
  // The listener captures this, so the object has to outlive any round the master may start.
  master._startRespinListener = [this] { PlanGoldFrames(); };
  if (variant.skeletonScale > 0) SlotEffect::Inst().SetSkeletonScale(variant.skeletonScale);
}

std::string GoldFrameRespin::GetParticleName(int reelIdx, std::string base) const {
  if (variant.notifyMiddle && reelIdx >= 1 && reelIdx <= 3) return "FX_Notify4";
  return base;
}

// Chooses the window by whether the view has a MainWheel child; a null view takes the older one.
// GoldFrameTheme calls this just for variants with notifyMiddle.
void GoldFrameRespin::BindFreeGame(View view) {
  if (view && view->FindChild("MainWheel")) {
    SlotGameUI::Inst().BindFreeGameNew(std::move(view));
  } else {
    SlotGameUI::Inst().BindFreeGame();
  }
}

void GoldFrameRespin::RoundController(const char* page) {
  if (!mainReel) return;
  if (variant.roundController.empty()) {
    if (auto c = mainReel->GetController(0)) c->SetSelectedPage(page);
  } else {
    gameui::SelectPage(mainReel, variant.roundController, page);
  }
  gameui::SelectPage(mainReel, "c1", "0");
}

// [SECTION] round start

void GoldFrameRespin::ShowBoard() {
  // The background and the bars are looked up next to the main reel, through its parent.
  View parent;
  if (mainReel && mainReel->parent())
    parent = std::static_pointer_cast<ui::Component>(mainReel->parent()->shared_from_this());
  for (const char* name : {"grandbg", "effect"}) {
    if (auto o = gameui::Need<ui::Object>(parent, name)) o->SetAlpha(1);
  }
  for (const char* name : {"TopBar", "DownBar"}) {
    if (auto o = gameui::Need<ui::Object>(parent, name)) {
      o->SetVisible(true);
      o->SetAlpha(1);
    }
  }
  if (!mainReel) return;
  mainReel->SetAlpha(1);
  for (const char* name : {"reel_text_left", "reel_text_right"}) {
    if (auto text = gameui::Need<ui::Component>(mainReel, name)) {
      text->SetVisible(true);
      gameui::SelectIndex(text, 0, 0);
    }
  }
  for (const char* name : {"row1", "row2", "row3"}) {
    if (auto o = gameui::Need<ui::Object>(mainReel, name)) o->SetAlpha(1);
  }
  StopLoader(gameui::Need<ui::SkeletonLoader>(mainReel, "light"));
}

// Replaces the engine's plan and swaps the reels in one go. The engine's frames are read for the
// trigger coins and the booking first, so they may be cleared only at the very end.
void GoldFrameRespin::PlanGoldFrames() {
  SlotGame* game = SlotGame::Inst();
  SlotRespinMaster& master = SlotRespinMaster::Inst();
  ShowBoard();
  tempUp = 0;
  master.Clear();

  std::vector<View> reels;
  for (int c = 0; c < kColumns && mainReel; ++c)
    reels.push_back(gameui::Need<ui::Component>(mainReel, fmt::format("r{}", 6 + c)));
  // One missing reel is enough to give up the swap, since the plan needs all five columns.
  if (!game || reels.size() != kColumns || std::find(reels.begin(), reels.end(), nullptr) != reels.end()) {
    // Without its respin reels the round plays the engine's own plan on the
    // main reels: every cell they show reports each step.
    core::Log::Errorf("{}: the respin reels \"r6\"..\"r10\" are missing; the round plays on the main reels",
                      variant.animPre);
    int32_t cells = 0;
    if (game) {
      for (const auto& reel : game->_reels) {
        if (!reel) continue;
        // The last symbol of a reel is not counted: the symbol count is one more than the visible
        // rows, as in the set-up of the respin reels below.
        for (int i = 0; i + 1 < reel->GetSymCount() && i < static_cast<int>(reel->GetSymbols().size()); ++i)
          if (reel->GetSymbols()[static_cast<size_t>(i)]->_reel) ++cells;
      }
    }
    master.SetSpinCountMax(std::max(cells, 1));
    // With planning_ off, OnRespinEnd skips the comparison of paid and planned.
    planned_ = 0;
    planning_ = false;
    return;
  }

  // A copy, because the reels below are filled from it and the master's frames are replaced
  // afterwards.
  const GoldFrame trigger = master.GetFrame0();
  const uint64_t bet = game->GetBet();
  GoldFramePlanner::Plan plan = GoldFramePlanner::Make(variant.pool, trigger._ids, bet);

  // The engine's plan was booked as the round's record when the round was
  // won; the plan made here replaces it, so the difference is booked.
  uint64_t dropped = 0;
  // Frame 0 holds the trigger coins, which the new plan keeps, so it is not part of what is
  // dropped.
  for (size_t i = 1; i < master._frames.size(); ++i)
    for (uint64_t g : master._frames[i]._golds)
      dropped += g;
  uint64_t triggerCoins = 0;
  for (uint64_t g : trigger._golds)
    triggerCoins += g;
  uint64_t coins = 0;
  for (const GoldFrame& f : plan.frames)
    for (uint64_t g : f._golds)
      coins += g;
  // Each x-boost adds one to the multiplier, and it applies to trigger coins too. Trigger coins of
  // 300, planned coins of 400 and one x-boost give (300 + 400) x 2 = 1400.
  const auto times = static_cast<uint64_t>(plan.xBoosts + 1);
  planned_ = (triggerCoins + coins) * times;
  FeatureStats& stats = FeatureStats::Inst();
  stats.Trigger(kFeature);
  stats.Histogram(kFeature, "x-boosts (10/80/10 %)", plan.xBoosts);
  stats.Histogram(kFeature, "up-boosts (10/50/30/10 %)", plan.upBoosts);
  stats.Histogram(kFeature, "coins planned", plan.coins);
  stats.Book(kFeature, "dropped engine plan", -num::BigInt(dropped));
  // The trigger coins stay in the record once, so just their extra multiples are added: in the
  // same example 400 x 2 + 300 x 1 = 1100.
  stats.Book(kFeature, "planned coins", num::BigInt(coins * times + triggerCoins * (times - 1)));
  auto current = SpinPipeline::Current();
  // The spin may have won something before the round; OnRespinEnd subtracts this so that only the
  // round's own win is compared.
  winAtPlan_ = current ? current->totalWin() : 0;
  planning_ = true;

  // [9] The respin reels over the main reels.
  game->ResetReels();
  RoundController("off");
  std::vector<std::shared_ptr<SlotReel>> list;
  int32_t countMax = 0;
  for (int c = 0; c < kColumns; ++c) {
    auto reel = std::make_shared<SlotReel>(reels[static_cast<size_t>(c)], c, kRespinRows, kColumns, false);
    const bool outer = c == 0 || c == kColumns - 1;
    reel->SetAtnReelSymbols(outer ? variant.outerFrames : variant.middleFrames);
    // One symbol beyond the visible rows. countMax adds up the visible ones alone: 3 + 4 + 4 + 4 +
    // 3 = 18, or 20 when every column starts with four.
    reel->SetSymCount(variant.startRows[static_cast<size_t>(c)] + 1);
    countMax += variant.startRows[static_cast<size_t>(c)];
    // Carries the main grid over, so the board looks unchanged when the reels are swapped. Rows
    // count from the bottom but respin positions from the top: row 1 of column 2 is result index 7
    // and cell 14 + 5 = 19, which is trigger id 10. Result symbols are 1-based, frames 0-based.
    for (int row = 0; row < kMainRows; ++row) {
      std::shared_ptr<SymbolNode> node = reel->GetSymbolNode(row);
      if (!node || !node->_reel) continue;
      const size_t at = static_cast<size_t>(row * kColumns + c);
      const int frame = at < game->_resultSymbols.size() ? game->_resultSymbols[at] - 1 : 0;
      const int32_t cell = kRespinRows * c + (kRespinRows - 1 - row);
      uint64_t gold = 0;
      for (size_t k = 0; k < trigger._ids.size(); ++k) {
        if (GoldFramePlanner::RespinCell(trigger._ids[k]) == cell && k < trigger._golds.size())
          gold = trigger._golds[k];
      }
      node->_reel->SetFrame(frame, gold);
    }
    list.push_back(std::move(reel));
  }
  master.SetSpinCountMax(countMax);

  // [10] Install them.
  SlotEffect& effect = SlotEffect::Inst();
  effect.ResetSymbolNodes();
  std::vector<std::vector<std::shared_ptr<SymbolNode>>> nodes;
  for (const auto& reel : list) {
    const auto& all = reel->GetSymbols();
    // The effect gets the first four nodes of each reel, the size of the main grid, or fewer if
    // the reel has fewer.
    nodes.emplace_back(all.begin(), all.begin() + std::min<size_t>(all.size(), kMainRows));
  }
  effect.SetSymbolNodes(std::move(nodes));
  // The nodes are collected first because list is moved away here.
  game->SetReels(std::move(list));
  // From here the master plays the new plan. Its statistics are already booked, so the frames can
  // be moved out.
  master.ClearFrames();
  for (GoldFrame& f : plan.frames)
    master._frames.push_back(std::move(f));
}

// [SECTION] steps and end

void GoldFrameRespin::OnRespinStart() {
  if (auto effect = gameui::Opt<ui::Object>(gameView, "effect")) effect->SetVisible(true);
  SlotRespinMaster& master = SlotRespinMaster::Inst();
  // tempUp is the rows already grown. One row is added per call, which keeps pace because the
  // planner lands at most one up-boost per step; with _upBoost 2 and tempUp 1 this step adds the
  // second row.
  if (master._upBoost - tempUp <= 0) return;
  if (mainReel && mainReel->numControllers() > 1)
    mainReel->GetController(1)->SetSelectedIndex(master._upBoost);
  if (auto light = gameui::Need<ui::SkeletonLoader>(mainReel, "light")) {
    // The callback holds the loader weakly, so a pending animation doesn't keep it alive once the
    // view is gone.
    std::weak_ptr<ui::SkeletonLoader> weak = light;
    // The animation's number is the up-boost count: western_row_2 or pirate_row_02 for the second
    // row.
    SkeletonLoaderExtend::SafelyPlayOnce(light, fmt::format("{}{}", variant.rowAnim, master._upBoost),
                                         [weak] {
                                           if (auto l = weak.lock(); ui::Alive(l)) {
                                             StopLoader(l);
                                             l->SetVisible(false);
                                           }
                                         });
  }
  if (SlotGame* game = SlotGame::Inst()) {
    for (int c = 1; c <= 3 && c < static_cast<int>(game->_reels.size()); ++c) {
      auto& reel = game->_reels[static_cast<size_t>(c)];
      // The count includes the one extra symbol, so it may reach 8, which is seven visible rows.
      if (reel && reel->GetSymCount() <= kRespinRows) reel->AddSymCount(1);
    }
  }
  // Three middle reels each show one more cell, so the maximum set at the start of the round grows
  // by the same three.
  master.AddSpinCountMax(3);
  ++tempUp;
}

void GoldFrameRespin::OnRespinEnd() {
  SlotAudio::Inst().PauseMusic();
  SlotGame* game = SlotGame::Inst();
  if (!game) return;
  // False when the round played the engine's plan, which has nothing to compare. Clearing it keeps
  // a second call from booking the round twice.
  if (planning_) {
    // The coins collected since the plan against what it planned.
    planning_ = false;
    auto current = SpinPipeline::Current();
    const uint64_t paid = (current ? current->totalWin() : 0) - winAtPlan_;
    FeatureStats& stats = FeatureStats::Inst();
    stats.Histogram(kFeature, "rows grown", tempUp);
    stats.Count(kFeature, paid == planned_ ? "rounds paid as planned" : "rounds paid otherwise");
    if (paid != planned_)
      core::Log::Errorf("{}: the round planned {} and paid {}", variant.animPre, planned_, paid);
  }
  // The respin reels are let go before the main ones, r1 to r5, are built again from their
  // components.
  game->ResetReels();
  if (!mainReel) return;
  std::vector<std::shared_ptr<SlotReel>> list;
  for (int c = 0; c < kColumns; ++c) {
    View r = gameui::Need<ui::Component>(mainReel, fmt::format("r{}", 1 + c));
    if (!r) continue;
    // Puts the five nodes back at their resting heights, 150 apart, with x unchanged. In an outer
    // column n5 sits at -225 and n1 at 375; in a middle column they sit at -75 and 525.
    if (variant.restore == GoldFrameVariant::Restore::Western) {
      const float start = c == 0 || c == kColumns - 1 ? -225.0f : -75.0f;
      for (int n = 5; n >= 1; --n) {
        if (auto node = r->FindChild(fmt::format("n{}", n)))
          node->SetPosition({node->x(), start + 150.0f * static_cast<float>(5 - n)});
      }
    }
    r->SetAlpha(1);
    list.push_back(std::make_shared<SlotReel>(r, c, kMainRows, kColumns, false));
  }
  // Same hand-over as at the start of the round: nodes first, then the reels, since SetReels takes
  // the list.
  std::vector<std::vector<std::shared_ptr<SymbolNode>>> nodes;
  for (const auto& reel : list) {
    const auto& all = reel->GetSymbols();
    nodes.emplace_back(all.begin(), all.begin() + std::min<size_t>(all.size(), kMainRows));
  }
  SlotEffect::Inst().ResetSymbolNodes();
  SlotEffect::Inst().SetSymbolNodes(std::move(nodes));
  game->SetReels(std::move(list));
  RoundController("on");
  // Each variant brings back its own view parts; Nirvana has none here. The standing animation on
  // n14 is restarted for all three.
  if (variant.restore == GoldFrameVariant::Restore::Western) {
    if (auto n15 = gameui::Need<ui::Object>(gameView, "n15")) n15->SetAlpha(1);
  } else if (variant.restore == GoldFrameVariant::Restore::Pirate) {
    for (const char* name : {"n15", "n21"})
      if (auto o = gameui::Need<ui::Object>(gameView, name)) o->SetAlpha(1);
  }
  SkeletonLoaderExtend::SafelyPlayLoop(gameui::Need<ui::SkeletonLoader>(gameView, "n14"), variant.standAnim);
}
