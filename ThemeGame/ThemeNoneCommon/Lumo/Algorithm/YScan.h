#pragma once
// YScan cuts the occupied cells of a bool grid into rectangles; BaseTrick and
// Graphic2d are the small key and segment helpers the boards use with it.

#include <cstdint>
#include <string>
#include <vector>

#include "ThemeGame/ThemeNoneCommon/Lumo/Common/CollectionExtend.h"

namespace Lumo {

class YScanResult {
 public:
  YScanResult() = default;
  YScanResult(int32_t x_, int32_t y_, int32_t width_, int32_t height_)
      : x(x_), y(y_), width(width_), height(height_) {}
  YScanResult(const YScanResult&) = default;
  YScanResult& operator=(const YScanResult&) = default;

  int32_t area() const { return width * height; }
  std::string ToString() const;

  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  friend bool operator==(const YScanResult&, const YScanResult&) = default;
};

// (x, y) names column x of row y; the grid is held, not copied, so it must
// outlive the scan.
class YScan {
 public:
  explicit YScan(const Grid<bool>& originTable);

  void Scan();
  std::vector<YScanResult> GetScanResult() const;

  const Grid<bool>& originTable() const { return _origin; }
  const Grid<int32_t>& yscanTable() const { return _table; }

 private:
  int Rows() const { return static_cast<int>(_origin.size()); }
  int Cols() const { return _origin.empty() ? 0 : static_cast<int>(_origin.front().size()); }

  const Grid<bool>& _origin;
  Grid<int32_t> _table;
};

class BaseTrick {
 public:
  BaseTrick() = delete;
  // Sum of a[i] * 10^i: unique while every value is below 10.
  static int32_t DecimalHashTrick(const std::vector<int32_t>& a);
};

class Graphic2d {
 public:
  Graphic2d() = delete;
  static bool LineContain(int32_t lStart, int32_t lLength, int32_t point) {
    return lStart <= point && point < lStart + lLength;
  }
};

}  // namespace Lumo
