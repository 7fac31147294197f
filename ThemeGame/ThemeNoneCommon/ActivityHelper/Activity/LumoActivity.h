#pragma once
// The roots of activities and their parameter records.

#include "ThemeGame/ThemeNoneCommon/Lumo/Common/ParaModeTemplate.h"

class LumoActivityParas {
 public:
  virtual ~LumoActivityParas() = default;
};

class LumoActivity : public Lumo::ParaModeTemplate<LumoActivityParas> {};
