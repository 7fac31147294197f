#pragma once
// CardStats: where the album tells the game side what it decided (drops,
// openings, stars, coins paid) and which buttons a headless player may tap.
// The game side installs its sink once; without one nothing is told.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/num/BigInt.h"

struct CardStats {
  enum class Tap { Choice = 0, Video = 1, Decline = 2 };

  void (*count)(std::string_view name, uint64_t n) = nullptr;
  void (*histogram)(std::string_view name, int64_t bucket) = nullptr;
  // Coins the album credited outside the spins.
  void (*reward)(std::string_view kind, const num::BigInt& amount) = nullptr;
  void (*offer)(const std::string& path, Tap kind) = nullptr;
  void (*withdrawPrefix)(std::string_view prefix) = nullptr;

  static void Install(const CardStats* sink) { slot().store(sink); }
  static void Count(std::string_view name, uint64_t n = 1) {
    if (auto* s = slot().load(); s && s->count) s->count(name, n);
  }
  static void Histogram(std::string_view name, int64_t bucket) {
    if (auto* s = slot().load(); s && s->histogram) s->histogram(name, bucket);
  }
  static void Reward(std::string_view kind, const num::BigInt& amount) {
    if (auto* s = slot().load(); s && s->reward) s->reward(kind, amount);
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
