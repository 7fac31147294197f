/*
 * Keeps one binding per message in an array indexed by the message number and runs the bound
 * handler inside the sender's call. A trigger passes the observer first, which may replace the
 * continuation, and then either calls that continuation at once or hands it to the handler.
 */
#include "SlotCore/SlotCore/SlotEvent/SlotUIMaster.h"

#include <utility>

#include "platform/core/Lazy.h"

SlotUIMaster& SlotUIMaster::Inst() {
  return core::Lazy<SlotUIMaster>::Inst();
}

SlotUIMaster::Binding* SlotUIMaster::Find(SlotUIMSG msg) {
  // A negative number becomes a huge size_t, so this single upper test rejects both ends.
  const auto i = static_cast<size_t>(msg);
  return i < kMessages ? &_bindings[i] : nullptr;
}

void SlotUIMaster::BindUI(SlotUIMSG msg, UIHandler uiUpdater) {
  if (Binding* b = Find(msg)) *b = Binding{std::make_shared<const UIHandler>(std::move(uiUpdater)), false};
}

void SlotUIMaster::BindAnswerAtOnce(SlotUIMSG msg) {
  if (Binding* b = Find(msg)) *b = Binding{nullptr, true};
}

bool SlotUIMaster::Heard(SlotUIMSG msg) const {
  if (_observer) return true;
  const auto i = static_cast<size_t>(msg);
  if (i >= kMessages) return false;
  const Binding& b = _bindings[i];
  return !b.answersAtOnce && b.handler && *b.handler;
}

void SlotUIMaster::Trigger(SlotUIMSG msg, const std::any& data, SlotNextAction nextActionListener) {
  Binding* b = Find(msg);
  if (_observer) {
    // An empty handler drops the continuation as no handler does.
    TriggerObserver observer = _observer;
    nextActionListener = observer(msg, data, Bound(b), std::move(nextActionListener));
    b = Find(msg);
  }
  if (!b) return;
  // Read after the observer has run, so a rebinding made there decides who answers, whatever
  // `bound` said.
  if (b->answersAtOnce) {
    if (nextActionListener) nextActionListener();
    return;
  }
  if (!b->handler) return;
  std::shared_ptr<const UIHandler> handler = b->handler;
  if (*handler) (*handler)(data, std::move(nextActionListener));
}

// Returning early loses nothing here, as there is no continuation; TriggerWin must still forward
// its own.
void SlotUIMaster::TriggerGold(const num::BigInt& delta) {
  // Nobody hears it: no box, no copy of the digits.
  if (!Heard(SlotUIMSG::GOLD)) return;
  Trigger(SlotUIMSG::GOLD, std::any(delta));
}

void SlotUIMaster::TriggerWin(uint64_t winCount, SlotNextAction nextActionListener, bool flipWinText) {
  if (!Heard(SlotUIMSG::WIN)) {
    // Answered at once or by nobody: the payload would not be read.
    Trigger(SlotUIMSG::WIN, std::any(), std::move(nextActionListener));
    return;
  }
  Trigger(SlotUIMSG::WIN, std::any(WIN_ACTION{winCount, flipWinText}), std::move(nextActionListener));
}

void SlotUIMaster::Clear() {
  // The observer is not a binding and stays set.
  _bindings = {};
}
