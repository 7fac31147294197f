#pragma once
// Card: one picture card of an album page, with the copies received and the
// copies not yet spent on page completions.

#include <cstdint>
#include <string>

class Card {
 public:
  // At least one unspent copy.
  bool IsCompleted() const { return leftCount > 0; }
  // c > 0 marks the first copy new; c <= 0 only moves the counts.
  void CountChange(int32_t c);
  void CollectOnce() { --leftCount; }
  void Reset();
  // The season package's address without an item.
  std::string GetPath() const;

  int32_t count = 0;
  std::string name;
  int32_t level = 1;
  bool isNew = false;
  // First copy in the bag being revealed; not stored.
  bool isNowGet = false;
  bool isHaved = false;
  int32_t season = 1;
  bool flash = false;
  int32_t leftCount = 0;
  int32_t page = 0;
};
