#pragma once
// GridCoord: a cell address (row, col) of a result id grid.

#include <cstdint>

namespace Lumo {

class GridCoord {
 public:
  GridCoord() = default;
  GridCoord(int32_t r, int32_t c) : row(r), col(c) {}
  int32_t row = 0;
  int32_t col = 0;
  friend bool operator==(const GridCoord&, const GridCoord&) = default;
};

}  // namespace Lumo
