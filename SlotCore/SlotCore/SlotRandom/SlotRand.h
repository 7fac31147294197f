#pragma once
// Adaptive hit rates: coefficients, rated entries and the container that
// matches them. The game creates empty containers only, so this stays inert.

#include <functional>
#include <string>
#include <vector>

// A rate coefficient: each count adds one hit and contributes b - d·h,
// clipped to its positive part for a buff or its negative part for a debuff.
class SlotCoef {
 public:
  SlotCoef(std::string name, float base, float delta, bool debuff);

  // One more hit, then the contribution at the new hit count.
  float Count();
  // The contribution at the current hit count.
  float Contribution() const;

  std::string _name;
  float _base;
  float _delta;
  int _hitTime = 0;
  bool _debuff;
};

// One rated outcome: rate = (1 + Σ coefficient contributions)·B + D·L.
class SlotRand {
 public:
  SlotRand(std::string name, float base, float delta, std::function<void()> onHit = {});

  // Counts every coefficient once.
  float Rate();

  std::string _name;
  float _base;
  float _delta;
  std::vector<SlotCoef> _coefs;
  int _loseTime = 0;
  int _hitTime = 0;
  std::function<void()> _onHit;
};

// The entries of one theme, matched once per spin, saved as "default"-store ints.
class SlotRandContainer {
 public:
  explicit SlotRandContainer(std::string name);

  void Add(SlotRand rand);
  // Counts a spin of the running game, then the first entry whose rate
  // reaches a uniform draw in [0, 1] wins; every other entry loses once.
  // Null (logged) when the container is empty.
  SlotRand* Match();
  // Lose and hit counts as <container><entry>"_lt"/"_ht", coefficient hit
  // counts as <entry><coefficient>"_ht". An empty container writes nothing.
  void Save() const;
  // Reads the lose and hit counts back.
  void Read();

  const std::string& name() const { return _name; }
  const std::vector<SlotRand>& entries() const { return _rands; }
  std::vector<SlotRand>& entries() { return _rands; }

 private:
  std::string _name;
  std::vector<SlotRand> _rands;
};
