#pragma once
// ThemeBuffaloWild ("theme_buffalowild"): the climb strip with the buffalo,
// symbol 13, which lands only where the strip puts it; no scatter, so free
// games come from the strip's coins alone.

#include <cstdint>

#include "ThemeGame/Themes/SlotGameThemeBase/SlotGameThemeRegister.h"

class ThemeBuffaloWild : public SlotGameTheme<ThemeBuffaloWild> {
 public:
  THEME_ID(ThemeBuffaloWild, "theme_buffalowild")
  static constexpr int32_t kBuffalo = 13;
  static constexpr int32_t kScatter = -1;

  void OnGameLoad() override;
  void InitSlotGame(View gameView, View effectRoot) override;
  // Places the buffalo before the outcome is drawn.
  void OnBeforeSpin() override;
};
