#pragma once
// The merge-and-blast board: pieces on the slot game's grid, built from an
// occupancy grid and merged after every drop. The occupied cells are cut
// into rectangles, rectangles of two or more rows side by side are joined,
// and every rectangle becomes one piece; pieces whose place survives stay.
// The pieces' graphics go to graphicParent; their fades are PinataMerge's.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/Pinata.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataFeatureGameParas.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Algorithm/YScan.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Common/CollectionExtend.h"

class PinataBoard {
 public:
  // kind names the pieces in the logs and picks their twin ("pinata",
  // "MonkeyKing").
  PinataBoard(const PinataConfigMap* config, std::string kind);

  // The starting 1 x 1 pieces of g, row by row; the table stays free until
  // the first merge adds g.
  void InitPinata(const Lumo::Grid<bool>& g);
  // Null, logged, for a size without a configuration.
  std::shared_ptr<Pinata> CreatePinata(int32_t x, int32_t y, int32_t width, int32_t height) const;
  PinataList CreatePinatasByTable(const Lumo::Grid<bool>& table) const;

  // What a merge changes: pieces that fade in and pieces that fade out; the
  // board animates only when both are there.
  struct Merge {
    PinataList fresh;
    PinataList mergeFrom;
  };
  // Adds nt to the table (over the common rows and columns) and re-lays the board.
  Merge TryMergePinata(const Lumo::Grid<bool>& nt);

  // True when some piece of p2 has a decimal key no piece of p1 has.
  static bool CheckDiff(const PinataList& p1, const PinataList& p2);

  const Lumo::Grid<bool>& table() const { return table_; }
  // Receives the pieces' graphics; none: pieces of the model only.
  ui::Ptr<ui::Component> graphicParent;
  PinataList oldPinatas;
  PinataList tempPinatas;

 private:
  const PinataConfigMap* config_;
  std::string kind_;
  Lumo::Grid<bool> table_;
};
