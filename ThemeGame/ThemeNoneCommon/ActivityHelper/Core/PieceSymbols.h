#pragma once
// The symbols of the merge-and-blast games' mini reels: board symbols that
// mask every id but the game's piece, and bonus-reel symbols whose id picks a
// page of the symbol's controller and that report every id write.

#include <functional>
#include <memory>
#include <vector>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/LumoSlot.h"

namespace ui {
class Component;
class SkeletonLoader;
}  // namespace ui

namespace ActivityHelper::Core {

// A board symbol: the mask is off only on the piece id.
class PieceBoardSymbol : public SymbolWithMask {
 public:
  PieceBoardSymbol(ui::Ptr<ui::Component> root, ui::Ptr<ui::MovieClip> clip, ui::Ptr<ui::Object> mask,
                   int pieceId, ui::Ptr<ui::SkeletonLoader> skeleton);
  // Hides the mask (the slot is disposed).
  void ResetState() override;
  int id() const override { return _id; }
  void SetId(int value) override { SymbolWithMask::SetId(value); }
  int pieceId() const { return _pieceId; }
  const ui::Ptr<ui::Component>& root() const { return _root; }
  const ui::Ptr<ui::SkeletonLoader>& skeleton() const { return _skeleton; }

 protected:
  int _pieceId = 0;
  ui::Ptr<ui::Component> _root;
  ui::Ptr<ui::SkeletonLoader> _skeleton;
};

class PinataSymbol : public PieceBoardSymbol {
 public:
  using PieceBoardSymbol::PieceBoardSymbol;
  // The cell's "pinata" loader, "sym" clip and "mask", a random id.
  static std::shared_ptr<PinataSymbol> CreatePinataSymbol(const ui::Ptr<ui::Component>& cell, int pinataId);
  const ui::Ptr<ui::SkeletonLoader>& pinataSkeleton() const { return _skeleton; }
};

class MonkeyKingSymbol : public PieceBoardSymbol {
 public:
  using PieceBoardSymbol::PieceBoardSymbol;
  // The cell's "MonkeyKing" loader, "sym" clip and "mask", a random id.
  static std::shared_ptr<MonkeyKingSymbol> CreateMonkeyKingSymbol(const ui::Ptr<ui::Component>& cell,
                                                                  int monkeyKingId);
  const ui::Ptr<ui::SkeletonLoader>& MonkeyKingSkeleton() const { return _skeleton; }
};

// A bonus-reel symbol: id v (0 .. n-1) selects page _controlIndexList[v] of
// the root's first controller.
class PieceGraphicSymbol : public Symbol {
 public:
  PieceGraphicSymbol(ui::Ptr<ui::Object> root, std::shared_ptr<const std::vector<int>> controlIndexList,
                     const char* kind);
  int id() const override { return _id; }
  // The same id raises onIdSet again and changes nothing; an id outside the
  // list is logged and ignored.
  void SetId(int value) override;
  // Uniform among the other ids; with none the id stays.
  void SetRandomID() override;

  std::function<void(PieceGraphicSymbol&)> onIdSet;

 protected:
  // Between the page and the event (the monkey's coin light).
  virtual void OnPageSelected() {}

  std::shared_ptr<const std::vector<int>> _controlIndexList;
  const char* _kind;
  // Names the symbol in the log as an object hash would, the same in every run.
  int _serial;
};

class PinataGraphicSymbol : public PieceGraphicSymbol {
 public:
  PinataGraphicSymbol(ui::Ptr<ui::Object> root, std::shared_ptr<const std::vector<int>> controlIndexList);
  static std::shared_ptr<PinataGraphicSymbol> Create(
      ui::Ptr<ui::Object> root, std::shared_ptr<const std::vector<int>> controlIndexList);
};

class MonkeyKingGraphicSymbol : public PieceGraphicSymbol {
 public:
  MonkeyKingGraphicSymbol(ui::Ptr<ui::Object> root, std::shared_ptr<const std::vector<int>> controlIndexList);
  static std::shared_ptr<MonkeyKingGraphicSymbol> Create(
      ui::Ptr<ui::Object> root, std::shared_ptr<const std::vector<int>> controlIndexList);
  // The root's "coin_light", when it has one.
  void ShowCoinLight(bool show);

 protected:
  void OnPageSelected() override { ShowCoinLight(false); }
};

}  // namespace ActivityHelper::Core
