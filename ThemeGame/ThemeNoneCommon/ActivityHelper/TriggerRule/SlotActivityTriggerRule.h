#pragma once
// SlotActivityTriggerRule: decides from the main game's result after a
// base-game spin whether an activity's feature game fires, and how far
// progress-keeping rules have come. A configuration that does not fit the
// theme raises std::runtime_error out of RuleTriggered / StepForward.

class SlotActivityParas;

class SlotActivityTriggerRule {
 public:
  virtual ~SlotActivityTriggerRule() = default;
  virtual bool RuleTriggered(const SlotActivityParas& paras) = 0;
  // Progress steps this spin made.
  virtual int StepForward(const SlotActivityParas& paras) {
    (void)paras;
    return 0;
  }
  virtual void Reset() {}
};
