#pragma once
// FeatureStats: the named figures a game's features publish while they play
// (meters filled, cards completed, bosses beaten, coins each paid), per
// thread, so a simulation reads what the features decided without knowing
// them. Each figure belongs to a feature ("meter 1", "bingo", "boss") and has
// a name within it; a figure is a count, a coin sum or a histogram of
// whole-number buckets. Names are looked up without allocating once made.
// A feature that credits coins itself books them under the coin figure
// "paid": the simulation's ledger counts them with the spins' own records.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/num/BigInt.h"

class FeatureStats {
 public:
  // A coin figure of this name holds what a feature credited (or took) outside
  // the spins' win records; the simulation's ledger counts it as a reward.
  static constexpr const char* kPaid = "paid outside spins";

  // A count of this name is how often a feature was triggered; a feature
  // that publishes it prints its share of the return beside it.
  static constexpr const char* kTriggers = "triggers";
  // Coin figures of this prefix are a feature's credits by kind ("booked
  // coin", "booked jackpot"), each booked where its amount is decided.
  static constexpr const char* kBooked = "booked ";
  // What a feature paid through the spins' own win records (a respin board's
  // line of the record): counted for its share only, the records hold it.
  static constexpr const char* kWon = "won in spins";

  struct Feature {
    std::map<std::string, uint64_t, std::less<>> counts;
    std::map<std::string, num::BigInt, std::less<>> coins;
    std::map<std::string, std::map<int64_t, uint64_t>, std::less<>> histograms;
  };
  using Data = std::map<std::string, Feature, std::less<>>;

  // This thread's figures.
  static FeatureStats& Inst();
  // The feature a timed activity's figures go under: "activity " + its package.
  static std::string Activity(std::string_view package);

  void Count(std::string_view feature, std::string_view name, uint64_t n = 1);
  void AddCoins(std::string_view feature, std::string_view name, const num::BigInt& amount);
  void Histogram(std::string_view feature, std::string_view name, int64_t bucket, uint64_t n = 1);
  void Trigger(std::string_view feature) { Count(feature, kTriggers); }
  // One credit the feature makes itself, outside the spins' win records: kept
  // under its kind and added to "paid", which the ledger and the return count.
  void Book(std::string_view feature, std::string_view kind, const num::BigInt& amount);
  // One credit beside the play (a level-up's reward, a video's double): kept
  // under its kind and added to kPaid, which the ledger counts as a reward
  // and the return does not.
  void Reward(std::string_view feature, std::string_view kind, const num::BigInt& amount);

  // The free spins that follow, up to the next paid spin, are this feature's
  // prize (its free games, a pick's free spins): what they win in the spins'
  // records counts for its share, as kWon. The simulation books it.
  void FreeGamesOf(std::string_view feature) {
    if (beforeFreeGamesOf) beforeFreeGamesOf();
    freeGamesOf_.assign(feature);
  }
  // Runs before the free spins change hands (a feature's free game right
  // after another free game): what the spins so far won stays with theirs.
  std::function<void()> beforeFreeGamesOf;
  const std::string& freeGamesOf() const { return freeGamesOf_; }
  void EndFreeGamesOf() { freeGamesOf_.clear(); }

  const Data& data() const { return data_; }
  bool empty() const { return data_.empty(); }
  void Clear() {
    data_.clear();
    paid_ = num::BigInt();
    freeGamesOf_.clear();
  }
  // Every feature's "paid" figure added up, kept as they grow: what a round's
  // ledger reads twice without walking the figures.
  const num::BigInt& paid() const { return paid_; }

  // Adds another game's figures to these (a run split over threads).
  static void Merge(Data& into, const Data& from);

 private:
  Feature& At(std::string_view feature);

  Data data_;
  num::BigInt paid_;
  std::string freeGamesOf_;
};
