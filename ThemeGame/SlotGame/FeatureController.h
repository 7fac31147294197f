#pragma once
// FeatureController: tells the quests that a theme feature has started.

// Process-wide (Inst).
class FeatureController {
 public:
  static FeatureController& Inst();

  // Raises "feature" (object form) with the task payload ("feature",
  // "feature", the running theme's id, 1); no theme running gives an empty id.
  void AddFeatureProgreeToWQ();
};
