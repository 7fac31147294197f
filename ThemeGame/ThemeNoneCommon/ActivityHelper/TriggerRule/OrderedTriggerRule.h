#pragma once
// OrderedTriggerRule: the base of rules that move through ordered steps.

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/TriggerRule/SlotActivityTriggerRule.h"

class OrderedTriggerRule : public SlotActivityTriggerRule {};
