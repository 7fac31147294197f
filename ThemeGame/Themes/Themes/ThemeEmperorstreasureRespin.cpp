// Emperorstreasure's coin respin on the shared coin board.

#include "ThemeGame/Themes/Themes/ThemeEmperorstreasure.h"

void ThemeEmperorstreasure::BindFeaturePopup() {}

void ThemeEmperorstreasure::PlayFeatureGame(Action next) {
  if (next) next();
}
