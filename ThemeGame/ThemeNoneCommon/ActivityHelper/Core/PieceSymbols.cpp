/*
 * Builds reel symbols for board cells and bonus reels and moves them from id to id. A board symbol
 * is assembled from named children of its cell and leaves the factory with a random id. A graphic
 * symbol maps its id through a shared index list to a controller page. Its random picks go through
 * SetId too, so the range check, page change, hook and event have one home and one order.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/PieceSymbols.h"

#include <utility>

#include "ThemeGame/ThemeNoneCommon/Lumo/Common/RandomGenerator.h"
#include "ThemeGame/ThemeNoneCommon/Lumo/Math/MathUtility.h"
#include "platform/core/Log.h"
#include "platform/ui/Component.h"
#include "platform/ui/Controller.h"
#include "platform/ui/MovieClip.h"
#include "platform/ui/SkeletonLoader.h"

namespace ActivityHelper::Core {

namespace {

// A serial per symbol in place of an object hash: the same in every run.
int NextSerial() {
  // Threads count separately from 1, so a serial is unique only within its thread.
  static thread_local int serial = 0;
  return ++serial;
}

template <class T>
std::shared_ptr<T> MakeBoardSymbol(const ui::Ptr<ui::Component>& cell, int pieceId,
                                   const char* skeletonName) {
  // These stay null for a dead cell, and a child of another type is cast to null. The symbol is
  // still created and given an id, so users of skeleton() must expect null.
  ui::Ptr<ui::SkeletonLoader> skeleton;
  ui::Ptr<ui::MovieClip> clip;
  ui::Ptr<ui::Object> mask;
  if (ui::Alive(cell)) {
    skeleton = std::dynamic_pointer_cast<ui::SkeletonLoader>(cell->FindChild(skeletonName));
    clip = std::dynamic_pointer_cast<ui::MovieClip>(cell->FindChild("sym"));
    mask = cell->FindChild("mask");
  }
  auto symbol = std::make_shared<T>(cell, std::move(clip), std::move(mask), pieceId, std::move(skeleton));
  symbol->SetRandomID();
  return symbol;
}

}  // namespace

// The base is initialised before the members, so root is copied into it and moved only into _root;
// moving it into the base would leave _root null.
PieceBoardSymbol::PieceBoardSymbol(ui::Ptr<ui::Component> root, ui::Ptr<ui::MovieClip> clip,
                                   ui::Ptr<ui::Object> mask, int pieceId,
                                   ui::Ptr<ui::SkeletonLoader> skeleton)
    : SymbolWithMask(root, std::move(clip), std::move(mask), pieceId),
      _pieceId(pieceId),
      _root(std::move(root)),
      _skeleton(std::move(skeleton)) {}

void PieceBoardSymbol::ResetState() {
  SetMaskVisible(false);
}

std::shared_ptr<PinataSymbol> PinataSymbol::CreatePinataSymbol(const ui::Ptr<ui::Component>& cell,
                                                               int pinataId) {
  return MakeBoardSymbol<PinataSymbol>(cell, pinataId, "pinata");
}

std::shared_ptr<MonkeyKingSymbol> MonkeyKingSymbol::CreateMonkeyKingSymbol(const ui::Ptr<ui::Component>& cell,
                                                                           int monkeyKingId) {
  return MakeBoardSymbol<MonkeyKingSymbol>(cell, monkeyKingId, "MonkeyKing");
}

PieceGraphicSymbol::PieceGraphicSymbol(ui::Ptr<ui::Object> root,
                                       std::shared_ptr<const std::vector<int>> controlIndexList,
                                       const char* kind)
    : Symbol(std::move(root)),
      _controlIndexList(std::move(controlIndexList)),
      _kind(kind),
      _serial(NextSerial()) {}

void PieceGraphicSymbol::SetId(int value) {
  // Returning here skips OnPageSelected as well as the page write, so a coin light that was
  // switched on stays on when the same id is set again.
  if (value == _id) {
    if (onIdSet) onIdSet(*this);
    return;
  }
  // A missing list counts as empty, which makes the range check refuse a new id and keeps the list
  // from being dereferenced below.
  const int n = _controlIndexList ? static_cast<int>(_controlIndexList->size()) : 0;
  if (value < 0 || value >= n) {
    core::Log::Errorf("try set id({}) which is illegal\nlegal candidate is:\n0~{}", value, n - 1);
    return;
  }
  _id = Lumo::MathUtility::Clamp(value, 0, n - 1);
  // The id is already stored, so without a live component or controller only the page write is
  // skipped; hook and event still run. With the list {2, 0, 5}, id 2 selects page 5.
  auto comp = std::dynamic_pointer_cast<ui::Component>(_gRoot);
  if (ui::Alive(comp) && comp->numControllers() > 0)
    comp->ControllerAt(0)->SetSelectedIndex((*_controlIndexList)[static_cast<size_t>(_id)]);
  OnPageSelected();
  if (onIdSet) onIdSet(*this);
}

void PieceGraphicSymbol::SetRandomID() {
  const int n = _controlIndexList ? static_cast<int>(_controlIndexList->size()) : 0;
  // The candidates are every id but the current one, in increasing order.
  const int candidates = n - (_id >= 0 && _id < n ? 1 : 0);
  if (candidates <= 0) return;
  // Range excludes its upper bound. With n = 5 and _id = 2 there are 4 candidates and pick is
  // 0..3; picks 2 and 3 move up to 3 and 4, so 2 cannot come out and the other ids stay equally
  // likely.
  int pick = Lumo::RandomGenerator::Range(0, candidates);
  if (_id >= 0 && _id < n && pick >= _id) ++pick;
  SetId(pick);
  core::Log::Infof("{} {} graphic symbol: random symbol - {}", _serial, _kind, pick);
}

PinataGraphicSymbol::PinataGraphicSymbol(ui::Ptr<ui::Object> root,
                                         std::shared_ptr<const std::vector<int>> controlIndexList)
    : PieceGraphicSymbol(std::move(root), std::move(controlIndexList), "pinata") {}

std::shared_ptr<PinataGraphicSymbol> PinataGraphicSymbol::Create(
    ui::Ptr<ui::Object> root, std::shared_ptr<const std::vector<int>> controlIndexList) {
  auto symbol = std::make_shared<PinataGraphicSymbol>(std::move(root), std::move(controlIndexList));
  symbol->SetRandomID();
  return symbol;
}

MonkeyKingGraphicSymbol::MonkeyKingGraphicSymbol(ui::Ptr<ui::Object> root,
                                                 std::shared_ptr<const std::vector<int>> controlIndexList)
    : PieceGraphicSymbol(std::move(root), std::move(controlIndexList), "MonkeyKing") {}

std::shared_ptr<MonkeyKingGraphicSymbol> MonkeyKingGraphicSymbol::Create(
    ui::Ptr<ui::Object> root, std::shared_ptr<const std::vector<int>> controlIndexList) {
  auto symbol = std::make_shared<MonkeyKingGraphicSymbol>(std::move(root), std::move(controlIndexList));
  // Called after construction because a virtual call from the base constructor would not reach
  // this class's OnPageSelected. onIdSet is still empty here, so the first id goes unreported.
  symbol->SetRandomID();
  return symbol;
}

void MonkeyKingGraphicSymbol::ShowCoinLight(bool show) {
  auto comp = std::dynamic_pointer_cast<ui::Component>(_gRoot);
  if (!ui::Alive(comp)) return;
  if (auto light = std::dynamic_pointer_cast<ui::SkeletonLoader>(comp->FindChild("coin_light")))
    light->SetVisible(show);
}

}  // namespace ActivityHelper::Core
