#pragma once
// ActivityStats: what the timed activities publish for the simulation's
// books (counts, and the coins they credit outside the spins), under one
// feature per activity package. The lobby side cannot see the game's
// figures; the game installs the sink when it is made. Without a sink
// (lobby-only tests) nothing is kept.

#include <cstdint>
#include <string_view>

#include "platform/num/BigInt.h"

class ActivityStats {
 public:
  struct Sink {
    void (*count)(std::string_view package, std::string_view name, uint64_t n) = nullptr;
    void (*histogram)(std::string_view package, std::string_view name, int64_t bucket) = nullptr;
    // A credit outside the spins' records: the ledger counts it, so every
    // coin an activity adds to the player is booked here where it is added.
    void (*book)(std::string_view package, std::string_view kind, const num::BigInt& amount) = nullptr;
    // A credit beside the play (a purchase): in the ledger, not the return.
    void (*reward)(std::string_view package, std::string_view kind, const num::BigInt& amount) = nullptr;
  };

  static void Install(const Sink& sink);
  static void Count(std::string_view package, std::string_view name, uint64_t n = 1);
  static void Histogram(std::string_view package, std::string_view name, int64_t bucket);
  static void Book(std::string_view package, std::string_view kind, const num::BigInt& amount);
  static void Reward(std::string_view package, std::string_view kind, const num::BigInt& amount);
};
