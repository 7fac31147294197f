#pragma once
// ITarget: any entry the outcome generator picks by cumulative weight.

// Targets, sub-targets, free games, jackpots and win buckets carry their
// weight here; a weighted choice walks a list adding up `_rate`.
class ITarget {
 public:
  virtual ~ITarget() = default;

  float _rate = 0.0f;
};
