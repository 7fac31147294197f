#pragma once
// SlotSymbolSet: a small set of symbol ids that keeps its storage when emptied.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

// The grid drawing passes these around as exclusion and record sets; a theme
// has a dozen symbols or so, so a flat list beats a tree and, reused from
// spin to spin, never allocates once it has grown.
class SlotSymbolSet {
 public:
  SlotSymbolSet() = default;
  SlotSymbolSet(std::initializer_list<uint16_t> symbols) {
    for (uint16_t s : symbols)
      insert(s);
  }

  bool contains(uint16_t s) const {
    if (s < kSmall) return ((small_ >> s) & 1u) != 0;
    return std::find(items_.begin(), items_.end(), s) != items_.end();
  }
  // True when s was not there yet.
  bool insert(uint16_t s) {
    if (contains(s)) return false;
    items_.push_back(s);
    if (s < kSmall) small_ |= uint64_t{1} << s;
    return true;
  }
  void insert(const SlotSymbolSet& other) {
    for (uint16_t s : other.items_)
      insert(s);
  }
  bool erase(uint16_t s) {
    auto it = std::find(items_.begin(), items_.end(), s);
    if (it == items_.end()) return false;
    items_.erase(it);
    if (s < kSmall) small_ &= ~(uint64_t{1} << s);
    return true;
  }
  void clear() {
    items_.clear();
    small_ = 0;
  }
  std::size_t size() const { return items_.size(); }
  // The ids below 64 it holds, as bits.
  uint64_t small() const { return small_; }
  bool empty() const { return items_.empty(); }

  // In insertion order.
  std::vector<uint16_t>::const_iterator begin() const { return items_.begin(); }
  std::vector<uint16_t>::const_iterator end() const { return items_.end(); }

 private:
  // Ids below kSmall are also kept as bits: the draw loop asks on every draw.
  static constexpr uint16_t kSmall = 64;
  std::vector<uint16_t> items_;
  uint64_t small_ = 0;
};
