#pragma once
// RingLog: the last N entries of a record that would otherwise grow for ever
// in a long run, with a count of the older entries it dropped.

#include <algorithm>
#include <compare>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace core {

template <class T>
class RingLog {
 public:
  // Oldest first.
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    const_iterator() = default;
    const_iterator(const RingLog* ring, size_t i) : ring_(ring), i_(i) {}
    reference operator*() const { return (*ring_)[i_]; }
    pointer operator->() const { return &(*ring_)[i_]; }
    reference operator[](difference_type n) const { return (*ring_)[Offset(n)]; }
    const_iterator& operator++() {
      ++i_;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator was = *this;
      ++i_;
      return was;
    }
    const_iterator& operator--() {
      --i_;
      return *this;
    }
    const_iterator operator--(int) {
      const_iterator was = *this;
      --i_;
      return was;
    }
    const_iterator& operator+=(difference_type n) {
      i_ = Offset(n);
      return *this;
    }
    const_iterator& operator-=(difference_type n) { return *this += -n; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.i_ <=> b.i_; }

   private:
    size_t Offset(difference_type n) const {
      return static_cast<size_t>(static_cast<difference_type>(i_) + n);
    }
    const RingLog* ring_ = nullptr;
    size_t i_ = 0;
  };

  explicit RingLog(size_t capacity) : capacity_(capacity < 1 ? 1 : capacity) {}

  // Once full, the newest entry takes the oldest one's slot: a full ring
  // allocates nothing more.
  void push_back(T entry) {
    if (entries_.size() < capacity_) {
      // The whole ring at the first entry, its pages touched at once: growing
      // it step by step would hold two buffers at the last step, and a ring
      // filling up slowly would still grow a long run's memory.
      if (entries_.capacity() < capacity_) {
        entries_.reserve(capacity_);
        const size_t had = entries_.size();
        entries_.resize(capacity_);
        entries_.resize(had);
      }
      entries_.push_back(std::move(entry));
      return;
    }
    entries_[head_] = std::move(entry);
    head_ = (head_ + 1) % entries_.size();
    ++dropped_;
  }
  // Keeps the newest entries when the ring shrinks.
  void SetCapacity(size_t capacity) {
    capacity_ = capacity < 1 ? 1 : capacity;
    Straighten();
    if (entries_.size() > capacity_) {
      const size_t excess = entries_.size() - capacity_;
      entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(excess));
      dropped_ += excess;
    }
  }
  // Empties the ring and forgets what was dropped.
  void clear() {
    entries_.clear();
    head_ = 0;
    dropped_ = 0;
  }

  size_t capacity() const { return capacity_; }
  // Entries pushed out to make room, since the last clear.
  size_t dropped() const { return dropped_; }
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // The i-th oldest entry.
  const T& operator[](size_t i) const {
    const size_t at = head_ + i;
    return entries_[at < entries_.size() ? at : at - entries_.size()];
  }
  const T& front() const { return (*this)[0]; }
  const T& back() const { return (*this)[entries_.size() - 1]; }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, entries_.size()); }

 private:
  // Oldest entry first in the vector again.
  void Straighten() {
    if (head_ == 0) return;
    std::vector<T> ordered;
    ordered.reserve(entries_.size());
    for (size_t i = 0; i < entries_.size(); ++i)
      ordered.push_back(std::move(entries_[(head_ + i) % entries_.size()]));
    entries_ = std::move(ordered);
    head_ = 0;
  }

  // A ring once full: the oldest entry is at head_.
  std::vector<T> entries_;
  size_t head_ = 0;
  size_t capacity_;
  size_t dropped_ = 0;
};

}  // namespace core
