#pragma once
// GoldFrameRespin: the growing-rows hold-and-spin round three themes share
// (Westerntales, GhostPirate, NirvanaRebirth). Each theme is this one
// implementation over its own row of the difference table (GoldFrameVariant).
// The round's plan is made in full when it starts (GoldFramePlanner): coins
// in the middle columns, up-boosts in the left column that grow the middle
// reels a row each, x-boosts in the right column that raise the final coin
// multiplier; the round then swaps the 5x4 reels for five 7-row respin reels
// and gives the main reels back when it ends.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ThemeGame/SlotRespin/SlotRespinMaster.h"
#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameTheme.h"

namespace ui {
class Component;
}

// One theme's column of the difference table.
struct GoldFrameVariant {
  enum class Restore { Western, Pirate, Nirvana };

  // Never drawn in the main grid; the respin master's boost symbol too.
  int32_t boostSymbol = 0;
  // Boost cells per outer column.
  int32_t boostCount = 3;
  std::string animPre;
  // The planner's cell pool: the three growable rows first, top row first.
  std::vector<int32_t> pool;
  // Visible rows of the respin reels at the start, left to right.
  std::array<int32_t, 5> startRows{};
  // Movie-clip frames a rolling respin cell shows.
  std::vector<int32_t> outerFrames;
  std::vector<int32_t> middleFrames;
  // Main-grid cells (row-major, row 0 at the bottom) a scatter may land on.
  std::vector<int32_t> scatterArea;
  // The symbol animation scale; 0 leaves it as it is.
  float skeletonScale = 0;
  // The main reel's round controller: by name, or empty for controller #0.
  std::string roundController;
  // The row-growth animation on "light" is this text + the up-boost count.
  std::string rowAnim;
  Restore restore = Restore::Western;
  std::string standAnim;
  // The reel particle "FX_Notify4" on the middle reels and the newer free-game window.
  bool notifyMiddle = false;
  // The respin-won window enters through the transition video.
  bool video = false;
};

const GoldFrameVariant& WesterntalesVariant();
const GoldFrameVariant& GhostPirateVariant();
const GoldFrameVariant& NirvanaRebirthVariant();

// The round's plan, made from the pool, the trigger coins and the bet.
// Respin cells are 7 x column + position, position 0 the top of a fully
// grown column; the engine's trigger ids (4 per column) map to v + 3 x (v / 4) + 3.
class GoldFramePlanner {
 public:
  struct Plan {
    // Frame 0 is an empty frame that is never played.
    std::vector<GoldFrame> frames;
    // The round's quotas as drawn.
    int32_t xBoosts = 0;
    int32_t upBoosts = 0;
    int32_t coins = 0;
  };

  static int32_t RespinCell(int32_t triggerId) { return triggerId + 3 * (triggerId / 4) + 3; }
  static int32_t Column(int32_t cell) { return cell / 7; }

  // Every coin is worth the bet times 1 or 2. Cells an up-boost opens are
  // drawable from the next step on: the row only shows when that step starts.
  static Plan Make(const std::vector<int32_t>& pool, const std::vector<int32_t>& triggerIds, uint64_t bet);
};

// The round's state and the hook bodies the three themes forward to.
class GoldFrameRespin {
 public:
  using View = std::shared_ptr<ui::Component>;

  explicit GoldFrameRespin(const GoldFrameVariant& v) : variant(v) {}

  void InitSlotGame(View gameView);
  // The respin master's start listener: replaces the engine's plan and swaps in the respin reels.
  void PlanGoldFrames();
  void OnRespinStart();
  void OnRespinEnd();
  std::string GetParticleName(int reelIdx, std::string base) const;
  void BindFreeGame(View gameView);

  const GoldFrameVariant& variant;
  // Rows added so far this round.
  int32_t tempUp = 0;
  View gameView;
  View mainReel;

 private:
  void ShowBoard();
  void BuildRespinReels();
  void RoundController(const char* page);

  // What the round was planned to pay, and the win counted when it started.
  uint64_t planned_ = 0;
  uint64_t winAtPlan_ = 0;
  bool planning_ = false;
};

// The theme base the three themes derive from with themselves as T.
template <class T>
class GoldFrameTheme : public SlotGameTheme<T> {
 public:
  using View = SlotGameTheme<>::View;

  explicit GoldFrameTheme(const GoldFrameVariant& v) : respin(v) {}

  void InitSlotGame(View gameView, View effectRoot) override {
    SlotGameTheme<T>::InitSlotGame(gameView, effectRoot);
    respin.InitSlotGame(std::move(gameView));
  }
  void OnRespinStart() override {
    SlotGameTheme<T>::OnRespinStart();
    respin.OnRespinStart();
  }
  void OnRespinEnd() override {
    SlotGameTheme<T>::OnRespinEnd();
    respin.OnRespinEnd();
  }
  std::string GetParticleName(int reelIndex) override {
    return respin.GetParticleName(reelIndex, SlotGameTheme<T>::GetParticleName(reelIndex));
  }
  void BindFreeGame(View gameView) override {
    if (respin.variant.notifyMiddle) {
      respin.BindFreeGame(std::move(gameView));
    } else {
      SlotGameTheme<T>::BindFreeGame(std::move(gameView));
    }
  }
  bool winRespinSwitchUseVideo() const override { return respin.variant.video; }
  // The round plays on the view's respin reels r6..r10.
  bool FeaturesNeedScreen() const override { return true; }
  bool ShouldHideCoinSymbolOnCoinAnimation() override { return respin.variant.video; }

  GoldFrameRespin respin;
};
