#pragma once
// BigWheelParas: the wheel window of the wheel feature game and its labels;
// a LabelConfig is also the wheel's result (slot count, wild columns from 1).

#include <string>
#include <vector>

struct BigWheelParas {
  struct LabelConfig {
    std::vector<int> wildCols;
    int slotCount = 0;

    int GetDefaultPageIdx() const { return slotCount - 1; }
    static LabelConfig CreateConfig(int count, std::vector<int> wildCols);
    std::string ToString() const;
  };

  std::string bigWheelName;
  // The turntable's rings; the two strips always use "wildreel_reel" and "wildreel_wild".
  std::string innerWheelName;
  std::string outerWheelName;
  std::string spinBtnName;
  std::string popSound;
  bool isTurntable = true;
  // One per turntable sector, in sector order.
  std::vector<LabelConfig> labels;

  static std::vector<LabelConfig> GetDefaultConfigArray();
  static BigWheelParas GetDefaultParas(bool isTurntable);
  std::string ToString() const;
};
