#pragma once
// SlotExtraGame: a feature game an activity starts when its trigger rule
// fires. It holds the main spin stopped until it has credited its coins.

#include <memory>

#include "platform/task/Task.h"

class SlotActivityParas;

class SlotExtraGame {
 public:
  virtual ~SlotExtraGame() = default;
  // Runs the whole game, from its entry to its last credit.
  virtual task::Task<> TriggerGame(std::shared_ptr<SlotActivityParas> paras) = 0;
};
