#pragma once
// SlotNextAction: the continuation a UI handler calls once its presentation
// is over; SlotNextActionType is the same shape, used by the respin window
// and one theme for their own callbacks.

#include <functional>

using SlotNextAction = std::function<void()>;
using SlotNextActionType = std::function<void()>;
