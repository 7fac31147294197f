/*
 * Keeps win results in one vector sorted by key, so lookups are binary searches and iteration runs
 * in key order. Erasing or clearing empties a result and parks it in a spare list; operator[] and
 * Reuse build new entries from there, so the capacity of the line vectors is used again.
 */
#include "ThemeGame/SlotGame/SlotWin_.h"

#include <algorithm>
#include <stdexcept>

SlotWinMap::iterator SlotWinMap::LowerBound(int32_t key) {
  return std::lower_bound(entries_.begin(), entries_.end(), key,
                          [](const value_type& e, int32_t k) { return e.first < k; });
}

SlotWinMap::iterator SlotWinMap::find(int32_t key) {
  auto it = LowerBound(key);
  return it != entries_.end() && it->first == key ? it : entries_.end();
}

SlotWinMap::const_iterator SlotWinMap::find(int32_t key) const {
  // The non-const search changes nothing, so the cast only shares its code.
  return const_cast<SlotWinMap*>(this)->find(key);
}

SlotWinResult& SlotWinMap::at(int32_t key) {
  auto it = find(key);
  if (it == entries_.end()) throw std::out_of_range("SlotWinMap::at: no result of this kind");
  return it->second;
}

const SlotWinResult& SlotWinMap::at(int32_t key) const {
  return const_cast<SlotWinMap*>(this)->at(key);
}

SlotWinResult& SlotWinMap::operator[](int32_t key) {
  auto it = LowerBound(key);
  if (it != entries_.end() && it->first == key) return it->second;
  // Inserting at the lower bound keeps the order: key 2 goes into 0, 1, 4 just before the 4.
  return entries_.emplace(it, key, TakeSpare())->second;
}

std::pair<SlotWinMap::iterator, bool> SlotWinMap::emplace(int32_t key, SlotWinResult value) {
  auto it = LowerBound(key);
  if (it != entries_.end() && it->first == key) return {it, false};
  return {entries_.emplace(it, key, std::move(value)), true};
}

std::pair<SlotWinMap::iterator, bool> SlotWinMap::insert_or_assign(int32_t key, SlotWinResult value) {
  auto it = LowerBound(key);
  if (it != entries_.end() && it->first == key) {
    it->second = std::move(value);
    return {it, false};
  }
  return {entries_.emplace(it, key, std::move(value)), true};
}

std::size_t SlotWinMap::erase(int32_t key) {
  auto it = find(key);
  if (it == entries_.end()) return 0;
  erase(const_iterator(it));
  return 1;
}

SlotWinMap::iterator SlotWinMap::erase(const_iterator pos) {
  // A const_iterator gives no write access, so its offset is turned into a mutable iterator for
  // the move below.
  auto it = entries_.begin() + (pos - entries_.cbegin());
  // Must come before the erase, which would destroy the result's line storage.
  Park(std::move(it->second));
  return entries_.erase(it);
}

void SlotWinMap::clear() {
  for (auto& e : entries_)
    Park(std::move(e.second));
  entries_.clear();
}

SlotWinResult& SlotWinMap::Reuse(int32_t key) {
  auto it = LowerBound(key);
  if (it != entries_.end() && it->first == key) {
    // Unlike operator[], a result already present is emptied, so lines from an earlier evaluation
    // do not remain.
    Empty(it->second);
    return it->second;
  }
  return entries_.emplace(it, key, TakeSpare())->second;
}

SlotWinResult SlotWinMap::TakeSpare() {
  if (spare_.empty()) return SlotWinResult{};
  SlotWinResult r = std::move(spare_.back());
  spare_.pop_back();
  return r;
}

void SlotWinMap::Park(SlotWinResult&& r) {
  Empty(r);
  // Only results that own storage are worth keeping, and a spin has at most
  // one result per kind: results inserted whole would otherwise pile up here.
  constexpr std::size_t kMaxSpare = 8;
  if (r._winLines.capacity() != 0 && spare_.size() < kMaxSpare) spare_.push_back(std::move(r));
}

void SlotWinMap::Empty(SlotWinResult& r) {
  r._winType = WIN_RESULT_TYPE::NORMAL;
  r._totalWin = 0;
  // Clearing a vector keeps its capacity, which Park tests for and TakeSpare hands on.
  r._winLines.clear();
  r._count = 0;
}
