#pragma once
// RingLog: the last N entries of a record that would otherwise grow for ever
// in a long run, with a count of the older entries it dropped.

#include <cstddef>
#include <deque>
#include <utility>

namespace core {

template <class T>
class RingLog {
 public:
  using const_iterator = typename std::deque<T>::const_iterator;

  explicit RingLog(size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

  void push_back(T entry) {
    if (entries_.size() >= capacity_) {
      entries_.pop_front();
      ++dropped_;
    }
    entries_.push_back(std::move(entry));
  }
  // Keeps the newest entries when the ring shrinks.
  void SetCapacity(size_t capacity) {
    capacity_ = capacity < 1 ? 1 : capacity;
    while (entries_.size() > capacity_) {
      entries_.pop_front();
      ++dropped_;
    }
  }
  // Empties the ring and forgets what was dropped.
  void clear() {
    entries_.clear();
    dropped_ = 0;
  }

  size_t capacity() const { return capacity_; }
  // Entries pushed out to make room, since the last clear.
  size_t dropped() const { return dropped_; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  const T& operator[](size_t i) const { return entries_[i]; }
  const T& front() const { return entries_.front(); }
  const T& back() const { return entries_.back(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

 private:
  std::deque<T> entries_;
  size_t capacity_;
  size_t dropped_ = 0;
};

}  // namespace core
