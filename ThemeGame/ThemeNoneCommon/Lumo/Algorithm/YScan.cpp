#include "ThemeGame/ThemeNoneCommon/Lumo/Algorithm/YScan.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace Lumo {

std::string YScanResult::ToString() const {
  return fmt::format("x,y,width,height:{},{},{},{}", x, y, width, height);
}

YScan::YScan(const Grid<bool>& originTable) : _origin(originTable) {
  CollectionExtend::Create(_table, Cols(), Rows(), int32_t{0});
}

void YScan::Scan() {
  const int rows = Rows();
  const int cols = Cols();
  CollectionExtend::SetAll(_table, int32_t{0});
  auto at = [this](int x, int y) -> int32_t& {
    return _table[static_cast<size_t>(y)][static_cast<size_t>(x)];
  };
  auto occupied = [this](int x, int y) {
    const auto& row = _origin[static_cast<size_t>(y)];
    return static_cast<size_t>(x) < row.size() && row[static_cast<size_t>(x)];
  };

  // Each horizontal run gets a label of its own.
  int32_t k = 1;
  for (int y = rows - 1; y >= 0; --y) {
    for (int x = 0; x < cols; ++x) {
      if (occupied(x, y))
        at(x, y) = k;
      else
        ++k;
    }
    ++k;
  }
  // Summing labels down a vertical stack makes cells of one stack that span
  // the same runs agree, and cells that do not, differ.
  for (int x = 0; x < cols; ++x) {
    for (int y = rows - 2; y >= 0; --y) {
      if (at(x, y) == 0) continue;
      at(x, y) += at(x, y + 1);
      k = std::max(k, at(x, y));
    }
  }
  for (int y = 1; y < rows; ++y)
    for (int x = 0; x < cols; ++x)
      if (at(x, y - 1) != 0 && at(x, y) != 0) at(x, y) = at(x, y - 1);
  // A stack of one row must never share its value with the neighbours in
  // its run, or two unrelated one-row stacks would join.
  if (rows >= 1) ++k;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      if (at(x, y) == 0) continue;
      const bool nextFree = y + 1 >= rows || at(x, y + 1) == 0;
      const bool prevFree = y == 0 || at(x, y - 1) == 0;
      if (nextFree && prevFree) at(x, y) = k++;
    }
  }
}

std::vector<YScanResult> YScan::GetScanResult() const {
  const int rows = Rows();
  const int cols = Cols();
  Grid<bool> taken;
  CollectionExtend::Create(taken, cols, rows, false);
  core::Log::Debugf("yscan table:\n{}", CollectionExtend::GoodString(_table));
  std::vector<YScanResult> out;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < cols; ++x) {
      const int32_t v = _table[static_cast<size_t>(y)][static_cast<size_t>(x)];
      if (taken[static_cast<size_t>(y)][static_cast<size_t>(x)] || v == 0) continue;
      int width = 1;
      while (x + width < cols && _table[static_cast<size_t>(y)][static_cast<size_t>(x + width)] == v)
        ++width;
      int height = 1;
      while (y + height < rows && _table[static_cast<size_t>(y + height)][static_cast<size_t>(x)] == v)
        ++height;
      for (int dy = 0; dy < height; ++dy)
        for (int dx = 0; dx < width; ++dx)
          taken[static_cast<size_t>(y + dy)][static_cast<size_t>(x + dx)] = true;
      out.emplace_back(x, y, width, height);
    }
  }
  std::string text;
  for (const auto& r : out)
    text += r.ToString() + "\n";
  core::Log::Debugf("yscan res:\n{}", text);
  return out;
}

int32_t BaseTrick::DecimalHashTrick(const std::vector<int32_t>& a) {
  // Unsigned arithmetic wraps like the 32-bit original instead of overflowing.
  uint32_t sum = 0;
  uint32_t power = 1;
  for (int32_t v : a) {
    sum += static_cast<uint32_t>(v) * power;
    power *= 10u;
  }
  return static_cast<int32_t>(sum);
}

}  // namespace Lumo
