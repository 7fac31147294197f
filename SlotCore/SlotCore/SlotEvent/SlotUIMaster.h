#pragma once
// SlotUIMaster: the one-way message bus from game logic to the screens. Each
// message has at most one bound handler, which gets the payload and the
// sender's continuation and calls that continuation once its presentation is
// over. A message nobody bound is dropped, continuation included.
//
// Main thread only; the single object is per thread and reset by
// core::ResetAllSingletons.

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "SlotCore/SlotCore/SlotEvent/SlotNextAction.h"
#include "SlotCore/SlotCore/SlotEvent/SlotUIMSG.h"
#include "SlotCore/SlotCore/SlotEvent/WIN_ACTION.h"
#include "platform/num/BigInt.h"

class SlotUIMaster {
 public:
  // payload (may be empty), continuation (may be empty)
  using UIHandler = std::function<void(const std::any& data, SlotNextAction nextActionListener)>;

  static SlotUIMaster& Inst();

  // Sets the handler of msg, replacing any bound before.
  void BindUI(SlotUIMSG msg, UIHandler uiUpdater);
  // Binds msg to a presentation with nothing to wait for: the continuation
  // is called at once, the payload not read (so not even built).
  void BindAnswerAtOnce(SlotUIMSG msg);
  // Whether triggering msg with no continuation would do anything at all:
  // an observer watches, or a handler that may read the payload is bound.
  bool Heard(SlotUIMSG msg) const;
  // Calls the bound handler synchronously; nothing when none is bound.
  void Trigger(SlotUIMSG msg, const std::any& data = {}, SlotNextAction nextActionListener = {});
  // GOLD with the change of the coins (0 redraws the counter), no continuation.
  void TriggerGold(const num::BigInt& delta);
  // WIN with a WIN_ACTION of the amount and the flip flag, and the continuation.
  void TriggerWin(uint64_t winCount, SlotNextAction nextActionListener, bool flipWinText);
  // Unbinds every message (the loading controller, when a game is left or switched).
  void Clear();

  // Sees every trigger (the debug trace) and hands back the continuation to
  // pass on, which it may wrap; `bound` tells whether a handler will get it.
  using TriggerObserver =
      std::function<SlotNextAction(SlotUIMSG msg, const std::any& data, bool bound, SlotNextAction next)>;
  void SetTriggerObserver(TriggerObserver observer) { _observer = std::move(observer); }

 private:
  struct Binding {
    // Shared so a handler that rebinds its message or clears the bus while it
    // runs is not destroyed under itself.
    std::shared_ptr<const UIHandler> handler;
    bool answersAtOnce = false;
  };
  // By number: the messages are numbered without gaps.
  static constexpr size_t kMessages = static_cast<size_t>(SlotUIMSG::UPDATE_CARDBAG) + 1;
  Binding* Find(SlotUIMSG msg);
  // A handler is bound (an empty one counts as none).
  static bool Bound(const Binding* b) { return b && (b->answersAtOnce || (b->handler && *b->handler)); }

  std::array<Binding, kMessages> _bindings;
  TriggerObserver _observer;
};
