#pragma once
// StartRespinController: the planned coin respin on the feature board, 60
// cells (5 columns x 12 rows of feature reels, cell = column + 5 x row). When
// the feature starts a planner fixes the reward, the coin cells, their coins
// and the order in which they appear; each step then reveals the next
// planned step on the rolling feature reels, until the plan is empty and the
// planned reward is paid. The themes that play it differ only in the Rules.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Component;
class SkeletonLoader;
}  // namespace ui
class SlotCollect;

class StartRespinController {
 public:
  static constexpr int kColumns = 5;
  static constexpr int kRows = 12;
  static constexpr int kCells = kColumns * kRows;
  // Cells a plan may hold at most.
  static constexpr int kMaxCells = 50;
  // Respins the counter starts at and resets to.
  static constexpr int kCounter = 3;

  struct Icon {
    uint64_t coin = 0;
  };
  // One step: the cells it reveals; none is an empty step.
  struct Frame {
    std::vector<uint16_t> icons;
  };
  // A theme's column of the difference table.
  struct Rules {
    float a = 0;
    float b = 0;
    int least = 0;     // L
    int capFloor = 0;  // F
    uint16_t coinSymbol = 0;
    // Cell records survive from one feature to the next (only chosen cells overwritten).
    bool keepRecords = false;
    // Counter animations for 3, 2 and 1 respins left.
    std::array<std::string, 3> counterAnims;
    // Played when a step revealed coins; empty for none.
    std::string resetSound;
    // The counter hides, not drawn, when its old value is at most this.
    int hideAtOrBelow = 1;
    float skeletonScale = 1.0f;
  };
  struct Plan {
    std::vector<Icon> icons = std::vector<Icon>(kCells);
    std::deque<Frame> frames;
    uint64_t reward = 0;
  };
  using Listener = std::function<void(uint16_t cell, uint64_t coin)>;

  // Plans into plan when no step is left (target T of the meter, history bet
  // HB), then takes the next step off and calls listener for each of its
  // cells. True when no step is left afterwards.
  static bool Apply(Plan& plan, const Rules& rules, int32_t target, uint64_t historyBet,
                    const Listener& listener);
  // The planning alone.
  static void MakePlan(Plan& plan, const Rules& rules, int32_t target, uint64_t historyBet);

  // The counter after one step: 3 again when it revealed coins, else one
  // less. Answers whether it is still drawn (false: hidden for good).
  static bool CountStep(int& counter, int hitCount, int hideAtOrBelow);

  // The miner treasure's column.
  static const Rules& MinerRules();

  // The miner's planner: one object for the whole process.
  class RespinController {
   public:
    static RespinController& Inst();
    // Plans with the meter's target and the player's history bet.
    bool Apply(const SlotCollect& collect, const Listener& listener);
    // Drops an unfinished plan (the game is left); the cell records stay.
    void Drop() { plan.frames.clear(); }

    Plan plan;
  };

  // Where a step's plan comes from: the next step revealed (true: it was the
  // last) and the planned reward.
  struct Source {
    std::function<bool(const SlotCollect& collect, const Listener& listener)> apply;
    std::function<uint64_t()> reward;
  };
  using StepSetter = std::function<void(std::function<void()> step)>;

  StartRespinController(Rules rules, Source source);

  // Runs one step: reveals the next planned step on the feature reels and
  // hands the step's action to respinHandlerSetter; the action, run when
  // the reels have stopped, either completes (completeListener with the
  // planned reward) or counts the step (hitListener) and runs the next.
  static void StartRespinFeature(std::shared_ptr<StartRespinController> self,
                                 std::shared_ptr<SlotCollect> collect, StepSetter respinHandlerSetter,
                                 std::function<void(uint64_t)> completeListener,
                                 std::function<void(int)> hitListener);

  const Rules& rules() const { return rules_; }

  // ---- the board on the game screen, shared by the themes ----

  // The feature reels "feature_r1".. (one per column, 12 rows each) and
  // their presenter on "effect_feature"; a missing reel is logged and the
  // board plays without it.
  static void BuildBoard(const std::shared_ptr<ui::Component>& gameView);
  // Counts one step on the counter and shows it on "GameMode": the new
  // value's animation, the reset sound, or the loader hidden.
  static void ShowCounter(const std::shared_ptr<ui::SkeletonLoader>& gameMode, const Rules& rules,
                          int& counter, int hitCount);
  // The counter's animation for `left` respins on "GameMode".
  static void PlayCounter(const std::shared_ptr<ui::SkeletonLoader>& gameMode, const Rules& rules, int left);

 private:
  Rules rules_;
  Source source_;
};
