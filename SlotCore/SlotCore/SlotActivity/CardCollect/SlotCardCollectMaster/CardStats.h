#pragma once
// CardStats: what the album tells the simulation's books (ActivityStats, under
// its package) and the buttons a headless player may tap. The game side
// installs the tap sink once; without one no button is offered.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "SlotCore/SlotCore/SlotActivity/ActivityStats.h"
#include "platform/num/BigInt.h"

struct CardStats {
  enum class Tap { Choice = 0, Video = 1, Decline = 2 };
  static constexpr std::string_view kPackage = "pack_cardmain";

  void (*offer)(const std::string& path, Tap kind) = nullptr;
  void (*withdrawPrefix)(std::string_view prefix) = nullptr;

  static void Install(const CardStats* sink) { slot().store(sink); }
  static void Count(std::string_view name, uint64_t n = 1) { ActivityStats::Count(kPackage, name, n); }
  static void Histogram(std::string_view name, int64_t bucket) {
    ActivityStats::Histogram(kPackage, name, bucket);
  }
  // Prizes the album pays itself.
  static void Book(std::string_view kind, const num::BigInt& amount) {
    ActivityStats::Book(kPackage, kind, amount);
  }
  // Coins bought with the offer.
  static void Reward(std::string_view kind, const num::BigInt& amount) {
    ActivityStats::Reward(kPackage, kind, amount);
  }
  static void Offer(const std::string& path, Tap kind = Tap::Choice) {
    if (auto* s = slot().load(); s && s->offer) s->offer(path, kind);
  }
  static void WithdrawPrefix(std::string_view prefix) {
    if (auto* s = slot().load(); s && s->withdrawPrefix) s->withdrawPrefix(prefix);
  }

 private:
  static std::atomic<const CardStats*>& slot() {
    static std::atomic<const CardStats*> s{nullptr};
    return s;
  }
};
