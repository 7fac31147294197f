#pragma once
// SlotPigController: the pig planner the pig themes share. Before a spin it
// decides how many pigs land and where; seven or more arm a pig respin whose
// later steps it plans at once; a picked pig's kind and coins are drawn here.
// One per thread for the life of the process: a plan left by a theme that was
// left is played by the next Apply, whatever spin that is.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

// What a picked pig reveals; the theme gives each kind its effect.
enum class PIGTYPE : int32_t {
  COIN = 0,
  DIAMOND = 1,
  MOVEUP = 2,
  PICK1 = 3,
  PICK2 = 4,
};

// The pig state of one cell. One object per cell for the whole process:
// lists of picked pigs see later picks on the same cell.
struct SlotPigIcon {
  PIGTYPE type = PIGTYPE::COIN;
  uint64_t coin = 0;
  uint16_t idx = 0;
  // The pig's number (from 1) in the latest placement or plan covering the cell.
  uint16_t order = 0;
};

// One planned respin step; no cells is an empty step.
struct SlotPigFrame {
  std::vector<uint16_t> icons;
};

class SlotPigController {
 public:
  // Where the planner's draws come from; tests script them.
  class Draws {
   public:
    virtual ~Draws() = default;
    // Uniform integer in [lo, hi].
    virtual int Uniform(int lo, int hi);
    // n distinct cells of 0 .. cells - 1, in draw order.
    virtual std::vector<uint16_t> Cells(uint16_t cells, uint16_t n);
  };

  using Listener = std::function<void(uint16_t cell, uint16_t symbol)>;

  // Icons exist for cells 0 .. kIcons - 1 only (a 5 x 4 grid at most).
  static constexpr uint16_t kIcons = 20;
  static constexpr int kMaxPigs = 14;
  // Pigs at which a spin arms the respin.
  static constexpr int kRespinPigs = 7;
  // Pig-count weights for 0 .. 14 pigs, out of 100000.
  static constexpr std::array<int32_t, 15> kCountWeights = {
      10000, 10000, 12000, 15000, 16000, 18000, 17600, 600, 400, 180, 120, 48, 32, 12, 8};
  // Multiplier rows, weights out of 10000.
  static constexpr std::array<int32_t, 8> kMultiplierWeights = {2800, 2400, 1500, 1300, 1200, 500, 200, 100};
  static constexpr std::array<float, 8> kMultipliers = {1, 1.5f, 2, 3, 4, 5, 8, 10};
  // Kind weights by picks left (0, 1, 2), out of 10000, in PIGTYPE walk
  // order COIN, DIAMOND, PICK1, PICK2, MOVEUP.
  static constexpr std::array<std::array<int32_t, 5>, 3> kKindWeights = {{
      {7300, 1000, 1500, 100, 100},
      {8000, 800, 1000, 100, 100},
      {9000, 0, 800, 0, 200},
  }};

  static SlotPigController& Inst();
  SlotPigController();

  void SetSym(uint16_t s) { sym = s; }
  // Reports the pigs to place now: a fresh draw, or the next planned step.
  void Apply(const Listener& listener);
  // Whether a draw armed a respin since the last call; clears it.
  bool TriggeredRespin();
  // The icon of a cell; null (logged) past the icons.
  SlotPigIcon* GetPig(uint16_t idx);
  // Draws the cell's kind and coins; pickTime is the picks left after this
  // one (0..2), negative for the value an unpicked pig shows. Null (logged)
  // past the icons.
  SlotPigIcon* Pick(uint16_t idx, int pickTime);
  // Column ascending, then the top row first within a column.
  void Sort(std::vector<uint16_t>& cells) const;
  void Sort(std::vector<SlotPigIcon*>& icons) const;
  // Drops every planned step.
  void Reset();

  // Null: the game's random source.
  void SetDraws(Draws* draws) { draws_ = draws; }
  // The pig count of a draw from kCountWeights.
  int DrawPigCount();
  // multiplier x bet in single precision, truncated (3 x 1.5 gives 4).
  static uint64_t CoinOf(float multiplier, uint64_t bet);
  // Grid shape the planner works on: the game's, or 4 x 5 without one.
  static int Rows();
  static int Columns();
  // The pig count of the latest fresh draw (-1 before any).
  int lastCount() const { return lastCount_; }
  // The multiplier row of the latest Pick, after any mirroring.
  int lastRow() const { return lastRow_; }

  uint16_t sym = 0;
  std::deque<SlotPigFrame> frames;
  std::map<uint16_t, SlotPigIcon> pigs;
  bool triggered = false;
  // The next fresh draw gives 7 to 14 pigs by their weights (a forced respin).
  bool forceRespin = false;

 private:
  bool Less(uint16_t a, uint16_t b, int columns) const;
  void Plan(std::vector<uint16_t> drawn);
  int Weighted(const int32_t* weights, size_t n, int total);

  Draws defaultDraws_;
  Draws* draws_ = nullptr;
  int lastCount_ = -1;
  int lastRow_ = 0;
};
