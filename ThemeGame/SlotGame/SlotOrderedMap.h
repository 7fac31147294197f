#pragma once
// SlotOrderedMap: a small map that keeps its keys in the order they first came.

#include <cstddef>
#include <utility>
#include <vector>

// The theme's jackpots, free games and pay table are walked in the order the
// data file lists them; setting a key already there replaces its value in
// place, so the key keeps its first position. Lookups are linear: a theme
// has a handful of entries.
template <class K, class V>
class SlotOrderedMap {
 public:
  using Entry = std::pair<K, V>;
  using iterator = typename std::vector<Entry>::iterator;
  using const_iterator = typename std::vector<Entry>::const_iterator;

  // Inserts at the end, or replaces the value of a key already there.
  V& Set(const K& key, V value) {
    if (V* v = Find(key)) {
      *v = std::move(value);
      return *v;
    }
    entries_.emplace_back(key, std::move(value));
    return entries_.back().second;
  }

  // Null when absent. Q is anything comparable with K (a string_view for text keys).
  template <class Q>
  V* Find(const Q& key) {
    for (auto& e : entries_) {
      if (e.first == key) return &e.second;
    }
    return nullptr;
  }
  template <class Q>
  const V* Find(const Q& key) const {
    for (const auto& e : entries_) {
      if (e.first == key) return &e.second;
    }
    return nullptr;
  }
  template <class Q>
  bool Contains(const Q& key) const {
    return Find(key) != nullptr;
  }
  template <class Q>
  bool Remove(const Q& key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first == key) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void clear() { entries_.clear(); }

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
};
