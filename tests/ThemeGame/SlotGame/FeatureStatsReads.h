#pragma once
// Reads of the simulation's feature figures for the theme tests.

#include <cstdint>
#include <string>

#include "ThemeGame/SlotGame/FeatureStats.h"

namespace featuretest {

// The feature's figures, or null when it has none.
inline const FeatureStats::Feature* Figures(const std::string& feature) {
  const auto& data = FeatureStats::Inst().data();
  auto f = data.find(feature);
  return f == data.end() ? nullptr : &f->second;
}

// The feature's count of `name`, 0 when never counted.
inline uint64_t Count(const std::string& feature, const std::string& name) {
  const FeatureStats::Feature* f = Figures(feature);
  if (!f) return 0;
  auto n = f->counts.find(name);
  return n == f->counts.end() ? 0 : n->second;
}

// Every feature's "paid" figure added up.
inline const num::BigInt& Paid() {
  return FeatureStats::Inst().paid();
}

}  // namespace featuretest
