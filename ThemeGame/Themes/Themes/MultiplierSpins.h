#pragma once
// MultiplierSpins: a spin context's multiplier strip. Each winning spin draws
// a multiplier, rolls a 3-cell horizontal strip onto it and multiplies every
// win the context credits; a losing spin leaves the strip still.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Object.h"

namespace ui {
class Component;
}
class SlotSimpleReel;
class SpinPipeline;

class MultiplierSpins : public std::enable_shared_from_this<MultiplierSpins> {
 public:
  // Every value comes from the caller.
  struct Settings {
    // The strip (nodes "n1".."n4"); none: the multiplier is drawn and paid unseen.
    ui::Ptr<ui::Component> strip;
    // The text of each strip cell that shows prefix + value.
    std::string text;
    std::string prefix = "x";
    // Multipliers and their weights, index for index.
    std::vector<int32_t> values;
    std::vector<int32_t> weights;
    float rollSeconds = 1.5f;
    std::string sound;
    // Where the multiplied share of each win is booked.
    std::string feature;
  };

  // Takes over the context's reel-done and win listeners; they hold the strip.
  static std::shared_ptr<MultiplierSpins> Attach(const std::shared_ptr<SpinPipeline>& context,
                                                 Settings settings);
  // After Attach: each winning spin's multiple, as the strip drew it, goes
  // to the histogram "multiples" of `feature`.
  static void CountMultiples(const std::shared_ptr<SpinPipeline>& context,
                             const std::shared_ptr<MultiplierSpins>& strip, std::string feature);
  ~MultiplierSpins();

  // The multiplier of the last winning spin; 1 before the first.
  int32_t coef() const { return coef_; }
  // The strip's three stops of the last winning spin (decoy, coef, decoy).
  const std::vector<int32_t>& stops() const { return stops_; }
  // Draws one multiplier over the weights (the strip's middle stop).
  int32_t Draw() const;
  // Lets go of the strip (the feature's collect).
  void Drop();

 private:
  explicit MultiplierSpins(Settings settings);
  int32_t Decoy() const;
  void ShowCell(const ui::Ptr<ui::Component>& node, uint16_t index, bool end) const;

  Settings settings_;
  int32_t total_ = 0;
  int32_t coef_ = 1;
  // What the last spin's records still have to credit.
  uint64_t pending_ = 0;
  std::vector<int32_t> stops_;
  std::unique_ptr<SlotSimpleReel> reel_;
};
