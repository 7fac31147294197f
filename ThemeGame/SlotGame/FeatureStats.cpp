/*
 * Files figures in a two-level map, feature first and then figure name, creating either level on
 * first use, so callers register nothing beforehand. Coins filed as "paid" also grow the running
 * total paid_, which has to move in step with the map; Reward files under kPaid instead and leaves
 * that total alone.
 */
#include "ThemeGame/SlotGame/FeatureStats.h"

#include "platform/core/Lazy.h"

namespace {

// The coin figure a feature's own credits add up in; the ledger counts them with the spins' wins.
constexpr std::string_view kPaidName = "paid";

// The lookup compares the string_view directly, so a std::string is built only for a missing
// entry, which starts value-initialised (a count at 0). Adding other names leaves the returned
// reference valid, as std::map nodes do not move.
template <class Map>
typename Map::mapped_type& Slot(Map& map, std::string_view name) {
  auto it = map.find(name);
  if (it == map.end()) it = map.emplace(std::string(name), typename Map::mapped_type{}).first;
  return it->second;
}

}  // namespace

FeatureStats& FeatureStats::Inst() {
  return core::Lazy<FeatureStats>::Inst();
}

std::string FeatureStats::Activity(std::string_view package) {
  std::string name = "activity ";
  name += package;
  return name;
}

FeatureStats::Feature& FeatureStats::At(std::string_view feature) {
  return Slot(data_, feature);
}

void FeatureStats::Count(std::string_view feature, std::string_view name, uint64_t n) {
  Slot(At(feature).counts, name) += n;
}

void FeatureStats::AddCoins(std::string_view feature, std::string_view name, const num::BigInt& amount) {
  Slot(At(feature).coins, name) += amount;
  if (name == kPaidName) paid_ += amount;
}

void FeatureStats::Histogram(std::string_view feature, std::string_view name, int64_t bucket, uint64_t n) {
  Slot(At(feature).histograms, name)[bucket] += n;
}

void FeatureStats::Book(std::string_view feature, std::string_view kind, const num::BigInt& amount) {
  Feature& f = At(feature);
  std::string name(kBooked);
  name += kind;
  // A credit of 500 of kind "coin" adds 500 to the coins and 1 to the count named "booked coin",
  // then 500 to "paid" and to paid_.
  Slot(f.coins, name) += amount;
  Slot(f.counts, name) += 1;
  Slot(f.coins, kPaidName) += amount;
  paid_ += amount;
}

void FeatureStats::Reward(std::string_view feature, std::string_view kind, const num::BigInt& amount) {
  Feature& f = At(feature);
  std::string name(kBooked);
  name += kind;
  Slot(f.coins, name) += amount;
  Slot(f.counts, name) += 1;
  Slot(f.coins, kPaid) += amount;
}

void FeatureStats::Merge(Data& into, const Data& from) {
  for (const auto& [featureName, feature] : from) {
    Feature& f = Slot(into, featureName);
    for (const auto& [name, n] : feature.counts)
      Slot(f.counts, name) += n;
    for (const auto& [name, amount] : feature.coins)
      Slot(f.coins, name) += amount;
    for (const auto& [name, histogram] : feature.histograms) {
      auto& h = Slot(f.histograms, name);
      for (const auto& [bucket, n] : histogram)
        h[bucket] += n;
    }
  }
}
