/*
 * Supplies the stock wheel setup and turns it into JSON-like text for the logs. GetDefaultParas
 * fills in the window's names and takes its labels from GetDefaultConfigArray, and ToString nests
 * the text of each label in that of the whole.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/ExtraGame/BigWheelParas.h"

#include <fmt/format.h>

#include <utility>

namespace {

std::string Ints(const std::vector<int>& v) {
  // Comma-separated in brackets: {1, 5} gives "[1,5]" and an empty list gives "[]".
  std::string out = "[";
  for (size_t i = 0; i < v.size(); ++i)
    out += fmt::format("{}{}", i ? "," : "", v[i]);
  return out + "]";
}

}  // namespace

BigWheelParas::LabelConfig BigWheelParas::LabelConfig::CreateConfig(int count, std::vector<int> wildCols) {
  LabelConfig c;
  c.slotCount = count;
  c.wildCols = std::move(wildCols);
  return c;
}

std::string BigWheelParas::LabelConfig::ToString() const {
  return fmt::format("{{\"wildCols\":{},\"slotCount\":{}}}", Ints(wildCols), slotCount);
}

std::vector<BigWheelParas::LabelConfig> BigWheelParas::GetDefaultConfigArray() {
  // Position matters: the turntable's draw indexes this list, and its length sets the sector
  // width, 360 / 8 = 45 degrees. Inner index 1 with outer index 4 gives 4 slots and wild columns 1
  // and 5, so a moved or added entry changes what a stop angle means.
  return {
      LabelConfig::CreateConfig(1, {1}),    LabelConfig::CreateConfig(4, {1, 2}),
      LabelConfig::CreateConfig(3, {1, 3}), LabelConfig::CreateConfig(2, {1, 4}),
      LabelConfig::CreateConfig(1, {1, 5}), LabelConfig::CreateConfig(4, {2, 4}),
      LabelConfig::CreateConfig(3, {4, 5}), LabelConfig::CreateConfig(2, {5}),
  };
}

BigWheelParas BigWheelParas::GetDefaultParas(bool isTurntable) {
  BigWheelParas p;
  p.bigWheelName = "wild_wheel";
  p.innerWheelName = "wildreel_reel";
  p.outerWheelName = "wildreel_wild";
  p.spinBtnName = "spin";
  p.popSound = "wheel_show";
  p.isTurntable = isTurntable;
  p.labels = GetDefaultConfigArray();
  return p;
}

std::string BigWheelParas::ToString() const {
  std::string labelsText = "[";
  for (size_t i = 0; i < labels.size(); ++i)
    labelsText += (i ? "," : "") + labels[i].ToString();
  labelsText += "]";
  return fmt::format(
      "{{\"bigWheelName\":\"{}\",\"innerWheelName\":\"{}\",\"outerWheelName\":\"{}\",\"spinBtnName\":\"{}\","
      "\"popSound\":\"{}\",\"isTurntable\":{},\"labels\":{}}}",
      bigWheelName, innerWheelName, outerWheelName, spinBtnName, popSound, isTurntable, labelsText);
}
