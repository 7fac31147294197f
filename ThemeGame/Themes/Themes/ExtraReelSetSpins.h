#pragma once
// ExtraReelSetSpins: feature spins played on extra reel sets in place of the
// main reels. Every set is a Reel of its own; the same columns are wild in
// all rows of every set for every spin. The sets' line wins of one spin are
// added and credited once; a losing spin goes straight on, a winning one
// after its win display and a pause. Everything it plays with comes from the
// caller: the sets' roots, the wild columns, the pause, the end.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/ui/Object.h"

namespace ui {
class Component;
}
class Reel;
class SpinPipeline;

class ExtraReelSetSpins : public std::enable_shared_from_this<ExtraReelSetSpins> {
 public:
  struct Setup {
    // One root per set; a null root makes a set without a screen, which still draws and pays.
    std::vector<ui::Ptr<ui::Component>> roots;
    uint16_t rows = 3;
    uint16_t cols = 5;
    // 0-based columns, wild in all rows of every set.
    std::vector<int> wildColumns;
    // The wild symbol; below 0: the game's.
    int32_t wild = -1;
    // The sets' win-effect skeletal scale; 0 leaves it.
    float skeletonScale = 0;
    // Seconds from the end of a win display to the next spin.
    float pauseAfterWin = 2.5f;
    // Each spin's credit is booked under this feature and kind.
    std::string feature;
    std::string kind = "reel sets";
    // A paying spin also raises the game's win events.
    bool winEvents = false;
    // Runs when the context has no spins left (the caller's end popup).
    std::function<void()> onEnd;
    // Runs before each spin, after the spins-left count went down.
    std::function<void()> beforeSpin;
    // Each set's share of the spin's quick-fire symbols, asked after
    // beforeSpin (a missing entry is 0). With it the wild cells are fixed
    // before the draw, so a share lands beside them.
    std::function<std::vector<uint16_t>()> quickFireShares;
    // Once every set has stopped, before the line wins; they wait for next.
    std::function<void(std::function<void()> next)> beforeLines;
  };

  static std::shared_ptr<ExtraReelSetSpins> Create(Setup setup);
  ~ExtraReelSetSpins();
  ExtraReelSetSpins(const ExtraReelSetSpins&) = delete;
  ExtraReelSetSpins& operator=(const ExtraReelSetSpins&) = delete;

  // Plays the context's spins one after another, then onEnd. The context's
  // spins left may grow meanwhile (free games won again).
  void Start(std::shared_ptr<SpinPipeline> context);
  // Drops the sets; a spin still under way pays nothing more.
  void Dispose();

  const std::vector<std::unique_ptr<Reel>>& sets() const { return sets_; }
  const Setup& setup() const { return setup_; }
  // What the last spin credited (all sets together).
  uint64_t lastWin() const { return lastWin_; }

  // The columns of a wild code: its decimal digits are 1-based column
  // numbers (15 -> {0, 4}); digits outside 1..cols are dropped.
  static std::vector<int> ColumnsOfCode(int code, int cols = 5);
  // The value of (value, weight) pairs picked by a weighted draw over their
  // weights out of total; the first value when the table is empty of pairs.
  static int32_t DrawPair(std::span<const int32_t> pairs, int32_t total);

 private:
  explicit ExtraReelSetSpins(Setup setup);
  // One turn of the loop: the end, or a spin of every set.
  void Next();
  void SetStopped(uint64_t generation);
  void Settle();

  Setup setup_;
  std::vector<std::unique_ptr<Reel>> sets_;
  std::weak_ptr<SpinPipeline> context_;
  uint64_t generation_ = 0;
  size_t pending_ = 0;
  uint64_t lastWin_ = 0;
  // Inside Next: a spin that ends at once (no columns to roll) loops here
  // instead of nesting another turn.
  bool looping_ = false;
  bool again_ = false;
  bool disposed_ = false;
};
