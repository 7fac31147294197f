// Activity items handed to the game during a spin, flown one per run of the
// after-reel-done sequence, last first.

#include <algorithm>
#include <string>
#include <utility>

#include "SlotCore/SlotCore/SlotActivity/SlotHotMaster.h"
#include "SlotCore/SlotCore/SlotEvent/SlotEvent.h"
#include "SlotCore/SlotCore/SlotTools.h"
#include "ThemeGame/SlotGame/FeatureStats.h"
#include "ThemeGame/SlotGame/SlotGame.h"
#include "ThemeGame/SlotGame/System/SpinLinks.h"
#include "platform/core/Log.h"

// Queues items that arrive through the "collect-hot-item" event and later takes them from the back
// of the same list, _hotItem_s, to present them. InitCollectHotItem has to run first: it empties
// the list and registers the listener, which stores a copy of the item together with the target it
// flies to. CollectHotItem then either passes the item's comp on through "collect-fragments" or
// flies icons from random cells, and its result tells the caller whether there was an item to
// take.
void SlotGame::InitCollectHotItem(std::shared_ptr<ui::Object> targetPos) {
  _hotItem_s.clear();
  SlotEvent::RegisterEvent("game", "collect-hot-item", [this, targetPos](const std::any& data) {
    const SlotHotItem* item = std::any_cast<SlotHotItem>(&data);
    if (!item) {
      // The event may carry the item by value or in a shared pointer; a null shared pointer ends
      // in the error branch below.
      if (const auto* shared = std::any_cast<std::shared_ptr<SlotHotItem>>(&data)) item = shared->get();
    }
    if (!item) {
      core::Log::Error("SlotGame: \"collect-hot-item\" without an item; ignored");
      return;
    }
    FeatureStats::Inst().Count(FeatureStats::Activity(item->package), "items earned");
    auto record = std::make_shared<CollectHotItem_>();
    record->it = *item;
    record->targetPos = targetPos;
    record->has = true;
    _hotItem_s.push_back(std::move(record));
  });
}

bool SlotGame::CollectHotItem(std::function<void()> a) {
  if (_hotItem_s.empty()) return false;
  // Taken off the list before it is presented, so a continuation that runs at once finds the next
  // item and not this one. The local pointer also keeps comp, a reference into the record, valid.
  std::shared_ptr<CollectHotItem_> record = std::move(_hotItem_s.back());
  _hotItem_s.pop_back();
  record->has = false;
  const std::string& comp = record->it.comp;
  static const char* const kFlownByActivity[] = {"puzzle", "hammer", "wheel", "bingoball",
                                                 "bag1",   "bag2",   "bag3"};
  if (std::find(std::begin(kFlownByActivity), std::end(kFlownByActivity), comp) !=
      std::end(kFlownByActivity)) {
    FeatureStats::Inst().Count(FeatureStats::Activity(record->it.package), "items flown");
    // Set before the event, so a listener that runs inside Trigger already sees the package.
    _hotItemWaiting = record->it.package;
    SlotEvent::Trigger("collect-fragments", UniValue(comp));
    return true;
  }
  SlotSpinLinks& links = SlotSpinLinks::Inst();
  // A count of 0 or less still gives one icon, which the continuation needs to travel with.
  const int icons = std::max(1, record->it.count);
  // Only the first icon's arrival resumes the sequence.
  for (int i = 0; i < icons; ++i) {
    std::function<void()> arrived;
    if (i == 0) arrived = std::move(a);
    std::shared_ptr<ui::Object> from = links.randomSlotCell();
    if (!from) {
      // No board to fly from (no screen): the item is collected where it is.
      if (arrived) arrived();
      continue;
    }
    SlotTools::CreateColelctActionBlast(
        from, record->targetPos, {0, 0},
        [arrived = std::move(arrived)](bool last) {
          if (last && arrived) arrived();
        },
        {}, comp, 1, record->it.package, 1.0f);
  }
  return true;
}
