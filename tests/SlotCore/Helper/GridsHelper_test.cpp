/*
 * Checks the conversion between a flat grid, stored row by row from the top, and columns read from
 * the bottom up. Splitting and index lookup have to agree, so the first test runs one against the
 * other. Bad input gives an empty result or -1 together with a logged error.
 */
#include "SlotCore/Helper/GridsHelper.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"

namespace {

TEST(GridsHelper, ColumnsReadFromTheBottomRowAndBack) {
  // Each cell holds its own index, so a column's contents show directly where they came from.
  std::vector<uint16_t> grid(15);
  for (uint16_t i = 0; i < 15; ++i)
    grid[i] = i;
  auto columns = GridsHelper::SplitGridToColumns(&grid, 3, 5);
  ASSERT_TRUE(columns);
  ASSERT_EQ(columns->size(), 5u);
  for (int c = 0; c < 5; ++c) {
    EXPECT_EQ((*columns)[c], (std::vector<uint16_t>{uint16_t(10 + c), uint16_t(5 + c), uint16_t(c)}));
    // The index is (rows - 1 - position) * columns + column: for column 1, position 0, that is 2 *
    // 5 + 1 = 11, in the bottom row.
    EXPECT_EQ(GridsHelper::GetOriginalGridIndex(&*columns, c, 0, 3, 5), 10 + c);
    EXPECT_EQ(GridsHelper::GetOriginalGridIndex(&*columns, c, 2, 3, 5), c);
  }
}

TEST(GridsHelper, BadInputLogsItsErrorAndGivesNothing) {
  core::LogCapture log;
  // One cell short of 3 * 5 = 15, to reach the size check.
  std::vector<uint16_t> grid(14);
  EXPECT_FALSE(GridsHelper::SplitGridToColumns(nullptr, 3, 5));
  EXPECT_FALSE(GridsHelper::SplitGridToColumns(&grid, 0, 5));
  EXPECT_FALSE(GridsHelper::SplitGridToColumns(&grid, 3, 5));
  EXPECT_TRUE(log.Contains("拆分失败：原始网格数据grids不能为空！"));
  EXPECT_TRUE(log.Contains("拆分失败：行数（0）和列数（5）必须为正整数！"));
  EXPECT_TRUE(log.Contains("拆分失败：原始网格元素数（14）与行列数不匹配（需3×5=15个元素）！"));

  // Two well-formed columns of three, so each lookup below fails for the one argument that is
  // wrong.
  const GridsHelper::Columns columns = {{1, 2, 3}, {4, 5, 6}};
  EXPECT_EQ(GridsHelper::GetOriginalGridIndex(nullptr, 0, 0, 3, 2), -1);
  EXPECT_EQ(GridsHelper::GetOriginalGridIndex(&columns, 2, 0, 3, 2), -1);
  EXPECT_EQ(GridsHelper::GetOriginalGridIndex(&columns, 1, 3, 3, 2), -1);
  EXPECT_EQ(GridsHelper::GetOriginalGridIndex(&columns, 1, 0, 0, 2), -1);
  EXPECT_TRUE(log.Contains("columnList不能为null"));
  EXPECT_TRUE(log.Contains("列索引2超出范围（有效范围0~1）"));
  EXPECT_TRUE(log.Contains("列1中的元素索引3超出范围（有效范围0~2）"));
  EXPECT_TRUE(log.Contains("原始网格行列数必须为正数"));
  // Three failed splits and four failed lookups, with one error each.
  EXPECT_EQ(log.Errors(), 7);
  EXPECT_EQ(GridsHelper::ListToHashSet({{1, 2}, {1, 2}, {3, 4}}).size(), 2u);
}

}  // namespace
