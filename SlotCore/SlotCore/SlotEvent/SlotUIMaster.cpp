#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"

#include <utility>

#include "platform/core/Lazy.h"

SlotUIMaster& SlotUIMaster::Inst() {
  return core::Lazy<SlotUIMaster>::Inst();
}

void SlotUIMaster::BindUI(SlotUIMSG msg, UIHandler uiUpdater) {
  _msgMap[msg] = std::make_shared<const UIHandler>(std::move(uiUpdater));
}

void SlotUIMaster::Trigger(SlotUIMSG msg, const std::any& data, SlotNextAction nextActionListener) {
  if (_observer) {
    // An empty handler drops the continuation as no handler does.
    auto bound = _msgMap.find(msg);
    TriggerObserver observer = _observer;
    nextActionListener =
        observer(msg, data, bound != _msgMap.end() && *bound->second, std::move(nextActionListener));
  }
  auto it = _msgMap.find(msg);
  if (it == _msgMap.end()) return;
  std::shared_ptr<const UIHandler> handler = it->second;
  if (*handler) (*handler)(data, std::move(nextActionListener));
}

void SlotUIMaster::TriggerGold(const num::BigInt& delta) {
  Trigger(SlotUIMSG::GOLD, std::any(delta));
}

void SlotUIMaster::TriggerWin(uint64_t winCount, SlotNextAction nextActionListener, bool flipWinText) {
  Trigger(SlotUIMSG::WIN, std::any(WIN_ACTION{winCount, flipWinText}), std::move(nextActionListener));
}

void SlotUIMaster::Clear() {
  _msgMap.clear();
}
