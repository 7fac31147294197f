#pragma once
// StackPool<T>: items handed out (a list, in handed-out order) and items
// returned (a stack); the pool never destroys what it holds.

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace Lumo {

template <class T>
class StackPool {
 public:
  using Producer = std::function<T()>;

  StackPool() = default;
  explicit StackPool(Producer producer) : _producer(std::move(producer)) {}

  bool valid() const { return static_cast<bool>(_producer); }
  int usedCount() const { return static_cast<int>(_usedList.size()); }
  int unusedCount() const { return static_cast<int>(_unusedStack.size()); }

  // The top of the stack, else a new item from the producer (a default T
  // when there is none).
  T Pop() {
    T item{};
    if (!_unusedStack.empty()) {
      item = std::move(_unusedStack.back());
      _unusedStack.pop_back();
    } else if (_producer) {
      item = _producer();
    }
    _usedList.push_back(item);
    return item;
  }

  // Pooled also when it was never handed out.
  void Push(const T& item) {
    auto it = std::find(_usedList.begin(), _usedList.end(), item);
    if (it != _usedList.end()) _usedList.erase(it);
    _unusedStack.push_back(item);
  }

  // In handed-out order, so the next Pop gives the latest handed out first.
  void PushAll(const std::function<void(T&)>& eachOp = {}) {
    std::vector<T> used = std::move(_usedList);
    _usedList = {};
    for (auto& item : used) {
      if (eachOp) eachOp(item);
      _unusedStack.push_back(item);
    }
  }

  void ForEach(const std::function<void(T&)>& op) {
    if (!op) return;
    for (auto& item : _usedList)
      op(item);
    for (auto it = _unusedStack.rbegin(); it != _unusedStack.rend(); ++it)
      op(*it);
  }

 private:
  std::vector<T> _unusedStack;  // the back is the top
  std::vector<T> _usedList;
  Producer _producer;
};

}  // namespace Lumo
