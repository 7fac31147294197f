#pragma once
// One piece of a merge-and-blast board: its rectangle in board cells, the
// configuration of its size and at most one graphic, made when first needed.
// x is the column, y the row of the occupancy grid; row 0 is drawn at the
// bottom of the board.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataFeatureGameParas.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Activity/Pinata/PinataGraphic.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Algorithm/YScan.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Animation/Steper.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Common/CollectionExtend.h"
#include "platform/task/Task.h"
#include "platform/ui/Object.h"

namespace ui {
class Component;
}

// Made by PinataCreateHelper (shared: the step sequences keep the piece alive
// while they run).
class Pinata : public std::enable_shared_from_this<Pinata> {
 public:
  // A null parent makes a piece of the model only: no graphic is ever made.
  Pinata(ui::Ptr<ui::Component> parent, const PinataConfig* config, int32_t width, int32_t height, int32_t x,
         int32_t y, const PinataTwin& twin = PinataTwin::OfPinata());
  ~Pinata();
  Pinata(const Pinata&) = delete;
  Pinata& operator=(const Pinata&) = delete;

  bool PropertyEqual(const Pinata& o) const {
    return x == o.x && y == o.y && width == o.width && height == o.height;
  }
  bool Contain(int32_t column, int32_t row) const;
  // A piece with a bonus reel.
  bool isSpinPinata() const { return config && config->isSpinConfig(); }
  int32_t DecimalKey() const { return Lumo::BaseTrick::DecimalHashTrick({x, y, width, height}); }
  int32_t GetDecimalHashKey() const { return DecimalKey(); }
  std::string ToString() const;
  const PinataTwin& twin() const { return *_twin; }

  // The joined rectangle layout of an occupancy grid; it may hold rectangles
  // of height 0 and one-row rectangles wider than a column.
  static std::vector<Lumo::YScanResult> YScan(const Lumo::Grid<bool>& table,
                                              const std::string& kind = "pinata");

  // ---- graphics ----

  // The graphic's top-left corner in the parent (whose y grows downward).
  ui::Vec2 CalcPosition() const;
  // The graphic is not moved.
  void SetOrigin(int32_t column, int32_t row);
  const std::shared_ptr<PinataGraphic>& graphic() const { return _graphic; }
  // Replaces the reference; the old graphic is not released.
  void SetGraphic(std::shared_ptr<PinataGraphic> graphic) { _graphic = std::move(graphic); }
  void SetVisible(bool visible);
  // Null when the show item cannot be made (the piece then shows nothing).
  std::shared_ptr<PinataShowGraphic> SwitchToShowGraphic();
  std::shared_ptr<PinataShowGraphic> GetShowGraphic();
  // Null, logged, for a size without a bonus reel; the piece keeps its graphic.
  std::shared_ptr<PinataSpinGraphic> SwitchToSpinGraphic();
  void ReleasePinata();

  // ---- tap to play ----

  // Whether the piece has a button to tap.
  bool ShowSpinButton();
  // True once tapped; a piece without a button (or without a graphic) counts
  // as tapped.
  bool spinBtnTapped();

  // ---- fades ----

  void FadeInInit() { FadeInit(0, 1); }
  void FadeOutInit() { FadeInit(1, 0); }
  // Over the fade animation's length; a skeleton without it sets the target
  // alpha at once.
  void FadeInit(float originAlpha, float targetAlpha);
  // True when the fade ended or none was set up.
  bool StepFade(float deltaTime);

  // ---- animations ----

  // end gets this piece; it must not own the piece.
  void PlayFirstShow(std::function<void(Pinata&)> end);
  void PlayFirstShowNew(std::function<void(Pinata&)> end);
  task::Task<> FirstShow();
  void PlayStand();
  task::Task<> BlastAndShow(uint64_t coin, int sortOrder);
  // spinResult is clamped to the bonus reel's symbols (0 the base coin).
  task::Task<> BlastAndSpin(uint64_t coin, std::function<uint64_t()> getBaseCoin, int spinResult,
                            int sortOrder, std::function<void()> blastAction,
                            std::function<void()> spinAction);

  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
  const PinataConfig* config;

 private:
  void Place(const ui::Ptr<ui::Component>& root) const;

  ui::Ptr<ui::Component> _graphicParent;
  std::shared_ptr<PinataGraphic> _graphic;
  const PinataTwin* _twin;
  std::unique_ptr<Lumo::Steper> steper;
};

using PinataList = std::vector<std::shared_ptr<Pinata>>;

class PinataCreateHelper {
 public:
  PinataCreateHelper() = delete;
  static std::shared_ptr<Pinata> CreatePinata(int32_t x, int32_t y, int32_t width, int32_t height,
                                              ui::Ptr<ui::Component> parent, const PinataConfig* config,
                                              const PinataTwin& twin = PinataTwin::OfPinata());
};

class MonkeyKingCreateHelper {
 public:
  MonkeyKingCreateHelper() = delete;
  static std::shared_ptr<Pinata> CreateMonkeyKing(int32_t x, int32_t y, int32_t width, int32_t height,
                                                  ui::Ptr<ui::Component> parent, const PinataConfig* config) {
    return PinataCreateHelper::CreatePinata(x, y, width, height, std::move(parent), config,
                                            PinataTwin::OfMonkeyKing());
  }
};
