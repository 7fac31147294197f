#pragma once
// CycleIndex: an index that wraps round a length (negative values wrap from
// the end; a length of 0 leaves values as they are).

namespace Lumo {

class CycleIndex {
 public:
  CycleIndex(int length, int start);

  int current() const { return _current; }
  int length() const { return _length; }
  void SetLength(int length) { _length = length; }
  int previous() const { return Wrap(_current - 1, _length); }

  int StepForward(int step);
  int Forward(int step) const { return Wrap(_current + step, _length); }
  // Not wrapped.
  void SetCurrent(int c) { _current = c; }
  // Steps forward from index to current.
  int Distance(int index) const { return Distance(index, _current, _length); }

  static int Wrap(int x, int length);
  static int Forward(int current, int length, int step) { return Wrap(current + step, length); }
  static int Distance(int source, int target, int length) {
    return target < source ? target - source + length : target - source;
  }
  // Moves step places counting only the first `valid` places of each cycle
  // that starts at current, jumping the other total - valid.
  static int ForwardValid(int current, int total, int valid, int step);

 private:
  int _length = 0;
  int _current = 0;
};

}  // namespace Lumo
