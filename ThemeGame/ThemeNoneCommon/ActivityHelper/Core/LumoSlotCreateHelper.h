#pragma once
// LumoSlotCreateHelper: finds mini slots drawn in a UI component by their
// names ("reel1".. of slots, "r1".. of reels, "n1".. of cells, "n1" the
// lowest) and wraps them into LumoSlots. A missing name ends a search
// quietly; a reel of fewer than two cells is refused, logged.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Object.h"

namespace ui {
class Component;
}

namespace ActivityHelper::Core {

class ISymbolEffectCreator;
class LumoSlot;
class Reel;
class Symbol;

struct SlotCreatorParas {
  // Package of the win effect's skeletal item and particle.
  std::string pkgName;
  std::string symbolEffectSkeletonName;
};

class LumoSlotCreateHelper {
 public:
  using View = ui::Ptr<ui::Component>;
  using SymbolFactory = std::function<std::shared_ptr<Symbol>(const View& cell)>;
  // (prefix, first number): the children prefix + first, prefix + first + 1, ..
  using NamePrefix = std::pair<std::string, int>;

  LumoSlotCreateHelper() = delete;

  static std::shared_ptr<Reel> CreateDefaultReel(const View& component);
  static std::shared_ptr<LumoSlot> CreateDefaultSlot(const View& component, const SlotCreatorParas& paras);
  // The slots "reel1", "reel2", .. of a group (possibly none).
  static std::vector<std::shared_ptr<LumoSlot>> CreateDefaultMultipleSlot(const View& component,
                                                                          const SlotCreatorParas& paras);
  // k = 1: the component's own reels; else the slots of its child k + "reel".
  // Nullopt: no such group (or no reels for k = 1).
  static std::optional<std::vector<std::shared_ptr<LumoSlot>>> CreateDefaultMultipleSlot(
      const View& component, int slotCount, const SlotCreatorParas& paras);

  static std::shared_ptr<LumoSlot> CreateLumoSlotByPrefix(const View& component,
                                                          const std::optional<NamePrefix>& reelPrefix,
                                                          const NamePrefix& symbolPrefix,
                                                          const SymbolFactory& factory,
                                                          std::shared_ptr<ISymbolEffectCreator> creator,
                                                          bool copyReel, int hiddenRows);

  static std::optional<std::vector<std::shared_ptr<LumoSlot>>> CreatePinataSlots(const View& component,
                                                                                 int pinataId);
  static std::optional<std::vector<std::shared_ptr<LumoSlot>>> CreateMonkeyKingSlots(const View& component,
                                                                                     int monkeyKingId);
  static std::shared_ptr<LumoSlot> CreatePinataGraphicSpinSlot(const View& component,
                                                               const std::vector<int>& controlIndexList);
  static std::shared_ptr<LumoSlot> CreateMonkeyKingGraphicSpinSlot(const View& component,
                                                                   const std::vector<int>& controlIndexList);

  // Whether a reel of this many cells can spin (the cell distance needs two).
  static bool EnoughCells(size_t cells, const std::string& where);
};

}  // namespace ActivityHelper::Core
