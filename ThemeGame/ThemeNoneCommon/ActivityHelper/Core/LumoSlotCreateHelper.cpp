/*
 * Looks up numbered children of a UI component, wraps the cells it finds as Symbols, groups them
 * into Reels and hands those to a LumoSlot. The default creators probe names one by one and stop
 * at the first number that yields nothing. The Pinata and MonkeyKing creators go through
 * CreateLumoSlotByPrefix instead, passing a factory that decides which Symbol class a cell gets.
 * Nothing is kept between calls, and a failed lookup comes back as a null pointer, nullopt or a
 * shorter list.
 */
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/LumoSlotCreateHelper.h"

#include <fmt/format.h>

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/LumoSlot.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Core/PieceSymbols.h"
#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/UiExtend.h"
#include "platform/core/Log.h"
#include "platform/ui/Component.h"
#include "platform/ui/MovieClip.h"

namespace ActivityHelper::Core {

namespace {

using View = LumoSlotCreateHelper::View;

// A dead parent, a missing child and a child that is not a component all give null, so the
// numbering loops need a single test to end.
View ChildComponent(const View& in, const std::string& name) {
  return ui::Alive(in) ? std::dynamic_pointer_cast<ui::Component>(in->FindChild(name)) : nullptr;
}

// Copies the list once, so the symbols can share it and do not depend on the lifetime of the
// caller's reference.
std::shared_ptr<const std::vector<int>> Shared(const std::vector<int>& list) {
  return std::make_shared<const std::vector<int>>(list);
}

}  // namespace

// Must run before a Reel is built, because the Reel measures its cell distance from its first two
// symbols.
bool LumoSlotCreateHelper::EnoughCells(size_t cells, const std::string& where) {
  if (cells >= 2) return true;
  core::Log::Errorf("LumoSlotCreateHelper: reel {} has {} cell(s); a reel needs two at least", where, cells);
  return false;
}

std::shared_ptr<Reel> LumoSlotCreateHelper::CreateDefaultReel(const View& component) {
  if (!ui::Alive(component)) return nullptr;
  std::vector<std::shared_ptr<Symbol>> symbols;
  // The first gap ends the reel: with n1, n2 and n4 present, n4 is not picked up. A child that is
  // not a movie clip counts as a gap too.
  for (int n = 1;; ++n) {
    auto clip = std::dynamic_pointer_cast<ui::MovieClip>(component->FindChild(fmt::format("n{}", n)));
    if (!clip) break;
    symbols.push_back(Symbol::Create(std::move(clip)));
  }
  // Tested ahead of EnoughCells so that a component without cells ends the search quietly; only a
  // reel with a single cell is logged.
  if (symbols.empty()) return nullptr;
  if (!EnoughCells(symbols.size(), component->Path())) return nullptr;
  // One cell stays hidden above the window, so four clips give three visible rows.
  return std::make_shared<Reel>(std::move(symbols), 1);
}

std::shared_ptr<LumoSlot> LumoSlotCreateHelper::CreateDefaultSlot(const View& component,
                                                                  const SlotCreatorParas& paras) {
  std::vector<std::shared_ptr<Reel>> reels;
  for (int n = 1;; ++n) {
    View column = ChildComponent(component, fmt::format("r{}", n));
    // A refused reel ends the search like a missing one: if r2 has one cell, r3 is not examined
    // and the slot has r1 alone.
    std::shared_ptr<Reel> reel = column ? CreateDefaultReel(column) : nullptr;
    if (!reel) break;
    reels.push_back(std::move(reel));
  }
  if (reels.empty()) return nullptr;
  return std::make_shared<LumoSlot>(
      std::move(reels), std::make_shared<SymbolEffectCreator>(paras.pkgName, paras.symbolEffectSkeletonName));
}

std::vector<std::shared_ptr<LumoSlot>> LumoSlotCreateHelper::CreateDefaultMultipleSlot(
    const View& component, const SlotCreatorParas& paras) {
  std::vector<std::shared_ptr<LumoSlot>> slots;
  for (int n = 1;; ++n) {
    View slotRoot = ChildComponent(component, fmt::format("reel{}", n));
    std::shared_ptr<LumoSlot> slot = slotRoot ? CreateDefaultSlot(slotRoot, paras) : nullptr;
    if (!slot) break;
    slots.push_back(std::move(slot));
  }
  return slots;
}

std::optional<std::vector<std::shared_ptr<LumoSlot>>> LumoSlotCreateHelper::CreateDefaultMultipleSlot(
    const View& component, int slotCount, const SlotCreatorParas& paras) {
  if (slotCount == 1) {
    std::shared_ptr<LumoSlot> slot = CreateDefaultSlot(component, paras);
    if (!slot) return std::nullopt;
    return std::vector<std::shared_ptr<LumoSlot>>{std::move(slot)};
  }
  // A slotCount of 3 looks for the child "3reel" and then reel1, reel2 and so on inside it. A
  // group that exists but has no usable slot gives an empty vector, not nullopt.
  View group = ChildComponent(component, fmt::format("{}reel", slotCount));
  if (!group) return std::nullopt;
  return CreateDefaultMultipleSlot(group, paras);
}

std::shared_ptr<LumoSlot> LumoSlotCreateHelper::CreateLumoSlotByPrefix(
    const View& component, const std::optional<NamePrefix>& reelPrefix, const NamePrefix& symbolPrefix,
    const SymbolFactory& factory, std::shared_ptr<ISymbolEffectCreator> creator, bool copyReel,
    int hiddenRows) {
  // An empty factory is refused here because calling an empty std::function throws.
  if (!ui::Alive(component) || !factory) return nullptr;
  std::vector<View> reelRoots;
  if (reelPrefix) {
    reelRoots = UiExtend::GetAllChildWithPrefix(component, *reelPrefix);
  } else {
    reelRoots.push_back(component);
  }
  std::vector<std::shared_ptr<Reel>> reels;
  for (View root : reelRoots) {
    // From here on root is the copy, so the cells below are collected from it and not from the
    // original reel. A failed copy leaves root null and the reel is skipped.
    if (copyReel && root && root->parent()) {
      auto parent = std::static_pointer_cast<ui::Component>(root->parent()->shared_from_this());
      root = std::dynamic_pointer_cast<ui::Component>(UiExtend::CopyGObject(root, parent));
    }
    if (!root) continue;
    std::vector<std::shared_ptr<Symbol>> symbols;
    // Cells the factory turns down are left out and later ones move up in the list, so a symbol's
    // index can differ from its number in the name.
    for (const View& cell : UiExtend::GetAllChildWithPrefix(root, symbolPrefix))
      if (std::shared_ptr<Symbol> s = factory(cell)) symbols.push_back(std::move(s));
    // Unlike the default search, an unusable reel is skipped and the rest are kept: if r2 fails,
    // r3 becomes reel index 1.
    if (symbols.empty()) continue;
    if (!EnoughCells(symbols.size(), root->Path())) continue;
    reels.push_back(std::make_shared<Reel>(std::move(symbols), hiddenRows));
  }
  if (reels.empty()) return nullptr;
  return std::make_shared<LumoSlot>(std::move(reels), std::move(creator));
}

std::optional<std::vector<std::shared_ptr<LumoSlot>>> LumoSlotCreateHelper::CreatePinataSlots(
    const View& component, int pinataId) {
  SymbolFactory factory = [pinataId](const View& cell) -> std::shared_ptr<Symbol> {
    return PinataSymbol::CreatePinataSymbol(cell, pinataId);
  };
  // Two rows are hidden, so five cells show three, and the null creator means no win effects.
  auto slot =
      CreateLumoSlotByPrefix(component, NamePrefix{"r", 1}, NamePrefix{"n", 1}, factory, nullptr, false, 2);
  if (!slot) return std::nullopt;
  return std::vector<std::shared_ptr<LumoSlot>>{std::move(slot)};
}

std::optional<std::vector<std::shared_ptr<LumoSlot>>> LumoSlotCreateHelper::CreateMonkeyKingSlots(
    const View& component, int monkeyKingId) {
  SymbolFactory factory = [monkeyKingId](const View& cell) -> std::shared_ptr<Symbol> {
    return MonkeyKingSymbol::CreateMonkeyKingSymbol(cell, monkeyKingId);
  };
  auto slot =
      CreateLumoSlotByPrefix(component, NamePrefix{"r", 1}, NamePrefix{"n", 1}, factory, nullptr, false, 2);
  if (!slot) return std::nullopt;
  return std::vector<std::shared_ptr<LumoSlot>>{std::move(slot)};
}

std::shared_ptr<LumoSlot> LumoSlotCreateHelper::CreatePinataGraphicSpinSlot(
    const View& component, const std::vector<int>& controlIndexList) {
  auto pages = Shared(controlIndexList);
  SymbolFactory factory = [pages](const View& cell) -> std::shared_ptr<Symbol> {
    return PinataGraphicSymbol::Create(cell, pages);
  };
  // Without a reel prefix the component itself is the only reel.
  return CreateLumoSlotByPrefix(component, std::nullopt, NamePrefix{"n", 1}, factory, nullptr, false, 1);
}

std::shared_ptr<LumoSlot> LumoSlotCreateHelper::CreateMonkeyKingGraphicSpinSlot(
    const View& component, const std::vector<int>& controlIndexList) {
  auto pages = Shared(controlIndexList);
  SymbolFactory factory = [pages](const View& cell) -> std::shared_ptr<Symbol> {
    return MonkeyKingGraphicSymbol::Create(cell, pages);
  };
  return CreateLumoSlotByPrefix(component, std::nullopt, NamePrefix{"n", 1}, factory, nullptr, false, 1);
}

}  // namespace ActivityHelper::Core
