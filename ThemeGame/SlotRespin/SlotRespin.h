#pragma once
// SlotRespin: the base of a theme's own respin round (one the theme plans and
// reveals itself rather than the respin master's frames). Entering raises
// "start-specialSpin" and leaving "end-specialSpin", which the bottom bar
// counts as one special spin.

#include <cstdint>
#include <vector>

#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotEvent/UniValue.h"

class SlotRespinMaster;
class TargetController;

class SlotRespin {
 public:
  virtual ~SlotRespin() = default;

  virtual void ProduceWinRespinResult(TargetController& thiz, std::vector<uint16_t>& results) {
    (void)thiz, (void)results;
  }
  virtual void OnSpinDone(SlotRespinMaster& master) { (void)master; }
  virtual void ProduceRouter(uint64_t bet, uint64_t totalCoins) { (void)bet, (void)totalCoins; }
  virtual void Start() { SlotEvent::Trigger("start-specialSpin", UniValue(0)); }
  virtual void End() { SlotEvent::Trigger("end-specialSpin", UniValue(0)); }

  // A planned round waits to be entered.
  bool trigger = false;
};
