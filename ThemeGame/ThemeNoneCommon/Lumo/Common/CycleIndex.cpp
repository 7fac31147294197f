/*
 * Keeps an index inside a cycle by remainder arithmetic.
 */
#include "ThemeGame/ThemeNoneCommon/Lumo/Common/CycleIndex.h"

namespace Lumo {

CycleIndex::CycleIndex(int length, int start) : _length(length), _current(Wrap(start, length)) {}

int CycleIndex::Wrap(int x, int length) {
  if (length == 0) return x;
  const int m = x % length;
  // The remainder takes the sign of x: Wrap(-1, 5) has m = -1 and gives 4.
  return m < 0 ? m + (length < 0 ? -length : length) : m;
}

int CycleIndex::StepForward(int step) {
  _current = Wrap(_current + step, _length);
  return _current;
}

int CycleIndex::ForwardValid(int current, int total, int valid, int step) {
  // With current 0, total 10, valid 3 and step 4, one full cycle skips 7, and 11 wraps to 1.
  const int skip = valid == 0 ? 0 : step / valid * (total - valid);
  return Wrap(current + step + skip, total);
}

}  // namespace Lumo
