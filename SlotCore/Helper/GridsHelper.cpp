/*
 * Regroups a flat symbol grid into columns and maps a column element back to its place in the
 * grid. SplitGridToColumns and GetOriginalGridIndex must keep the same bottom-up order, since the
 * second undoes the first for a single element. Both check their input before any indexing.
 */
#include "SlotCore/Helper/GridsHelper.h"

#include "platform/core/Log.h"

std::optional<GridsHelper::Columns> GridsHelper::SplitGridToColumns(const std::vector<uint16_t>* grids,
                                                                    int rowCount, int colCount) {
  if (!grids) {
    core::Log::Error("拆分失败：原始网格数据grids不能为空！");
    return std::nullopt;
  }
  if (rowCount <= 0 || colCount <= 0) {
    core::Log::Errorf("拆分失败：行数（{0}）和列数（{1}）必须为正整数！", rowCount, colCount);
    return std::nullopt;
  }
  // Widened before multiplying, so large counts cannot overflow into a size that happens to match.
  const int64_t cells = int64_t{rowCount} * colCount;
  if (static_cast<int64_t>(grids->size()) != cells) {
    core::Log::Errorf("拆分失败：原始网格元素数（{0}）与行列数不匹配（需{1}×{2}={3}个元素）！", grids->size(),
                      rowCount, colCount, cells);
    return std::nullopt;
  }
  Columns columns(static_cast<size_t>(colCount));
  for (int c = 0; c < colCount; ++c) {
    auto& column = columns[static_cast<size_t>(c)];
    column.reserve(static_cast<size_t>(rowCount));
    // With 3 rows and 5 columns, column 1 takes indexes 11, 6 and 1.
    for (int r = rowCount - 1; r >= 0; --r)
      column.push_back(
          (*grids)[static_cast<size_t>(r) * static_cast<size_t>(colCount) + static_cast<size_t>(c)]);
  }
  return columns;
}

int GridsHelper::GetOriginalGridIndex(const Columns* columnList, int colIndex, int elementIndexInCol,
                                      int originalRowCount, int originalColCount) {
  if (!columnList) {
    core::Log::Error("columnList不能为null");
    return -1;
  }
  const int columns = static_cast<int>(columnList->size());
  if (colIndex < 0 || colIndex >= columns) {
    core::Log::Errorf("列索引{0}超出范围（有效范围0~{1}）", colIndex, columns - 1);
    return -1;
  }
  // The limit is this column's own length, as columns may differ.
  const int inColumn = static_cast<int>((*columnList)[static_cast<size_t>(colIndex)].size());
  if (elementIndexInCol < 0 || elementIndexInCol >= inColumn) {
    core::Log::Errorf("列{0}中的元素索引{1}超出范围（有效范围0~{2}）", colIndex, elementIndexInCol,
                      inColumn - 1);
    return -1;
  }
  if (originalRowCount <= 0 || originalColCount <= 0) {
    core::Log::Error("原始网格行列数必须为正数");
    return -1;
  }
  // Undoes the bottom-up order: in a 3 x 5 grid, column 1, element 0 gives 1 + 2 * 5 = 11. The
  // counts must be those used for the split.
  return colIndex + (originalRowCount - 1 - elementIndexInCol) * originalColCount;
}

std::set<std::pair<int, int>> GridsHelper::ListToHashSet(const std::vector<std::pair<int, int>>& list) {
  // Duplicate pairs collapse, and the set is ordered by first, then second.
  return {list.begin(), list.end()};
}
