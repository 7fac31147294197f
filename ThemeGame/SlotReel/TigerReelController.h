#pragma once
// TigerReelController: the three columns of the classic 3x3 mini slot, their
// own win presentation and one spin onto a result of ClassicalTigerController.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/Object.h"

namespace ui {
class Component;
}
class ClassicalTigerController;
class SlotEffect;
class SlotReel;

class TigerReelController {
 public:
  // Columns "r1".."r3" of root's child "reel", a presenter on its
  // "effectContainer" (or "effect"); one pay line along row 1.
  TigerReelController(ui::Ptr<ui::Component> root, uint16_t row, uint16_t col,
                      std::shared_ptr<ClassicalTigerController> tiger);
  ~TigerReelController();
  TigerReelController(const TigerReelController&) = delete;
  TigerReelController& operator=(const TigerReelController&) = delete;

  // One spin; listener when the last column has stopped.
  void Run(std::function<void()> listener);
  void Dispose();
  float SumUp() const { return winBet; }
  // Kept for a theme that reuses the columns: shows nothing.
  void ShowFireWorks() {}

  ui::Ptr<ui::Component> root;
  uint16_t row = 3;
  uint16_t col = 3;
  std::vector<std::shared_ptr<SlotReel>> reels;
  std::shared_ptr<SlotEffect> effect;
  std::shared_ptr<ClassicalTigerController> tigerController;
  std::vector<uint16_t> resultSymbols;
  float winBet = 0;
  std::vector<int> middleLine;
};
