// GoldenTrain's coin respin: five respins on the shared coin board.

#include "ThemeGame/Themes/Themes/ThemeGoldenTrain/ThemeGoldenTrain.h"
