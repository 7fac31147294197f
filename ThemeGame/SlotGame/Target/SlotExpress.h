#pragma once
// SlotExpress: one node of a player segment's strategy tree, which names the
// current target set as the player spins and as time passes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SlotCore/SlotCore/SlotOnce.h"

namespace json {
class Node;
}

enum class SlotExpressType : int32_t {
  ROOT = 0,
  SPIN = 1,
  TIME = 2,
  LOOP = 3,
};

// "root", "spin", "time", "loop"; nullopt for any other text.
std::optional<SlotExpressType> ToExpressType(std::string_view text);

// A node runs while its condition holds for its value: seconds since its last
// reset for TIME, its counter otherwise. A SPIN leaf counts "spin" events; a
// node with children runs them in order as phases and counts completed
// passes. Times are whole Unix seconds of core::Clock.
class SlotExpress {
 public:
  // Index of the running child; -1 until the first Reset.
  int32_t _frameIdx = -1;
  SlotExpressType _type = SlotExpressType::ROOT;
  Amount _a;
  int32_t _current = 0;
  int32_t _start = 0;
  // The target-set name of a leaf.
  std::string _target;
  std::vector<SlotExpress> _expresses;

  // "type", "count", "op" (an integer character code: a text reads as 0, a
  // condition that never holds), "target" and "exps". A node whose "type" is
  // no kind text gives nullopt, and such children are skipped, each with a
  // warning naming `where`.
  static std::optional<SlotExpress> Read(const json::Node& node, std::string_view where = "strategy");

  bool IsRunning() const;
  void Trigger(int32_t delta) { _current += delta; }
  // Passes one counted event down to the running leaf; true when a SPIN leaf counted it.
  bool TriggerSpin();
  // At most one phase step per call.
  void Update();
  void Reset();
  // The running leaf's target-set name; empty while no child runs (never reset).
  const std::string& CurrentTarget() const;

 private:
  // The running child, or null while _frameIdx is out of range.
  SlotExpress* Running();
  const SlotExpress* Running() const;
};
