#pragma once
// The activities' slot-game adapter lives with them; the screens and themes
// that use it include it from here.

#include "ThemeGame/ThemeNoneCommon/ActivityHelper/Extend/SlotGameExtend.h"
